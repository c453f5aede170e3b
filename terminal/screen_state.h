#pragma once
// The screen's state record: cursor, scroll region, the attributes of new
// characters and the shadow grid of what each cell shows.
#include <cstdint>

constexpr int ScreenCols = 80;
constexpr int ScreenRows = 24;
// The glyph byte that copies of a row (the history's, the history view's)
// give a cell showing a character beyond the code page (console mode's
// UTF-8), its glyph number kept beside them. The grid never holds it.
constexpr uint8_t CharacterCellMark = 0x01;

// FontStyle is a set of these bits.
enum FontStyleBit : uint8_t {
  StyleBold = 1,
  StyleItalic = 2,
  StyleUnderline = 4,
  StyleStrikeOut = 8,
};

class TScrollHistory;

// A reader of the text that reaches the screen, after the line-ending map
// and the decoders (what the log gets): a running script's expect.
class TScreenTextTap {
 public:
  virtual void TakeScreenText(const uint8_t* bytes, int32_t count) = 0;

 protected:
  ~TScreenTextTap() = default;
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
  uint8_t ShadowGrid[ScreenRows * ScreenCols] = {};  // what each cell shows, by grid row
  // The grid row holding each screen row: a full-width scroll moves these,
  // not the rows' bytes.
  uint8_t ShadowRowOf[ScreenRows] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                                     12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23};
  // Where the rows leaving the top go: set by the window (ui/), reset with
  // the record; null drops them.
  TScrollHistory* History = nullptr;
  // Who reads the screen's text as it comes (set while a script runs); null
  // costs the screen one test per write.
  TScreenTextTap* TextTap = nullptr;
};

extern TScreenState ScreenState;

// Shadow grid byte of cell (col, row) of a screen record, both 1-based; a
// row's bytes lie together.
inline uint8_t& ShadowCellOf(TScreenState& s, int col, int row) {
  return s.ShadowGrid[s.ShadowRowOf[row - 1] * ScreenCols + (col - 1)];
}
inline uint8_t& ShadowCell(int col, int row) { return ShadowCellOf(ScreenState, col, row); }
