#pragma once
// The 80 x 24 text screen: its state record and the five screen operations
// every other part uses. Coordinates are 1-based and clamped, never rejected.
#include <atomic>
#include <cstdint>

constexpr int ScreenCols = 80;
constexpr int ScreenRows = 24;

// FontStyle is a set of these bits.
enum FontStyleBit : uint8_t {
  StyleBold = 1,
  StyleItalic = 2,
  StyleUnderline = 4,
  StyleStrikeOut = 8,
};

struct TScreenState {
  int32_t CursorCol = 1;                             // 1..80; 81 while a wrap is pending
  int32_t CursorRow = 1;                             // 1..24
  int32_t ScrollTop = 1;                             // first row of the scroll region
  int32_t ScrollBottom = 24;                         // last row of the scroll region
  bool InsertMode = false;                           // new characters push the row right
  bool CursorVisible = true;                         // the text cursor may be shown
  int32_t ForeColour = 7;                            // colour index 0..7 of new characters
  int32_t BackColour = 0;                            // colour index 0..7 of new and cleared cells
  int32_t DefaultForeColour = 7;                     // restored by attribute reset
  int32_t DefaultBackColour = 0;                     // restored by attribute reset
  uint8_t FontStyle = 0;                             // FontStyleBit set of new characters
  bool Dim = false;                                  // faint attribute of new characters
  bool Reverse = false;                              // reverse video of new characters
  int32_t DimmableText = 0;                          // 0 "enabled", 1 "bright #1", 2 "bright #2"
  uint8_t LastByte = 0;                              // last byte given to PutChar
  uint8_t LastKeyCode = 0;                           // last key code (keyboard)
  uint8_t ShadowGrid[ScreenRows * ScreenCols] = {};  // what each cell shows, row-major
};

extern TScreenState ScreenState;

// Bells not yet sounded (0..16), shared with the bell thread.
extern std::atomic<uint8_t> PendingBells;
// Bell loudness 0..100 (default 50), read by the bell thread.
extern std::atomic<uint8_t> BellVolume;

// Shadow grid byte of cell (col, row), both 1-based.
inline uint8_t& ShadowCell(int col, int row) {
  return ScreenState.ShadowGrid[(row - 1) * ScreenCols + (col - 1)];
}

void PutChar(uint8_t b);
// PutChar for a run of printable bytes (0x20..0x7E), as far as it can go
// without a line wrap or insert-mode shift; returns how many it took (0 when
// the next byte needs PutChar itself). The receive path's fast lane.
int32_t PutPrintableRun(const uint8_t* bytes, int32_t count);
// -1 leaves that coordinate unchanged.
void MoveCursor(int32_t col, int32_t row);
void ClearCells(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// dir +1 moves the content up one row, -1 down one row.
void ScrollRegion(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t dir);
// dir +1 moves the cells right one column (insert), -1 left (delete).
void ShiftLine(int32_t x1, int32_t x2, int32_t row, int32_t dir);
