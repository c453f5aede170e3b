#pragma once
// A copy of what the 80 x 24 cells show (their pictures and the shadow
// grid), for a second screen page such as a full-screen program's: saved
// and put back whole.
#include <cstdint>

#include "terminal/screen_state.h"

struct TScreenPage {
  uint64_t Cells[ScreenRows][ScreenCols] = {};  // each cell's picture, by screen row
  uint8_t Shadow[ScreenRows][ScreenCols] = {};  // each cell's shadow grid byte
  bool Saved = false;                           // holds a page
};

void SaveScreenPage(TScreenPage& page);
// The cells show the page again (all of them repainted on the next render).
void RestoreScreenPage(const TScreenPage& page);
