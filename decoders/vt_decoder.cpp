// First decoder stage. Outside a sequence a byte costs one test; a sequence
// is collected into a fixed buffer and parsed only at its final byte.
#include "decoders/vt_decoder.h"

#include <cstdio>
#include <cstring>

#include "common/clock.h"
#include "common/device_reply.h"
#include "common/numeric.h"
#include "decoders/diagnostics.h"
#include "terminal/screen.h"

TVtDecoder VtDecoder;

namespace {

constexpr uint8_t Esc = 0x1B;
constexpr int MaxSequence = 250;  // bytes, ESC and final byte included
constexpr int64_t Int32Max = 2147483647;

// A text of at most MaxSequence bytes holds at most MaxSequence + 1 fields.
constexpr int MaxParamFields = MaxSequence + 1;
constexpr int32_t FieldOverflow = -1;  // a field's digits exceed signed 32 bits

// The parameter list of a CSI sequence (the text between ESC[ and the final
// byte), parsed once for every final. A field beyond signed 32 bits reads as 0
// in a list and makes a single number invalid.
struct TCsiParams {
  int Count;                      // fields: 0 for an empty text, else 1 + the ";" count
  bool BadByte;                   // a byte other than a digit or ";" (e.g. "?")
  int32_t Field[MaxParamFields];  // the first Count fields (empty: 0), or FieldOverflow

