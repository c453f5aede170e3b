/*
 * Builds the text that copy mode shows, from the screen's cells: once as bytes and once as Unicode
 * characters for console mode. Both go row by row, trim the end of each row and join the rows with
 * line feeds.
 */
#include "app/copy_mode.h"

#include "terminal/glyph_map.h"
#include "terminal/screen.h"
#include "terminal/text_layer.h"

std::string CopyModeSnapshot() {
  std::string text;
  text.reserve(ScreenRows * (ScreenCols + 1));
  for (int row = 1; row <= ScreenRows; ++row) {
    std::string line(ScreenCols, ' ');
    for (int col = 1; col <= ScreenCols; ++col) {
      uint8_t b = ShadowCell(col, row);
      // Columns count from 1, string positions from 0.
      line[col - 1] = b < 32 ? ' ' : char(b);
    }
    while (!line.empty() && uint8_t(line.back()) <= 32) line.pop_back();
    text += line;
    text += '\n';
  }
  text.pop_back();  // no line break after row 24
  return text;
}

std::u32string CopyModeCharacters() {
  std::u32string text;
  uint8_t bytes[ScreenCols];
  uint16_t numbers[ScreenCols];
  for (int row = 1; row <= ScreenRows; ++row) {
    const bool characters = ScreenRowGlyphs(row, bytes, numbers);
    // Where this row begins in text. Trimming stops here; otherwise an empty row would eat the
    // line feeds of the rows above it.
    const size_t start = text.size();
    for (int c = 0; c < ScreenCols; ++c) {
      // Stays Whole for plain bytes, so only a character cell can be skipped as a right half
      // below.
      TGlyphPart part = TGlyphPart::Whole;
      char32_t cp;
      if (characters && bytes[c] == CharacterCellMark)
        cp = TextLayerGlyphCharacter(numbers[c], &part);
      else
        cp = bytes[c] < 32 ? U' ' : GlyphFor(bytes[c]);
      if (part != TGlyphPart::RightHalf) text += cp;
    }
    while (text.size() > start && text.back() <= 32) text.pop_back();
    text += U'\n';
  }
  text.pop_back();
  return text;
}
