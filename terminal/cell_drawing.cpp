#include "terminal/cell_drawing.h"

#include <cstring>

#include "common/palette_state.h"
#include "common/ring_state.h"
#include "terminal/screen.h"
#include "terminal/text_layer.h"

// Byte 0x7F, then code page 437 for 0x80..0xFF (0xFE as U+25AA).
const char32_t CharMap[129] = {
    0x2302, 0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8,
    0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB,
    0x00F9, 0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3,
    0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB,
    0x00BB, 0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551,
    0x2557, 0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E,
    0x255F, 0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565,
    0x2559, 0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590,
    0x2580, 0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9,
    0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7,
    0x2248, 0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25AA, 0x00A0,
};

namespace {

// The text and background colours of new characters.
void CellColours(Colour& text, Colour& back) {
  const TScreenState& s = ScreenState;
  int fh, bh;  // palette halves of the text and the background
  switch (s.DimmableText) {
    case 0:  // "enabled": faint text from the dim half
      fh = s.Dim ? 0 : 8;
      bh = 0;
      break;
    case 1:  // "bright #1"
      fh = 8;
      bh = 0;
      break;
    default:  // "bright #2": non-black backgrounds from the normal half too
      fh = 8;
      bh = s.BackColour != 0 ? 8 : 0;
      break;
  }
  const Colour fore = VtPalette[(s.ForeColour & 7) + fh];
  const Colour background = VtPalette[(s.BackColour & 7) + bh];
  // Reverse swaps the roles; each index keeps its own half.
  text = s.Reverse ? background : fore;
  back = s.Reverse ? fore : background;
}

}  // namespace

void DrawCell(int32_t col, int32_t row, uint8_t b) {
  if (!DrawSuppressed) {
    Colour text, back;
    CellColours(text, back);
    TextLayerDrawGlyph(col, row, b, text, back, ScreenState.FontStyle);
  }
  if (col >= 1 && col <= ScreenCols && row >= 1 && row <= ScreenRows)
    ShadowCell(col, row) = (b >= 32 && b <= 126) ? b : '?';
}

void DrawCellRun(int32_t col, int32_t row, const uint8_t* bytes, int32_t n) {
  if (n <= 0 || col < 1 || row < 1 || row > ScreenRows || col + n - 1 > ScreenCols) return;
  if (!DrawSuppressed) {
    Colour text, back;
    CellColours(text, back);
    const uint8_t style = ScreenState.FontStyle;
    // One key per glyph byte; only the glyph bits differ along the run.
    const uint64_t base = TextLayerKey('A', text, back, style) & ~(uint64_t(0xFF) << 52);
    const uint64_t space = TextLayerKey(' ', text, back, style);
    uint64_t* cells = TextLayerCells.Cells[TextLayerCells.RowSlot[row - 1]] + (col - 1);
    uint8_t* shadow = &ShadowCell(col, row);
    // The shadow grid in the same loop: runs are short, often one byte.
    for (int32_t i = 0; i < n; ++i) {
      cells[i] = bytes[i] == ' ' ? space : base | uint64_t(bytes[i]) << 52;
      shadow[i] = bytes[i];
    }
    return;
  }
  std::memcpy(&ShadowCell(col, row), bytes, size_t(n));
}