  bool Overflowed(int k) const { return Field[k] == FieldOverflow; }
  // Field k from 0; missing and overflowing fields are 0.
  int32_t Value(int k) const { return k < Count && Field[k] > 0 ? Field[k] : 0; }
  // One number or nothing (empty gives 0); false for ";", any bad byte or overflow.
  bool Single(int32_t& n) const {
    n = Value(0);
    return !BadByte && Count <= 1 && !(Count == 1 && Overflowed(0));
  }
};

// Digits, ";" and "?": the bytes a CSI sequence collects before its final.
bool IsParamByte(uint8_t b) { return uint8_t(b - '0') <= 9 || b == ';' || b == '?'; }

void ParseParams(const uint8_t* p, int len, TCsiParams& t) {
  if (len > MaxSequence) len = MaxSequence;  // never longer; keeps Field in bounds
  t.Count = 0;
  t.BadByte = false;
  if (len == 0) return;
  int count = 0;
  int64_t v = 0;
  for (int i = 0; i < len; ++i) {
    const uint8_t c = p[i];
    if (IsDigit(c)) {
      if (v <= Int32Max) v = v * 10 + (c - '0');  // long digit runs stop growing here
    } else if (c == ';') {
      t.Field[count++] = v > Int32Max ? FieldOverflow : int32_t(v);
      v = 0;
    } else {
      t.BadByte = true;  // every final but the modes rejects the list
      t.Count = count + 1;
      return;
    }
  }
  t.Field[count] = v > Int32Max ? FieldOverflow : int32_t(v);
  t.Count = count + 1;
}

// Whether the raw parameter text is exactly s.
bool Equals(const uint8_t* text, int len, const char* s) {
  const size_t n = std::strlen(s);
  return size_t(len) == n && std::memcmp(text, s, n) == 0;
}

// The sequence collected so far after its ESC, for the diagnostics line.
void DiagLine(const char* mark) {
  const ByteString& buf = VtDecoder.EscapeBuffer;
  std::fputs(mark, stdout);
  std::fwrite(buf.Data + 1, 1, size_t(buf.Len - 1), stdout);
  std::fputc('\n', stdout);
}

void SequenceDone() {
  if (DiagMode == 2) DiagLine("PASS: <ESC>");
  VtDecoder.EscapeBuffer.Len = 0;
  VtDecoder.EscapeActive = false;
  VtDecoder.LastSequenceTime = RecentNowMs();
}

void SequenceFailed(ByteString& out) {
  ByteString& buf = VtDecoder.EscapeBuffer;
  if (DiagMode == 2) DiagLine("FAIL: <ESC>");
  std::memcpy(out.Data, buf.Data, size_t(buf.Len));
  out.Len = buf.Len;
  buf.Len = 0;
  VtDecoder.EscapeActive = false;
}

// Queued for the processing loop, which holds it back while offline or pasting.
void CursorPositionReport() {
  char text[32];
  const int n = std::snprintf(text, sizeof text, "\x1b[%d;%dR", int(ScreenState.CursorRow),
                              int(ScreenState.CursorCol));
  PendingReply.Append(std::string_view(text, size_t(n)));
}

bool SetMode(const uint8_t* text, int len, bool set) {
  TScreenState& s = ScreenState;
  if (Equals(text, len, "4")) {
    s.InsertMode = set;
  } else if (Equals(text, len, "?25")) {
    s.CursorVisible = set;
  } else if (Equals(text, len, "?9")) {
    MouseMode = set ? (MouseMode & 0xFF00) | 0x0001 : MouseMode & 0xFFF0;
  } else if (Equals(text, len, "?1000")) {
    MouseMode = set ? (MouseMode & 0xFF00) | 0x0010 : MouseMode & 0xFF0F;
  } else if (Equals(text, len, "?1006")) {
    MouseMode = set ? (MouseMode & 0x00FF) | 0x0100 : MouseMode & 0xF0FF;
  } else if (Equals(text, len, "?1015")) {
    MouseMode = set ? (MouseMode & 0x00FF) | 0x1000 : MouseMode & 0x0FFF;
  } else {
    return false;
  }
  return true;
}

void ApplySgr(int32_t v) {
  TScreenState& s = ScreenState;
  switch (v) {
    case 0:
      s.Dim = false;
      s.Reverse = false;
      s.FontStyle = 0;
      s.ForeColour = s.DefaultForeColour;
      s.BackColour = s.DefaultBackColour;
      return;
    case 1: s.FontStyle |= StyleBold; return;
    case 2: s.Dim = true; return;
    case 4: s.FontStyle |= StyleUnderline; return;
    case 7: s.Reverse = true; return;
    case 39: s.ForeColour = s.DefaultForeColour; return;
    case 49: s.BackColour = s.DefaultBackColour; return;
    default:
      if (v >= 30 && v <= 37)
        s.ForeColour = v - 30;
      else if (v >= 40 && v <= 47)
        s.BackColour = v - 40;
  }
}

// Nothing is applied when any byte is not a digit or ";".
bool Sgr(const TCsiParams& t) {
  if (t.BadByte) return false;
  if (t.Count == 0) {
    ApplySgr(0);
    return true;
  }
  for (int i = 0; i < t.Count; ++i) {
    const int32_t f = t.Field[i];
    ApplySgr(f > 0 ? f : 0);  // an overflowing field reads as 0
  }
  return true;
}

// Acts on a CSI sequence at its final byte; false when it is not recognised.
bool CsiFinal(uint8_t final, const uint8_t* text, int len) {
  TCsiParams t;
  ParseParams(text, len, t);
  TScreenState& s = ScreenState;
  int32_t n = 0;
  switch (final) {
    case '@':
    case 'A':
    case 'B':
    case 'C':
    case 'D':
    case 'L':
    case 'M':
    case 'P':
    case 'X':
      if (!t.Single(n)) return false;
      if (n == 0) n = 1;
      break;
    default: break;
  }
  // Sums in 64 bits: counts reach 2147483647.
  const int64_t col = s.CursorCol, row = s.CursorRow;
  switch (final) {
    case '@':
    case 'P': {
      // More shifts than cells from the cursor to column 80 change nothing more.
      const int32_t cells = s.CursorCol < 80 ? 81 - s.CursorCol : 1;
      if (n > cells) n = cells;
      for (int32_t i = 0; i < n; ++i)
        ShiftLine(s.CursorCol, ScreenCols, s.CursorRow, final == '@' ? +1 : -1);
      return true;
    }
    case 'A':
      if (s.CursorRow < s.ScrollTop)
        MoveCursor(-1, Clamp(row - n, 1, ScreenRows));
      else
        MoveCursor(-1, Clamp(row - n < s.ScrollTop ? s.ScrollTop : row - n, 1, ScreenRows));
      return true;
    case 'B':
      if (s.CursorRow > s.ScrollBottom)
        MoveCursor(-1, Clamp(row + n, 1, ScreenRows));
      else
        MoveCursor(-1, Clamp(row + n > s.ScrollBottom ? s.ScrollBottom : row + n, 1, ScreenRows));
      return true;
    case 'C': MoveCursor(Clamp(col + n, 1, ScreenCols), -1); return true;
    case 'D': MoveCursor(Clamp(col - n, 1, ScreenCols), -1); return true;
    case 'H':
    case 'f': {
      if (t.BadByte || t.Count > 2) return false;
      const int32_t r = t.Value(0), c = t.Count == 2 ? t.Value(1) : 1;
      MoveCursor(c == 0 ? 1 : c, r == 0 ? 1 : r);  // an empty list: both 0
      return true;
    }
    case 'J':
      if (!t.Single(n)) return false;
      if (n == 0) {
        ClearCells(s.CursorCol, s.CursorRow, ScreenCols, s.CursorRow);
        if (s.CursorRow < ScreenRows) ClearCells(1, s.CursorRow + 1, ScreenCols, ScreenRows);
      } else if (n == 1) {
        if (s.CursorRow > 1) ClearCells(1, 1, ScreenCols, s.CursorRow - 1);
        ClearCells(1, s.CursorRow, s.CursorCol, s.CursorRow);
      } else if (n == 2) {
        ClearCells(1, 1, ScreenCols, ScreenRows);
      } else {
        return false;
      }
      return true;
    case 'K':
      if (!t.Single(n)) return false;
      if (n == 0)
        ClearCells(s.CursorCol, s.CursorRow, ScreenCols, s.CursorRow);
      else if (n == 1)
        ClearCells(1, s.CursorRow, s.CursorCol, s.CursorRow);
      else if (n == 2)
        ClearCells(1, s.CursorRow, ScreenCols, s.CursorRow);
      else
        return false;
      return true;
    case 'L':
    case 'M':
      if (s.ScrollTop <= s.CursorRow && s.CursorRow <= s.ScrollBottom) {
        const int32_t lines = s.ScrollBottom - s.CursorRow + 1;
        if (n > lines) n = lines;
        for (int32_t i = 0; i < n; ++i)
          ScrollRegion(1, s.CursorRow, ScreenCols, s.ScrollBottom, final == 'L' ? -1 : +1);
      }
      return true;
    case 'X':
      ClearCells(s.CursorCol, s.CursorRow, Clamp(col + n - 1, 1, ScreenCols), s.CursorRow);
      return true;
    case 'h': return SetMode(text, len, true);
    case 'l': return SetMode(text, len, false);
    case 'm': return Sgr(t);
    case 'n':
      if (!t.Single(n) || n != 6) return false;
      CursorPositionReport();
      return true;
    case 'r': {
      if (t.BadByte) return false;
      if (t.Count == 0) {
        s.ScrollTop = 1;
        s.ScrollBottom = ScreenRows;
      } else if (t.Count == 2) {
        int32_t top = t.Value(0);
        int32_t bottom = t.Value(1);
        if (top < 1) top = 1;
        if (bottom > ScreenRows) bottom = ScreenRows;
        if (top < bottom) {
          s.ScrollTop = top;
          s.ScrollBottom = bottom;
        }
      } else {
        return false;
      }
      MoveCursor(1, 1);
      return true;
    }
    default: return false;
  }
}

// ESC and one byte other than "[": false when it is not recognised.
bool EscFinal(uint8_t b) {
  TScreenState& s = ScreenState;
  TSavedCursor& saved = VtDecoder.SavedCursor;
  switch (b) {
    case '7':
      saved = TSavedCursor{s.CursorCol, s.CursorRow, s.ForeColour, s.BackColour,
                           s.FontStyle, s.Dim,       s.Reverse};
      return true;
    case '8':
      if (saved.Col >= 1 && saved.Row >= 1) {
        MoveCursor(saved.Col, saved.Row);
        s.ForeColour = saved.ForeColour;
        s.BackColour = saved.BackColour;
        s.FontStyle = saved.FontStyle;
        s.Dim = saved.Dim;
        s.Reverse = saved.Reverse;
        saved.Col = saved.Row = -1;  // restored once only
      }
      return true;
    case 'D':
      if (s.CursorRow < s.ScrollBottom) {
        MoveCursor(-1, s.CursorRow + 1);
      } else {
        KeepLeavingRow();
        ScrollRegion(1, s.ScrollTop, ScreenCols, s.ScrollBottom, +1);
      }
      return true;
    case 'E':
      if (s.CursorRow < s.ScrollBottom) {
        MoveCursor(1, s.CursorRow + 1);
      } else {
        KeepLeavingRow();
        ScrollRegion(1, s.ScrollTop, ScreenCols, s.ScrollBottom, +1);
        MoveCursor(1, -1);
      }
      return true;
    case 'M':
      if (s.CursorRow > s.ScrollTop)
        MoveCursor(-1, s.CursorRow - 1);
      else
        ScrollRegion(1, s.ScrollTop, ScreenCols, s.ScrollBottom, -1);
      return true;
    default: return false;
  }
}

// A byte after the ESC while a sequence is being collected.
void Collect(uint8_t b, ByteString& out) {
  ByteString& buf = VtDecoder.EscapeBuffer;
  buf.Data[buf.Len++] = b;  // the buffer never holds more than 250 bytes here
  if (buf.Len == 1) return;
  if (buf.Len > MaxSequence) {
    SequenceFailed(out);
    return;
  }
  if (buf.Data[1] == '[') {
    if (buf.Len == 2) return;
    if (IsParamByte(b)) return;
    if (CsiFinal(b, buf.Data + 2, buf.Len - 3))
      SequenceDone();
    else
      SequenceFailed(out);
    return;
  }
  if (EscFinal(b))
    SequenceDone();
  else
    SequenceFailed(out);
}

}  // namespace

