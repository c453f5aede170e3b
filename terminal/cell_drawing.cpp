#include "terminal/cell_drawing.h"

#include <cstring>

#include "common/palette_state.h"
#include "common/ring_state.h"
#include "terminal/screen_state.h"
#include "terminal/text_layer.h"

namespace {

// The text and background colours of new characters.
void CellColours(const TScreenState& s, Colour& text, Colour& back) {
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

void DrawCell(TScreenState& s, int32_t col, int32_t row, uint8_t b) {
  if (!DrawSuppressed) {
    Colour text, back;
    CellColours(s, text, back);
    TextLayerDrawGlyph(col, row, b, text, back, s.FontStyle);
  }
  if (col >= 1 && col <= ScreenCols && row >= 1 && row <= ScreenRows)
    ShadowCellOf(s, col, row) = (b >= 32 && b <= 126) ? b : '?';
}

void DrawCellRun(TScreenState& s, int32_t col, int32_t row, const uint8_t* bytes, int32_t n) {
  if (n <= 0 || col < 1 || row < 1 || row > ScreenRows || col + n - 1 > ScreenCols) return;
  if (!DrawSuppressed) {
    Colour text, back;
    CellColours(s, text, back);
    const uint8_t style = s.FontStyle;
    if (n == 1) {  // the usual run after a cursor move or an attribute change
      TextLayerDrawGlyph(col, row, bytes[0], text, back, style);
      ShadowCellOf(s, col, row) = bytes[0];
      return;
    }
    // One key per glyph byte; only the glyph bits differ along the run.
    const uint64_t base = TextLayerKey('A', text, back, style) & ~(uint64_t(0xFF) << 52);
    const uint64_t space = TextLayerKey(' ', text, back, style);
    uint64_t* cells = TextLayerCellsToWrite(col, row, n);
    TextLayerCells.DirtyRows |= 1u << (row - 1);
    uint8_t* shadow = &ShadowCellOf(s, col, row);
    // The shadow grid in the same loop: runs are short, often one byte.
    for (int32_t i = 0; i < n; ++i) {
      cells[i] = bytes[i] == ' ' ? space : base | uint64_t(bytes[i]) << 52;
      shadow[i] = bytes[i];
    }
    return;
  }
  std::memcpy(&ShadowCellOf(s, col, row), bytes, size_t(n));
}

void DrawCellGlyph(TScreenState& s, int32_t col, int32_t row, uint16_t glyph) {
  if (glyph < FirstCharacterGlyph) {
    DrawCell(s, col, row, uint8_t(glyph));
    return;
  }
  if (!DrawSuppressed) {
    Colour text, back;
    CellColours(s, text, back);
    TextLayerDrawAnyGlyph(col, row, glyph, text, back, s.FontStyle);
  }
  if (col >= 1 && col <= ScreenCols && row >= 1 && row <= ScreenRows)
    ShadowCellOf(s, col, row) = '?';
}

void DrawCellGlyphRun(TScreenState& s, int32_t col, int32_t row, const uint16_t* glyphs,
                      int32_t n) {
  if (n <= 0 || col < 1 || row < 1 || row > ScreenRows || col + n - 1 > ScreenCols) return;
  uint8_t* shadow = &ShadowCellOf(s, col, row);
  for (int32_t i = 0; i < n; ++i)
    shadow[i] = glyphs[i] >= 32 && glyphs[i] <= 126 ? uint8_t(glyphs[i]) : '?';
  if (DrawSuppressed) return;
  Colour text, back;
  CellColours(s, text, back);
  const uint8_t style = s.FontStyle;
  uint64_t* cells = TextLayerCellsToWrite(col, row, n);
  TextLayerCells.DirtyRows |= 1u << (row - 1);
  for (int32_t i = 0; i < n; ++i) cells[i] = TextLayerKey(glyphs[i], text, back, style);
}
