#pragma once
// The 80 x 24 text screen: the five screen operations every other part uses
// on the record ScreenState. Coordinates are 1-based and clamped, never rejected.
#include <cstdint>

#include "terminal/screen_state.h"

void PutChar(uint8_t b);
// PutChar for a run of printable bytes (0x20..0x7E), as far as it can go
// without a line wrap or insert-mode shift; returns how many it took (0 when
// the next byte needs PutChar itself). The receive path's fast lane.
int32_t PutPrintableRun(const uint8_t* bytes, int32_t count);
// Printable bytes the terminal itself shows among the received text (a time
// stamp): drawn as PutChar draws them, wrapping at the row's end, but not
// logged, not given to the text tap, and not the last byte received.
void PutOwnText(const uint8_t* bytes, int32_t count);
// -1 leaves that coordinate unchanged.
void MoveCursor(int32_t col, int32_t row);
void ClearCells(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// dir +1 moves the content up one row, -1 down one row.
void ScrollRegion(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t dir);
// dir +1 moves the cells right one column (insert), -1 left (delete).
void ShiftLine(int32_t x1, int32_t x2, int32_t row, int32_t dir);

// A line feed or an index is about to scroll the region up: while the region
// starts at row 1 its top row leaves the screen and goes to the history.
// (Deleting and inserting lines add nothing to it.)
void KeepTopRowInHistory();
inline void KeepLeavingRow() {
  if (ScreenState.History && ScreenState.ScrollTop == 1) KeepTopRowInHistory();
}
// The glyph bytes row (1..24) shows, ScreenCols of them: the shadow grid's
// bytes, with the text layer's glyph where the grid holds "?" for a byte
// outside 32..126. With `characters` given, a cell showing a character
// glyph (TextLayerGlyphOf) becomes CharacterCellMark and characters[col - 1]
// its glyph number; true when there is such a cell.
bool ScreenRowGlyphs(int32_t row, uint8_t* out, uint16_t* characters = nullptr);