void VtDecodeByte(uint8_t b, ByteString& out) {
  TVtDecoder& d = VtDecoder;
  if (!d.EscapeActive) {
    if (b != Esc) {
      out.Len = 1;
      out.Data[0] = b;
      return;
    }
    d.EscapeActive = true;
  }
  out.Len = 0;
  // Parameter bytes of a CSI sequence well below the length limit: collect.
  ByteString& buf = d.EscapeBuffer;
  const int len = buf.Len;
  if (len >= 2 && len < MaxSequence && IsParamByte(b) && buf.Data[1] == '[') {
    buf.Data[len] = b;
    buf.Len = len + 1;
    return;
  }
  Collect(b, out);
}

int32_t VtSequenceLength(const uint8_t* p, int32_t avail) {
  if (VtDecoder.EscapeActive || avail < 3 || p[0] != Esc || p[1] != '[') return 0;
  // Longer ones reach the length limit byte by byte.
  const int32_t limit = avail < MaxSequence ? avail : MaxSequence;
  int32_t i = 2;
  while (i < limit && IsParamByte(p[i])) ++i;
  return i < limit ? i + 1 : 0;
}

void VtDecodeSequence(const uint8_t* p, int32_t len, ByteString& out) {
  out.Len = 0;
  // The parameters are read where they lie: CsiFinal is done with them before
  // anything it does can open a message box, whose event loop may process
  // (and overwrite) more of the ring. The diagnostics line needs them later.
  ByteString& buf = VtDecoder.EscapeBuffer;
  const bool diag = DiagMode == 2;
  if (diag) {
    std::memcpy(buf.Data, p, size_t(len));
    buf.Len = len;
  }
  if (CsiFinal(p[len - 1], p + 2, len - 3)) {
    SequenceDone();
    return;
  }
  if (!diag) {
    std::memcpy(buf.Data, p, size_t(len));
    buf.Len = len;
  }
  SequenceFailed(out);
}

