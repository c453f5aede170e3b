/*
 * Copies the whole screen to a page and back by screen row, so the order in ShadowRowOf may differ
 * between saving and restoring.
 */
#include "terminal/screen_page.h"

#include <cstring>

#include "terminal/text_layer.h"

void SaveScreenPage(TScreenPage& page) {
  for (int r = 1; r <= ScreenRows; ++r) {
    for (int c = 1; c <= ScreenCols; ++c) page.Cells[r - 1][c - 1] = TextLayerKeyAt(c, r);
    std::memcpy(page.Shadow[r - 1], &ShadowCell(1, r), ScreenCols);
  }
  page.Saved = true;
}

void RestoreScreenPage(const TScreenPage& page) {
  for (int r = 1; r <= ScreenRows; ++r) {
    std::memcpy(TextLayerCellsToWrite(1, r, ScreenCols), page.Cells[r - 1], sizeof page.Cells[0]);
    std::memcpy(&ShadowCell(1, r), page.Shadow[r - 1], ScreenCols);
  }
  // Bits 0..23, one per row: 0xFFFFFF marks all 24.
  TextLayerCells.DirtyRows = (1u << ScreenRows) - 1;
}
