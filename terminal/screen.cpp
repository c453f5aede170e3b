#include "terminal/screen.h"

#include <cstring>
#include <utility>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "common/bell_state.h"
#include "common/log_sink.h"
#include "common/message_box.h"
#include "common/palette_state.h"
#include "common/ring_state.h"
#include "common/translation.h"
#include "terminal/cell_drawing.h"
#include "terminal/scroll_history.h"
#include "terminal/text_cursor.h"
#include "terminal/text_layer.h"

namespace {

int32_t Clamp(int32_t v, int32_t lo, int32_t hi) { return v < lo ? lo : v > hi ? hi : v; }

// Orders two coordinates, then clamps both to lo..hi (ordering comes first).
void Normalise(int32_t a, int32_t b, int32_t lo, int32_t hi, int32_t& first, int32_t& last) {
  if (a > b) std::swap(a, b);
  first = Clamp(a, lo, hi);
  last = Clamp(b, lo, hi);
}

// Cleared cells always take the dim half's BackColour entry.
Colour BlankColour() { return VtPalette[ScreenState.BackColour & 7]; }

void BlankShadow(int left, int top, int right, int bottom) {
  for (int r = top; r <= bottom; ++r)
    for (int c = left; c <= right; ++c) ShadowCell(c, r) = ' ';
}

// The step to the next row shared by LF and the pending-wrap of printables.
void NextRow() {
  TScreenState& s = ScreenState;
  ++s.CursorRow;
  if (s.CursorRow == s.ScrollBottom + 1) {
    KeepLeavingRow();
    ScrollRegion(1, s.ScrollTop, ScreenCols, s.ScrollBottom, +1);
    s.CursorRow = s.ScrollBottom;
  }
  if (s.CursorRow > ScreenRows) s.CursorRow = ScreenRows;
}

// Copies the ScreenCols bytes of a row; true when they hold a "?".
bool CopyRowFindingMark(const uint8_t* from, uint8_t* to) {
#ifdef __SSE2__
  static_assert(ScreenCols % 16 == 0);
  const __m128i mark = _mm_set1_epi8('?');
  __m128i any = _mm_setzero_si128();
#pragma GCC unroll 5
  for (int i = 0; i < ScreenCols; i += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), v);
    any = _mm_or_si128(any, _mm_cmpeq_epi8(v, mark));
  }
  return _mm_movemask_epi8(any) != 0;
#else
  std::memcpy(to, from, ScreenCols);
  return std::memchr(to, '?', ScreenCols) != nullptr;
#endif
}

// The grid keeps "?" for every glyph outside 32..126; the cell's picture
// knows which one it was. (While drawing is suppressed the picture may be
// older than the grid: then the grid's "?" stands.) A character glyph goes
// to the row that characters() gives, asked for at its first one.
template <typename CharacterRow>
bool TakeGlyphsForMarks(int32_t row, uint8_t* out, CharacterRow characters) {
  uint16_t* numbers = nullptr;
  for (auto* q = static_cast<uint8_t*>(std::memchr(out, '?', ScreenCols)); q;
       q = static_cast<uint8_t*>(std::memchr(q + 1, '?', size_t(out + ScreenCols - q - 1)))) {
    const uint16_t glyph = TextLayerGlyph(int(q - out) + 1, row);
    if (glyph >= 0x7F && glyph <= 0xFF) {
      *q = uint8_t(glyph);
    } else if (glyph >= FirstCharacterGlyph) {
      if (!numbers && !(numbers = characters())) continue;
      *q = CharacterCellMark;
      numbers[q - out] = glyph;
    }
  }
  return numbers != nullptr;
}

// Out of the line feed's way: only rows with a "?" come here.
[[gnu::noinline]] void KeepTopRowsGlyphs(uint8_t* out) {
  TScrollHistory* history = ScreenState.History;
  TakeGlyphsForMarks(1, out, [history, out] { return history->CharacterRow(out); });
}

void LineWrap() {
  ScreenState.CursorCol = 1;
  NextRow();
}

// A printable byte at the cursor as PutChar places it: a pending wrap
// first, insert mode's shift. (PutChar keeps its own copy: the receive path's
// per-byte code is laid out best that way.)
void PrintCell(TScreenState& s, uint8_t b) {
  if (s.CursorCol > ScreenCols) LineWrap();
  if (s.InsertMode && s.CursorCol < ScreenCols) ShiftLine(s.CursorCol, ScreenCols, s.CursorRow, +1);
  DrawCell(s, s.CursorCol, s.CursorRow, b);
  ++s.CursorCol;
}

}  // namespace

void PutChar(uint8_t b) {
  TScreenState& s = ScreenState;
  s.LastByte = b;
  if (b >= 0x20) {
    if (s.CursorCol > ScreenCols) LineWrap();
    if (s.InsertMode && s.CursorCol < ScreenCols)
      ShiftLine(s.CursorCol, ScreenCols, s.CursorRow, +1);
    DrawCell(s, s.CursorCol, s.CursorRow, b);
    ++s.CursorCol;
    if (b > 0x7E) return;  // no cursor or log hook for 0x7F..0xFF
  } else {
    switch (b) {
      case 0x07:
        if (PendingBells.load() < 16) PendingBells.fetch_add(1);
        return;
      case 0x08:
        if (s.CursorCol != 1) --s.CursorCol;
        break;
      case 0x09:
        if (s.CursorCol > ScreenCols) LineWrap();
        do {
          DrawCell(s, s.CursorCol, s.CursorRow, ' ');
          ++s.CursorCol;
        } while ((s.CursorCol - 1) % 8 != 0);
        break;
      case 0x0A: NextRow(); break;
      case 0x0B:
      case 0x0C: NextRow(); return;
      case 0x0D: s.CursorCol = 1; break;
      default: return;
    }
  }
  TextCursor.CursorMoved = true;
  LightCursor();
  if (Log.Logging) LogWriteByte(b);
  if (s.TextTap) s.TextTap->TakeScreenText(&b, 1);
}