int32_t VtDecodeCommonSequence(const uint8_t* p, int32_t avail) {
  // The diagnostics want each sequence's text: those take the full lane.
  if (VtDecoder.EscapeActive || DiagMode == 2 || avail < 3 || p[0] != Esc || p[1] != '[') return 0;
  // Up to 16 fields of up to 9 digits (no overflow possible); anything else
  // takes the full lane.
  constexpr int MaxFields = 16;
  int32_t field[MaxFields];
  int count = 0;
  const int32_t limit = avail < MaxSequence ? avail : MaxSequence;
  int32_t i = 2;
  uint8_t final;
  for (;;) {
    int32_t v = 0;
    const int32_t first = i;
    for (; i < limit && IsDigit(p[i]); ++i) {
      if (i - first == 9) return 0;  // a tenth digit: the full lane reads large numbers
      v = v * 10 + (p[i] - '0');
    }
    if (i == limit) return 0;  // not whole here, or too long: byte after byte
    final = p[i];
    if (final != ';') {
      if (i > 2) field[count++] = v;  // the text is not empty
      break;
    }
    if (count == MaxFields - 1) return 0;
    field[count++] = v;
    ++i;
  }
  switch (final) {
    case 'H':
    case 'f': {
      if (count > 2) return 0;
      const int32_t r = count > 0 ? field[0] : 0, c = count == 2 ? field[1] : 1;
      MoveCursor(c == 0 ? 1 : c, r == 0 ? 1 : r);
      break;
    }
    case 'm':
      if (count == 0) ApplySgr(0);
      for (int k = 0; k < count; ++k) ApplySgr(field[k]);
      break;
    default: return 0;
  }
  VtDecoder.LastSequenceTime = RecentNowMs();
  return i + 1;
}
