/*
 * Builds the copy view's text in one pass over the shadow grid, whose rows and columns count from
 * 1. A blank row stays as an empty line, so line positions still match the screen.
 */
#include "app/copy_mode.h"

#include "terminal/screen.h"

std::string CopyModeSnapshot() {
  std::string text;
  text.reserve(ScreenRows * (ScreenCols + 1));
  for (int row = 1; row <= ScreenRows; ++row) {
    std::string line(ScreenCols, ' ');
    for (int col = 1; col <= ScreenCols; ++col) {
      uint8_t b = ShadowCell(col, row);
      line[col - 1] = b < 32 ? ' ' : char(b);
    }
    while (!line.empty() && uint8_t(line.back()) <= 32) line.pop_back();
    text += line;
    text += '\n';
  }
  text.pop_back();  // no line break after row 24
  return text;
}