int32_t PutPrintableRun(const uint8_t* bytes, int32_t count) {
  TScreenState& s = ScreenState;
  if (s.InsertMode || s.CursorCol > ScreenCols || count <= 0) return 0;
  const int32_t n = count < ScreenCols + 1 - s.CursorCol ? count : ScreenCols + 1 - s.CursorCol;
  DrawCellRun(s, s.CursorCol, s.CursorRow, bytes, n);
  s.CursorCol += n;
  s.LastByte = bytes[n - 1];
  TextCursor.CursorMoved = true;
  LightCursor();
  for (int32_t i = 0; i < n && Log.Logging; ++i) LogWriteByte(bytes[i]);
  if (s.TextTap) s.TextTap->TakeScreenText(bytes, n);
  return n;
}

void PutOwnText(const uint8_t* bytes, int32_t count) {
  TScreenState& s = ScreenState;
  for (int32_t i = 0; i < count; ++i) PrintCell(s, bytes[i]);
  TextCursor.CursorMoved = true;
  LightCursor();
}

void MoveCursor(int32_t col, int32_t row) {
  if (col != -1) ScreenState.CursorCol = Clamp(col, 1, ScreenCols);
  if (row != -1) ScreenState.CursorRow = Clamp(row, 1, ScreenRows);
  TextCursor.CursorMoved = true;
  LightCursor();
}

void ClearCells(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  int32_t l, r, t, b;
  Normalise(x1, x2, 1, ScreenCols, l, r);
  Normalise(y1, y2, 1, ScreenRows, t, b);
  TextLayerFillCells(l, t, r, b, BlankColour());
  BlankShadow(l, t, r, b);
}

void ScrollRegion(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t dir) {
  int32_t l, r, t, b;
  Normalise(x1, x2, 1, ScreenCols, l, r);
  Normalise(y1, y2, 1, ScreenRows, t, b);
  ++ScrollCount;
  if (dir != +1 && dir != -1) {
    ShowMessage(FramedMessage(
        {TText::translate("Screen", "invalid screen scroll value (+1,-1 required)")}));
    return;
  }
  const Colour blank = BlankColour();
  // The row that enters blank: the bottom one moving up, the top one moving down.
  const int32_t freed = dir == +1 ? b : t;
  if (l == 1 && r == ScreenCols) {
    // Whole rows: the rows' places move, only the freed row is blanked.
    TextLayerScrollRows(t, b, dir, blank);
    uint8_t* order = ScreenState.ShadowRowOf;
    // The whole screen's count is fixed, a vector move instead of a call.
    auto move = [&](uint8_t* to, const uint8_t* from) {
      if (b - t == ScreenRows - 1)
        std::memmove(to, from, ScreenRows - 1);
      else
        std::memmove(to, from, size_t(b - t));
    };
    if (dir == +1) {
      const uint8_t row = order[t - 1];
      move(&order[t - 1], &order[t]);
      order[b - 1] = row;
    } else {
      const uint8_t row = order[b - 1];
      move(&order[t], &order[t - 1]);
      order[t - 1] = row;
    }
    std::memset(&ShadowCell(1, freed), ' ', ScreenCols);
    return;
  }
  const int width = r - l + 1;
  if (b > t) {
    if (dir == +1) {
      TextLayerCopyCells(l, t + 1, r, b, 0, -1);
      for (int row = t; row < b; ++row)
        std::memmove(&ShadowCell(l, row), &ShadowCell(l, row + 1), width);
    } else {
      TextLayerCopyCells(l, t, r, b - 1, 0, +1);
      for (int row = b; row > t; --row)
        std::memmove(&ShadowCell(l, row), &ShadowCell(l, row - 1), width);
    }
  }
  TextLayerFillCells(l, freed, r, freed, blank);
  BlankShadow(l, freed, r, freed);
}

void ShiftLine(int32_t x1, int32_t x2, int32_t row, int32_t dir) {
  int32_t l, r;
  Normalise(x1, x2, 1, ScreenCols, l, r);
  row = Clamp(row, 1, ScreenRows);
  const Colour blank = BlankColour();
  if (dir == +1) {
    if (r > l) {
      TextLayerCopyCells(l, row, r - 1, row, +1, 0);
      std::memmove(&ShadowCell(l + 1, row), &ShadowCell(l, row), r - l);
    }
    TextLayerFillCells(l, row, l, row, blank);
    ShadowCell(l, row) = ' ';
  } else if (dir == -1) {
    if (r > l) {
      TextLayerCopyCells(l + 1, row, r, row, -1, 0);
      std::memmove(&ShadowCell(l, row), &ShadowCell(l + 1, row), r - l);
    }
    TextLayerFillCells(r, row, r, row, blank);
    ShadowCell(r, row) = ' ';
  } else {
    ShowMessage(
        FramedMessage({TText::translate("Screen", "invalid line scroll value (+1,-1 required)")}));
  }
}

bool ScreenRowGlyphs(int32_t row, uint8_t* out, uint16_t* characters) {
  return CopyRowFindingMark(&ShadowCell(1, row), out) &&
         TakeGlyphsForMarks(row, out, [characters] { return characters; });
}

void KeepTopRowInHistory() {
  // A row leaves the screen with every line feed at the bottom: one pass of
  // vector copies that also looks for "?" keeps that to a few dozen steps.
  uint8_t* out = ScreenState.History->Append();
  if (CopyRowFindingMark(&ShadowCell(1, 1), out)) KeepTopRowsGlyphs(out);
}
