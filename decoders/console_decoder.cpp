// Console mode's parser and actions. The parser follows the VT500 state
// diagram: controls act inside sequences, CAN and SUB abort them, and every
// sequence is consumed whether or not it has an action here.
#include "decoders/console_decoder.h"

#include <cstdio>
#include <cstring>

#include "common/device_reply.h"
#include "common/log_sink.h"
#include "common/mouse_mode.h"
#include "common/palette_state.h"
#include "terminal/cell_drawing.h"
#include "terminal/screen.h"
#include "terminal/text_cursor.h"
#include "terminal/unicode_cells.h"

namespace {

constexpr uint8_t Esc = 0x1B;
constexpr int32_t MaxNumber = 65535;  // larger numbers read as this

// DEC special graphics: the characters 0x60..0x7E stand for.
constexpr char32_t DecGraphics[31] = {
    0x25C6, 0x2592, 0x2409, 0x240C, 0x240D, 0x240A, 0x00B0, 0x00B1, 0x2424, 0x240B, 0x2518,
    0x2510, 0x250C, 0x2514, 0x253C, 0x23BA, 0x23BB, 0x2500, 0x23BC, 0x23BD, 0x251C, 0x2524,
    0x2534, 0x252C, 0x2502, 0x2264, 0x2265, 0x03C0, 0x2260, 0x00A3, 0x00B7,
};

int32_t Min(int32_t a, int32_t b) { return a < b ? a : b; }
int32_t Max(int32_t a, int32_t b) { return a > b ? a : b; }

// The cursor's column with a pending wrap read as the last column.
int32_t Column() { return Min(ScreenState.CursorCol, ScreenCols); }

// The answer is only queued here. Feed over a buffer stops once something is queued, so replies
// leave in the order of the requests.
void Reply(const char* text) { PendingReply.Append(std::string_view(text)); }

// Writes the character as UTF-8, one to four bytes by its size: U+20AC becomes E2 82 AC. Print
// passes the character after the line-drawing translation, so the log holds what the screen shows.
void LogCharacter(char32_t cp) {
  uint8_t u[4];
  int n;
  if (cp < 0x80) {
    u[0] = uint8_t(cp);
    n = 1;
  } else if (cp < 0x800) {
    u[0] = uint8_t(0xC0 | cp >> 6);
    u[1] = uint8_t(0x80 | (cp & 0x3F));
    n = 2;
  } else if (cp < 0x10000) {
    u[0] = uint8_t(0xE0 | cp >> 12);
    u[1] = uint8_t(0x80 | (cp >> 6 & 0x3F));
    u[2] = uint8_t(0x80 | (cp & 0x3F));
    n = 3;
  } else {
    u[0] = uint8_t(0xF0 | cp >> 18);
    u[1] = uint8_t(0x80 | (cp >> 12 & 0x3F));
    u[2] = uint8_t(0x80 | (cp >> 6 & 0x3F));
    u[3] = uint8_t(0x80 | (cp & 0x3F));
    n = 4;
  }
  for (int i = 0; i < n; ++i) LogWriteByte(u[i]);
}

// The xterm 256-colour cube and grey ramp as 0xRRGGBB.
uint32_t Xterm256(int n) {
  // Needs n in 16..255; ExtendedColour handles the first sixteen itself. For 208: 192 remains,
  // whose base-6 digits 5, 2, 0 pick levels 255, 135, 0, giving 0xFF8700. The greys run from 8
  // (232) to 238 (255).
  if (n < 232) {
    n -= 16;
    const int level[6] = {0, 95, 135, 175, 215, 255};
    return uint32_t(level[n / 36]) << 16 | uint32_t(level[n / 6 % 6]) << 8 | uint32_t(level[n % 6]);
  }
  const uint32_t g = uint32_t(8 + (n - 232) * 10);
  return g << 16 | g << 8 | g;
}

// The colour index 0..7 whose palette entry, in the half the cell shows
// (the normal half for text, the dim half for backgrounds), is nearest.
int32_t NearestIndex(uint32_t rgb, bool fore) {
  // Compares by weighted squared distance, green counting most and blue least. The palette is read
  // at the time of the call, so a later palette change does not choose the index again.
  const int r = int(rgb >> 16 & 0xFF), g = int(rgb >> 8 & 0xFF), b = int(rgb & 0xFF);
  int32_t best = 0;
  long bestDistance = -1;
  for (int i = 0; i < 8; ++i) {
    const Colour c = VtPalette[i + (fore ? 8 : 0)];
    const long dr = ColourRed(c) - r, dg = ColourGreen(c) - g, db = ColourBlue(c) - b;
    const long d = dr * dr * 3 + dg * dg * 4 + db * db * 2;
    // The starting -1 lets the first entry in; the strict comparison then keeps the lower index on
    // a tie.
    if (bestDistance < 0 || d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return best;
}

}  // namespace

TConsoleDecoder::TConsoleDecoder() {
  Text.reserve(MaxString);  // an OSC string grows with no allocation per byte
  // TabStop[c] belongs to column c + 1, so the stops are at columns 9, 17, 25 and so on. Reset
  // puts the same pattern back; SoftReset leaves the stops alone.
  for (int c = 0; c < ScreenCols; ++c) TabStop[c] = c > 0 && c % 8 == 0;
  ClearSequence();
}

// A parameter of -1 means "not given", which differs from a written 0. Clearing slot 0 is enough,
// because CsiByte prepares each further slot when its separator arrives.
void TConsoleDecoder::ClearSequence() {
  ParamCount = 0;
  Params[0] = -1;
  SubParam[0] = false;
  Prefix = 0;
  Intermediate = 0;
}

void TConsoleDecoder::Feed(uint8_t b) {
  // CAN and SUB end any sequence; ESC starts a new one (or ends a string).
  if ((b == 0x18 || b == 0x1A) && State != TState::Ground) {
    // An aborted string sets no title: OscPending is dropped here, and Text is emptied when the
    // next OSC string begins.
    State = TState::Ground;
    OscPending = false;
    return;
  }
  switch (State) {
    case TState::Ground: Ground(b); return;
    case TState::Escape:
    case TState::EscapeIntermediate: EscapeByte(b); return;
    case TState::Csi:
    case TState::CsiIgnore: CsiByte(b); return;
    case TState::Osc:
    case TState::String:
    case TState::StringEscape: StringByte(b); return;
  }
}

// Returns how many bytes were taken, which is fewer than count when a reply became pending; the
// caller must offer the rest again. Each pass of the loop takes at least one byte, either in a run
// or through the one-byte Feed.
int32_t TConsoleDecoder::Feed(const uint8_t* bytes, int32_t count) {
  TScreenState& s = ScreenState;
  int32_t i = 0;
  while (i < count) {
    // Plain ASCII text in the ground state takes the screen's run lane.
    if (State == TState::Ground && Utf8Left == 0 && Charset[ShiftedSet] != '0' && !s.InsertMode) {
      // The run takes 0x20..0x7E in one comparison: the unsigned subtraction wraps controls to
      // large values (0x0A gives 0xEA), and 0x7F gives 0x5F, which just fails.
      int32_t end = i;
      while (end < count && uint8_t(bytes[end] - 0x20) < 0x5F) ++end;
      while (i < end) {
        const int32_t n = PutPrintableRun(bytes + i, end - i);
        if (n == 0) {
          Print(bytes[i++]);  // at a line wrap
          continue;
        }
        i += n;
        // This lane goes round Print, so it must record the last character itself for RepeatLast.
        LastChar = bytes[i - 1];
        if (!Wrap && s.CursorCol > ScreenCols) s.CursorCol = ScreenCols;
      }
      if (i == count) break;
      // UTF-8 text (with ASCII among it) in runs along the row.
      if (bytes[i] >= 0xC2) {
        if (const int32_t n = TextRun(bytes + i, count - i); n > 0) {
          i += n;
          continue;
        }
      }
    }
    // Everything the lanes leave comes here one byte at a time: controls, sequences, four-byte
    // forms, wide characters and text in insert or line-drawing mode.
    Feed(bytes[i++]);
    if (!PendingReply.Empty()) break;  // the loop sends it before the next
  }
  return i;
}

// Text and controls outside any sequence. A character cut short is reported before the new byte is
// read: E2 82 41 shows one replacement character and then "A". DEL is dropped.
void TConsoleDecoder::Ground(uint8_t b) {
  if (Utf8Left > 0 && (b & 0xC0) != 0x80) {
    // The sequence broke off: one replacement, then the byte counts afresh.
    Utf8Left = 0;
    Print(0xFFFD);
  }
  if (b >= 0x80) {
    Utf8(b);
  } else if (b >= 0x20 && b < 0x7F) {
    Print(b);
  } else if (b == Esc) {
    State = TState::Escape;
    ClearSequence();
  } else if (b != 0x7F) {
    Control(b);
  }
}

// Collects one character over several calls, so it may be split between buffers. Utf8Left counts
// the continuation bytes still due, Utf8Code gathers the bits, and Utf8Min tells which form the
// lead byte began.
void TConsoleDecoder::Utf8(uint8_t b) {
  if (Utf8Left > 0) {  // a continuation byte (tested in Ground)
    // The second byte of some forms has a narrower range: outside it the
    // lead byte alone is malformed and this byte is read afresh.
    const bool second = Utf8Min != 0 && ((Utf8Left == 2 && Utf8Min == 0x800) ||
                                         (Utf8Left == 3 && Utf8Min == 0x10000));
    if (second) {
      // At the second byte Utf8Code still holds nothing but the lead's own bits, so it can stand
      // for the lead here.
      const uint8_t lead = uint8_t(Utf8Code);
      bool ok = true;
      // Keeps out overlong forms and surrogates: E0 9F BF would spell U+07FF, which fits in two
      // bytes, and ED A0 80 would spell U+D800.
      if (Utf8Min == 0x800) ok = (lead == 0x0 ? b >= 0xA0 : lead == 0xD ? b <= 0x9F : true);
      // The same for four bytes: F0 8F would begin a code below U+10000, and F4 90 one above
      // U+10FFFF.
      if (Utf8Min == 0x10000) ok = (lead == 0x0 ? b >= 0x90 : lead == 0x4 ? b <= 0x8F : true);
      if (!ok) {
        // With the count at zero, continuation bytes that follow are each taken as lone ones, so
        // ED A0 80 shows three replacement characters.
        Utf8Left = 0;
        Print(0xFFFD);
        Print(0xFFFD);  // the continuation byte on its own
        return;
      }
    }
    // Each continuation byte adds six bits: for E2 82 AC the code goes 0x2, 0x82, 0x20AC, and is
    // printed when the count reaches zero.
    Utf8Code = Utf8Code << 6 | (b & 0x3F);
    if (--Utf8Left == 0) Print(Utf8Code);
    return;
  }
  if (b >= 0xC2 && b <= 0xDF) {
    Utf8Code = b & 0x1F;
    Utf8Left = 1;
    Utf8Min = 0x80;
  } else if (b >= 0xE0 && b <= 0xEF) {
    Utf8Code = b & 0x0F;
    Utf8Left = 2;
    Utf8Min = 0x800;
  } else if (b >= 0xF0 && b <= 0xF4) {
    Utf8Code = b & 0x07;
    Utf8Left = 3;
    Utf8Min = 0x10000;
  } else {
    // A lone continuation byte, an overlong lead (C0, C1) or a lead of the
    // old 5- and 6-byte forms (F5..FF).
    Print(0xFFFD);
  }
}

// Puts one character at the cursor. CursorCol may stand at ScreenCols + 1, meaning that the row is
// full and the wrap is still pending; it is carried out when the next character with a width
// arrives, so filling a row does not by itself move to the next.
void TConsoleDecoder::Print(char32_t cp) {
  TScreenState& s = ScreenState;
  // In the line-drawing set "q" (0x71) is entry 17, U+2500, a horizontal line.
  if (cp >= 0x60 && cp <= 0x7E && Charset[ShiftedSet] == '0') cp = DecGraphics[cp - 0x60];
  const TGlyphEntry& g = GlyphOf(cp);
  const int width = g.Width;
  if (width == 0) return;  // combining marks are not kept
  if (s.CursorCol > ScreenCols) {
    if (Wrap) {
      // The column is set first because LineFeed keeps the column it finds.
      s.CursorCol = 1;
      LineFeed();
    } else {
      s.CursorCol = ScreenCols;
    }
  }
  if (width == 2 && s.CursorCol == ScreenCols) {
    // A wide character does not fit in the last column.
    if (!Wrap) return;
    // The wrap comes one column early here, and the last cell of the old row keeps what it had.
    s.CursorCol = 1;
    LineFeed();
  }
  if (s.InsertMode)
    for (int i = 0; i < width; ++i) ShiftLine(s.CursorCol, ScreenCols, s.CursorRow, +1);
  DrawCellGlyph(s, s.CursorCol, s.CursorRow, g.Glyph[0]);
  if (width == 2) DrawCellGlyph(s, s.CursorCol + 1, s.CursorRow, g.Glyph[1]);
  // Reaching ScreenCols + 1 leaves the wrap pending; with wrapping off the cursor stays on the
  // last column and further characters overwrite it.
  s.CursorCol += width;
  if (s.CursorCol > ScreenCols && !Wrap) s.CursorCol = ScreenCols;
  s.LastByte = cp < 0x100 ? uint8_t(cp) : '?';
  // This is the character after translation, which is why RepeatLast must turn the translation
  // off.
  LastChar = cp;
  TextCursor.CursorMoved = true;
  LightCursor();
  if (Log.Logging) LogCharacter(cp);
}

// Each character has one possible slot, and a newcomer replaces the one there. The reference
// points into the cache, so it is good only until another character takes that slot.
const TConsoleDecoder::TGlyphEntry& TConsoleDecoder::GlyphOf(char32_t cp) {
  // Width and glyphs from the cache: the C library's width takes far longer
  // than drawing a cell.
  TGlyphEntry& g = Glyphs[(cp ^ cp >> 9) & (GlyphCacheSize - 1)];
  if (g.Cp != cp || g.Width < 0) {
    g.Cp = cp;
    g.Width = int8_t(CharacterWidth(cp));
    g.Glyph[0] = CharacterGlyph(cp, g.Width == 2 ? TGlyphPart::LeftHalf : TGlyphPart::Whole);
    // The second glyph has a meaning only for width 2; users must look at Width before reading it.
    g.Glyph[1] = g.Width == 2 ? CharacterGlyph(cp, TGlyphPart::RightHalf) : 0;
  }
  return g;
}

// Draws as many one-column characters as fit in the rest of the row and returns the bytes used, or
// 0 to leave the next byte to Feed. It does not check the decoder's state: the caller must be in
// the ground state with no character half read, no line-drawing set and no insert mode.
int32_t TConsoleDecoder::TextRun(const uint8_t* p, int32_t count) {
  TScreenState& s = ScreenState;
  if (s.CursorCol > ScreenCols) return 0;  // a line wrap first: Print
  // On the last column this is 1, and from column 1 it is ScreenCols, the size of the glyph array,
  // so the array cannot overflow while the column is at least 1.
  const int32_t room = ScreenCols + 1 - s.CursorCol;
  uint16_t glyphs[ScreenCols];
  int32_t n = 0, i = 0;
  char32_t last = 0;
  while (n < room && i < count) {
    const uint8_t b = p[i];
    char32_t cp;
    int len;
    if (uint8_t(b - 0x20) < 0x5F) {
      cp = b;
      len = 1;
    } else if (b >= 0xC2 && b <= 0xDF && i + 1 < count && (p[i + 1] & 0xC0) == 0x80) {
      cp = char32_t(b & 0x1F) << 6 | (p[i + 1] & 0x3F);
      len = 2;
    } else if (b >= 0xE0 && b <= 0xEF && i + 2 < count && (p[i + 1] & 0xC0) == 0x80 &&
               (p[i + 2] & 0xC0) == 0x80) {
      cp = char32_t(b & 0x0F) << 12 | char32_t(p[i + 1] & 0x3F) << 6 | (p[i + 2] & 0x3F);
      if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF)) break;  // malformed: Utf8 says so
      len = 3;
    } else {
      // A character cut off by the end of the buffer must go through Utf8, which remembers its
      // part until the next call; this function keeps nothing between calls.
      break;  // a control, a four-byte form, a sequence cut off: byte by byte
    }
    const TGlyphEntry& g = GlyphOf(cp);
    if (g.Width != 1) break;  // wide and zero-width characters: Print
    glyphs[n++] = g.Glyph[0];
    last = cp;
    i += len;
  }
  if (n == 0) return 0;
  DrawCellGlyphRun(s, s.CursorCol, s.CursorRow, glyphs, n);
  // A run that fills the row ends at ScreenCols + 1, the same pending wrap that Print leaves.
  s.CursorCol += n;
  if (s.CursorCol > ScreenCols && !Wrap) s.CursorCol = ScreenCols;
  s.LastByte = last < 0x100 ? uint8_t(last) : '?';
  LastChar = last;
  TextCursor.CursorMoved = true;
  LightCursor();
  // The log gets the run's UTF-8 as it came.
  for (int32_t k = 0; k < i && Log.Logging; ++k) LogWriteByte(p[k]);
  return i;
}

// Also called from inside escape and CSI sequences, where the control acts at once and the
// sequence then goes on, since nothing here changes State.
void TConsoleDecoder::Control(uint8_t b) {
  TScreenState& s = ScreenState;
  switch (b) {
    case 0x07: PutChar(0x07); return;
    case 0x08:
      // With a wrap pending the cursor counts as being on the last column, so one step back is the
      // column before that.
      if (s.CursorCol > ScreenCols)
        MoveCursor(ScreenCols - 1, -1);
      else if (s.CursorCol > 1)
        MoveCursor(s.CursorCol - 1, -1);
      return;
    case 0x09: Tab(1); return;
    case 0x0A:
    case 0x0B:
    case 0x0C: LineFeed(); return;
    case 0x0D: PutChar(0x0D); return;
    // Shift out and shift in choose between Charset[1] and Charset[0], which "ESC )" and "ESC ("
    // fill.
    case 0x0E: ShiftedSet = 1; return;
    case 0x0F: ShiftedSet = 0; return;
    default: return;  // other controls (ENQ, DLE ...) do nothing
  }
}

// The column is put back after PutChar, a pending wrap included, so a line feed moves down without
// returning to column 1, whatever PutChar does to the column.
void TConsoleDecoder::LineFeed() {
  const int32_t col = ScreenState.CursorCol;
  PutChar(0x0A);
  ScreenState.CursorCol = col;
}

// Moves down, scrolling only when the cursor is exactly on the region's bottom row. Below the
// region it moves as far as the last screen row and then stays there.
void TConsoleDecoder::Index() {
  TScreenState& s = ScreenState;
  if (s.CursorRow == s.ScrollBottom) {
    // Must come before the scroll, which replaces the contents of the row that is leaving.
    KeepLeavingRow();
    ScrollRegion(1, s.ScrollTop, ScreenCols, s.ScrollBottom, +1);
  } else if (s.CursorRow < ScreenRows) {
    MoveCursor(-1, s.CursorRow + 1);
  }
}

// The mirror of Index: scrolls down on the region's top row, otherwise moves up as far as row 1.
// No row is handed to KeepLeavingRow here.
void TConsoleDecoder::ReverseIndex() {
  TScreenState& s = ScreenState;
  if (s.CursorRow == s.ScrollTop)
    ScrollRegion(1, s.ScrollTop, ScreenCols, s.ScrollBottom, -1);
  else if (s.CursorRow > 1)
    MoveCursor(-1, s.CursorRow - 1);
}

// Every step moves at least one column, then on to the next stop or the last column: from column 1
// to 9, from 9 to 17. A large n ends early at the last column.
void TConsoleDecoder::Tab(int32_t n) {
  if (ScreenState.CursorCol > ScreenCols) return;  // a pending wrap stays pending
  int32_t c = Column();
  while (n-- > 0 && c < ScreenCols) {
    ++c;
    while (c < ScreenCols && !TabStop[c - 1]) ++c;
  }
  MoveCursor(c, -1);
}

// From column 12 the first step goes to 9 and the second to 1. Unlike Tab, it takes a pending wrap
// as the last column and moves from there.
void TConsoleDecoder::BackTab(int32_t n) {
  int32_t c = Column();
  while (n-- > 0 && c > 1) {
    --c;
    while (c > 1 && !TabStop[c - 1]) --c;
  }
  MoveCursor(c, -1);
}

void TConsoleDecoder::CursorTo(int32_t col, int32_t row) {
  const TScreenState& s = ScreenState;
  // In origin mode rows count from the region's top and cannot leave the region: with rows 5..20,
  // row 3 becomes 7 and row 99 becomes 20.
  if (Origin) {
    row = row + s.ScrollTop - 1;
    row = Max(s.ScrollTop, Min(row, s.ScrollBottom));
  }
  MoveCursor(Max(1, Min(col, ScreenCols)), Max(1, Min(row, ScreenRows)));
}

// A written 0 gives the default just as a missing number does, so "CSI 0 A" moves up one row like
// "CSI A". Callers for whom 0 has its own meaning pass 0 as the default.
int32_t TConsoleDecoder::Param(int i, int32_t def) const {
  if (i >= ParamCount || i >= MaxParams || Params[i] <= 0) return def;
  return Params[i];
}

// Reads what follows ESC: a control acts in between, an intermediate byte is kept, and a final
// byte ends the sequence or opens a CSI or string.
void TConsoleDecoder::EscapeByte(uint8_t b) {
  if (b < 0x20) {
    if (b == Esc) {
      State = TState::Escape;
      ClearSequence();
    } else {
      Control(b);
    }
    return;
  }
  if (b < 0x30) {
    // The first intermediate byte decides the action; further ones are consumed. CsiByte keeps the
    // latest one instead.
    if (Intermediate == 0) Intermediate = b;
    State = TState::EscapeIntermediate;
    return;
  }
  if (b == 0x7F) return;
  State = TState::Ground;
  // A byte above 0x7F ends the sequence without an action and is read as text, so the character it
  // begins is not lost.
  if (b >= 0x80) {
    Ground(b);
    return;
  }
  // These openers count only directly after ESC; after an intermediate byte the same letter is a
  // final byte, as in "ESC ( P".
  if (Intermediate == 0) {
    switch (b) {
      case '[':
        State = TState::Csi;
        ClearSequence();
        return;
      case ']':
        State = TState::Osc;
        Text.clear();
        StringLength = 0;
        return;
      case 'P':
      case 'X':
      case '^':
      case '_':
        // These four kinds of string are read to their end without being stored; StringLength
        // still counts them.
        State = TState::String;
        StringLength = 0;
        return;
      default: break;
    }
  }
  EscDispatch(b);
}

void TConsoleDecoder::EscDispatch(uint8_t final) {
  TScreenState& s = ScreenState;
  switch (Intermediate) {
    case 0:
      switch (final) {
        case '7': SaveCursor(); return;
        case '8': RestoreCursor(); return;
        case 'D': Index(); return;
        case 'E':
          // Column first, then row: Index passes no column of its own, so the cursor ends at the
          // start of the next row.
          MoveCursor(1, -1);
          Index();
          return;
        // Column() keeps the index inside the array when a wrap is pending.
        case 'H': TabStop[Column() - 1] = true; return;
        case 'M': ReverseIndex(); return;
        case 'c': Reset(); return;
        case '=': KeypadApp = true; return;
        case '>': KeypadApp = false; return;
        case 'Z': Reply("\x1b[?62;22c"); return;
        default: return;  // SS2, SS3, ST and the rest: consumed
      }
    case '(':
    case ')':
    case '*':
    // The four intermediates have consecutive codes, giving slots 0..3. Only the value '0' changes
    // the text; every other set prints as it comes.
    case '+': Charset[Intermediate - '('] = final; return;
    case '#':
      if (final == '8') {  // DECALN: the screen full of E
        s.ScrollTop = 1;
        s.ScrollBottom = ScreenRows;
        for (int r = 1; r <= ScreenRows; ++r)
          for (int c = 1; c <= ScreenCols; ++c) DrawCell(s, c, r, 'E');
        MoveCursor(1, 1);
      }
      return;
    default: return;
  }
}

// Collects prefix, numbers and intermediate byte until a final byte in 0x40..0x7E. Bytes out of
// order switch to CsiIgnore, in which the rest is still read up to the final byte but no action
// follows.
void TConsoleDecoder::CsiByte(uint8_t b) {
  if (b < 0x20) {
    if (b == Esc) {
      State = TState::Escape;
      ClearSequence();
    } else {
      Control(b);
    }
    return;
  }
  if (b >= 0x80 || b == 0x7F) return;
  if (b >= 0x40) {
    // Must be read before State goes back to Ground.
    const bool ignore = State == TState::CsiIgnore;
    State = TState::Ground;
    if (!ignore) CsiDispatch(b);
    return;
  }
  if (State == TState::CsiIgnore) return;
  if (b < 0x30) {  // intermediate bytes
    Intermediate = b;
    return;
  }
  if (Intermediate != 0) {  // a parameter after an intermediate byte
    State = TState::CsiIgnore;
    return;
  }
  if (b >= 0x3C) {  // "<", "=", ">", "?": only before the numbers
    if (ParamCount == 0 && Prefix == 0)
      Prefix = b;
    else
      State = TState::CsiIgnore;
    return;
  }
  // The first digit or separator opens parameter 0, so ";5" yields two parameters, the first of
  // them not given.
  if (ParamCount == 0) ParamCount = 1;
  const int i = ParamCount - 1;
  if (b == ';' || b == ':') {
    if (ParamCount < MaxParams) {
      Params[ParamCount] = -1;
      SubParam[ParamCount] = b == ':';
    }
    ++ParamCount;
    // One above MaxParams marks the surplus: its digits then fail the range test below instead of
    // being added to the last kept parameter. CsiDispatch cuts the count back before using it.
    if (ParamCount > MaxParams + 1) ParamCount = MaxParams + 1;
    return;
  }
  if (i >= MaxParams) return;
  const int32_t v = Params[i] < 0 ? 0 : Params[i];
  // The limit at every digit also rules out overflow: the largest value before limiting is 65535 *
  // 10 + 9 = 655359.
  Params[i] = Min(v * 10 + (b - '0'), MaxNumber);
}

// Carries out a complete sequence. Prefix and intermediate are sorted out first, so the switch on
// the final byte sees plain sequences only, and a private form cannot act as the plain one with
// the same letter.
void TConsoleDecoder::CsiDispatch(uint8_t final) {
  TScreenState& s = ScreenState;
  if (ParamCount > MaxParams) ParamCount = MaxParams;
  if (Prefix == '?' && Intermediate == 0) {
    if (final == 'h' || final == 'l')
      for (int i = 0; i < ParamCount; ++i)
        if (Params[i] >= 0) SetPrivateMode(Params[i], final == 'h');
    return;
  }
  if (Prefix == '>' && Intermediate == 0) {
    if (final == 'c' && Param(0, 0) == 0) Reply("\x1b[>1;10;0c");
    return;
  }
  if (Prefix != 0) return;
  if (Intermediate == '!') {
    if (final == 'p') SoftReset();
    return;
  }
  if (Intermediate != 0) return;
  const int32_t n = Param(0, 1);
  // A cursor waiting to wrap is taken as on the last column, which keeps the ranges and tab index
  // below within the row.
  const int32_t col = Column(), row = s.CursorRow;
  switch (final) {
    case '@':
      // n can be as large as 65535; the cells from the cursor to the row's end bound the work. The
      // delete case below does the same.
      for (int32_t i = 0; i < Min(n, ScreenCols + 1 - col); ++i)
        ShiftLine(col, ScreenCols, row, +1);
      MoveCursor(col, -1);
      return;
    case 'A': {
      // The top margin stops the cursor only when it starts at or below it: with a region from row
      // 5, a large count from row 10 ends at 5, but from row 3 it ends at 1.
      const int32_t top = row >= s.ScrollTop ? s.ScrollTop : 1;
      MoveCursor(col, Max(row - n, top));
      return;
    }
    case 'B':
    case 'e': {
      // The same rule downwards: the bottom margin stops a cursor that starts at or above it, and
      // the last screen row stops one that starts below.
      const int32_t bottom = row <= s.ScrollBottom ? s.ScrollBottom : ScreenRows;
      MoveCursor(col, Min(row + n, bottom));
      return;
    }
    case 'C':
    case 'a': MoveCursor(Min(col + n, ScreenCols), -1); return;
    case 'D': MoveCursor(Max(col - n, 1), -1); return;
    case 'E': {
      const int32_t bottom = row <= s.ScrollBottom ? s.ScrollBottom : ScreenRows;
      MoveCursor(1, Min(row + n, bottom));
      return;
    }
    case 'F': {
      const int32_t top = row >= s.ScrollTop ? s.ScrollTop : 1;
      MoveCursor(1, Max(row - n, top));
      return;
    }
    case 'G':
    case '`': MoveCursor(Min(n, ScreenCols), -1); return;
    case 'H':
    // The sequence gives the row first, while CursorTo takes the column first.
    case 'f': CursorTo(Param(1, 1), Param(0, 1)); return;
    case 'I': Tab(n); return;
    case 'J':
      switch (Param(0, 0)) {
        case 0:
          ClearCells(col, row, ScreenCols, row);
          // On the last row there is nothing below, and the rectangle would begin past the screen.
          if (row < ScreenRows) ClearCells(1, row + 1, ScreenCols, ScreenRows);
          break;
        case 1:
          if (row > 1) ClearCells(1, 1, ScreenCols, row - 1);
          ClearCells(1, row, col, row);
          break;
        case 2: ClearCells(1, 1, ScreenCols, ScreenRows); break;
        default: break;  // 3, the saved lines: the history stays
      }
      return;
    case 'K':
      switch (Param(0, 0)) {
        case 0: ClearCells(col, row, ScreenCols, row); break;
        case 1: ClearCells(1, row, col, row); break;
        case 2: ClearCells(1, row, ScreenCols, row); break;
        default: break;
      }
      return;
    case 'L':
    case 'M':
      // Outside the region nothing happens. Inside, the part from the cursor's row to the bottom
      // margin scrolls, at most once for each of its rows: three times from row 18 with the margin
      // at 20.
      if (row >= s.ScrollTop && row <= s.ScrollBottom) {
        for (int32_t i = 0; i < Min(n, s.ScrollBottom - row + 1); ++i)
          ScrollRegion(1, row, ScreenCols, s.ScrollBottom, final == 'L' ? -1 : +1);
      }
      return;
    case 'P':
      for (int32_t i = 0; i < Min(n, ScreenCols + 1 - col); ++i)
        ShiftLine(col, ScreenCols, row, -1);
      MoveCursor(col, -1);
      return;
    case 'S': ScrollUp(n); return;
    case 'T':
      if (ParamCount <= 1) ScrollDown(n);  // with more, a mouse highlight: consumed
      return;
    // The cursor's own cell counts, so three cells from column 5 are 5..7.
    case 'X': ClearCells(col, row, Min(col + n - 1, ScreenCols), row); return;
    case 'Z': BackTab(n); return;
    case 'b': RepeatLast(n); return;
    case 'c':
      if (Param(0, 0) == 0) Reply("\x1b[?62;22c");
      return;
    case 'd': CursorTo(col, n); return;
    case 'g':
      if (Param(0, 0) == 0)
        TabStop[col - 1] = false;
      else if (Param(0, 0) == 3)
        for (bool& t : TabStop) t = false;
      return;
    case 'h':
    case 'l':
      for (int i = 0; i < ParamCount; ++i)
        if (Params[i] >= 0) SetMode(Params[i], final == 'h');
      return;
    case 'm': Sgr(); return;
    case 'n':
      if (Param(0, 0) == 5) {
        Reply("\x1b[0n");
      } else if (Param(0, 0) == 6) {
        char text[32];
        // In origin mode the reported row counts from the region's top, matching what CursorTo
        // accepts: row 7 in a region from row 5 is reported as 3.
        const int32_t r = Origin ? row - s.ScrollTop + 1 : row;
        std::snprintf(text, sizeof text, "\x1b[%d;%dR", int(r), int(col));
        Reply(text);
      }
      return;
    case 'r': {
      const int32_t top = Param(0, 1), bottom = Min(Param(1, ScreenRows), ScreenRows);
      // A region needs at least two rows; otherwise the old one stays. The cursor goes home in
      // both cases, and after the margins are set, because in origin mode home is the new top
      // margin.
      if (top < bottom) {
        s.ScrollTop = top;
        s.ScrollBottom = bottom;
      }
      CursorTo(1, 1);
      return;
    }
    case 's': SaveCursor(); return;
    case 'u': RestoreCursor(); return;
    default: return;  // window operations (t) and the rest: consumed
  }
}

void TConsoleDecoder::ScrollUp(int32_t n) {
  TScreenState& s = ScreenState;
  // A count beyond the region's height is cut to it, since by then every old row has left. Unlike
  // Index, this passes no row to KeepLeavingRow.
  for (int32_t i = 0; i < Min(n, s.ScrollBottom - s.ScrollTop + 1); ++i)
    ScrollRegion(1, s.ScrollTop, ScreenCols, s.ScrollBottom, +1);
}

void TConsoleDecoder::ScrollDown(int32_t n) {
  TScreenState& s = ScreenState;
  for (int32_t i = 0; i < Min(n, s.ScrollBottom - s.ScrollTop + 1); ++i)
    ScrollRegion(1, s.ScrollTop, ScreenCols, s.ScrollBottom, -1);
}

void TConsoleDecoder::RepeatLast(int32_t n) {
  // Zero means that nothing has been printed since the start or the last Reset.
  if (LastChar == 0) return;
  // More than a screen's worth only scrolls the same character past.
  n = Min(n, ScreenCols * ScreenRows);
  const char32_t cp = LastChar;
  const uint8_t set = Charset[ShiftedSet];
  // LastChar is already the final character. Without this, a "q" printed as text and repeated
  // after a switch to line drawing would turn into a line.
  Charset[ShiftedSet] = 'B';  // already translated
  for (int32_t i = 0; i < n; ++i) Print(cp);
  Charset[ShiftedSet] = set;
}

void TConsoleDecoder::SetMode(int32_t mode, bool set) {
  if (mode == 4) ScreenState.InsertMode = set;
}

void TConsoleDecoder::SetPrivateMode(int32_t mode, bool set) {
  TScreenState& s = ScreenState;
  switch (mode) {
    case 1: CursorKeysApp = set; return;
    case 6:
      Origin = set;
      // Done after Origin changes, since CursorTo reads it: home is the region's top row when the
      // mode goes on and row 1 when it goes off.
      CursorTo(1, 1);
      return;
    case 7:
      Wrap = set;
      if (!set && s.CursorCol > ScreenCols) s.CursorCol = ScreenCols;
      return;
    case 25: s.CursorVisible = set; return;
    // Setting replaces the whole tracking byte and keeps the encoding: 0x0110 becomes 0x0101.
    // Resetting clears only this mode's own digit, so 0x0110 stays as it is.
    case 9: MouseMode = set ? (MouseMode & 0xFF00) | 0x0001 : MouseMode & 0xFFF0; return;
    case 1000:
    case 1002:  // motion is never reported: presses and releases
    // The three modes share one bit, so resetting any of them turns off what another had set.
    case 1003: MouseMode = set ? (MouseMode & 0xFF00) | 0x0010 : MouseMode & 0xFF0F; return;
    // The two encodings replace each other when set, and a reset clears only its own digit; the
    // tracking byte is kept throughout.
    case 1006: MouseMode = set ? (MouseMode & 0x00FF) | 0x0100 : MouseMode & 0xF0FF; return;
    case 1015: MouseMode = set ? (MouseMode & 0x00FF) | 0x1000 : MouseMode & 0x0FFF; return;
    case 47: SwitchScreen(set, false); return;
    case 1047: SwitchScreen(set, set); return;
    case 1048:
      if (set)
        SaveCursor();
      else
        RestoreCursor();
      return;
    case 1049:
      // The cursor is saved and restored even when the page does not change.
      if (set) {
        // SaveCursor chooses its slot by the page shown, so it must run before the switch to store
        // the main page's cursor.
        SaveCursor();
        SwitchScreen(true, true);
      } else {
        // For the same reason the main page must be back before the restore, or the alternate
        // page's slot would be read.
        SwitchScreen(false, false);
        RestoreCursor();
      }
      return;
    case 2004: PasteBrackets = set; return;
    default: return;  // blinking cursor, focus reports and the rest: consumed
  }
}

void TConsoleDecoder::SwitchScreen(bool alternate, bool clear) {
  TScreenState& s = ScreenState;
  // Asking for the page already shown changes nothing, so a repeated request neither swaps the
  // pages nor clears the screen.
  if (alternate == OnAlternate) return;
  TScreenPage& shown = Shown;
  // The visible page is saved before the other one is drawn over it.
  SaveScreenPage(shown);
  if (Other.Saved)
    RestoreScreenPage(Other);
  else
    ClearCells(1, 1, ScreenCols, ScreenRows);
  // Follows the restore, because until then Other still holds the page being brought back.
  Other = shown;
  OnAlternate = alternate;
  // Rows scrolled off the alternate screen are not kept in the history.
  if (alternate) {
    // The pointer is parked in MainHistory while the alternate page is shown; the early return
    // above keeps a second switch from overwriting it with null.
    MainHistory = s.History;
    s.History = nullptr;
  } else {
    s.History = MainHistory;
  }
  // Runs after the swap and so wipes the page now shown, while the one put away in Other keeps its
  // text.
  if (clear) ClearCells(1, 1, ScreenCols, ScreenRows);
}

// Reads a colour that follows 38 or 48. On return i stands on the last parameter used, so that the
// loop in Sgr steps past it and does not take colour numbers for attributes.
void TConsoleDecoder::ExtendedColour(int& i, bool fore) {
  TScreenState& s = ScreenState;
  const int32_t kind = i + 1 < ParamCount ? Params[i + 1] : -1;
  int32_t& target = fore ? s.ForeColour : s.BackColour;
  if (kind == 5) {
    const int32_t n = i + 2 < ParamCount ? Params[i + 2] : -1;
    // Advanced before the range test, so an invalid index is skipped too.
    i += 2;
    if (n < 0 || n > 255) return;
    // The bright entries 8..15 fold onto 0..7, as a cell's colour is an index within one half of
    // the palette: 9 gives 1.
    target = n < 16 ? (n & 7) : NearestIndex(Xterm256(n), fore);
  } else if (kind == 2) {
    // 38;2;r;g;b, or with colons 38:2::r:g:b (a colour space first).
    int first = i + 2;
    // Both ends must be joined by colons: 38:2::1:2:3 has r at i + 3, while in 38:2:1:2:3 it is at
    // i + 2. In 38:2:1:2:3;4 the last number follows a semicolon and is an attribute of its own.
    if (i + 5 < ParamCount && SubParam[i + 2] && SubParam[i + 5]) ++first;
    i = first + 2;
    if (first + 2 >= ParamCount) return;
    // A component not given is -1 and becomes 0; one above 255 becomes 255.
    const uint32_t r = uint32_t(Max(0, Min(Params[first], 255)));
    const uint32_t g = uint32_t(Max(0, Min(Params[first + 1], 255)));
    const uint32_t b = uint32_t(Max(0, Min(Params[first + 2], 255)));
    target = NearestIndex(r << 16 | g << 8 | b, fore);
  } else {
    ++i;
  }
}

void TConsoleDecoder::Sgr() {
  TScreenState& s = ScreenState;
  // "CSI m" alone means a full reset, the same as "CSI 0 m".
  if (ParamCount == 0) {
    Params[0] = 0;
    ParamCount = 1;
  }
  for (int i = 0; i < ParamCount; ++i) {
    // An empty parameter counts as 0 here, so "CSI 1;m" sets bold and then resets everything.
    const int32_t v = Params[i] < 0 ? 0 : Params[i];
    switch (v) {
      case 0:
        s.Dim = false;
        s.Reverse = false;
        s.FontStyle = 0;
        s.ForeColour = s.DefaultForeColour;
        s.BackColour = s.DefaultBackColour;
        break;
      case 1: s.FontStyle |= StyleBold; break;
      case 2: s.Dim = true; break;
      case 3: s.FontStyle |= StyleItalic; break;
      case 4:
      case 21: s.FontStyle |= StyleUnderline; break;
      case 7: s.Reverse = true; break;
      case 9: s.FontStyle |= StyleStrikeOut; break;
      case 22:
        // Bold and dim have separate codes to turn them on but share this one to turn them off.
        s.FontStyle &= uint8_t(~StyleBold);
        s.Dim = false;
        break;
      case 23: s.FontStyle &= uint8_t(~StyleItalic); break;
      case 24: s.FontStyle &= uint8_t(~StyleUnderline); break;
      case 27: s.Reverse = false; break;
      case 29: s.FontStyle &= uint8_t(~StyleStrikeOut); break;
      case 38: ExtendedColour(i, true); break;
      case 39: s.ForeColour = s.DefaultForeColour; break;
      case 48: ExtendedColour(i, false); break;
      case 49: s.BackColour = s.DefaultBackColour; break;
      default:
        if (v >= 30 && v <= 37)
          s.ForeColour = v - 30;
        else if (v >= 40 && v <= 47)
          s.BackColour = v - 40;
        else if (v >= 90 && v <= 97)
          s.ForeColour = v - 90;  // the bright colours are the normal half's
        else if (v >= 100 && v <= 107)
          s.BackColour = v - 100;
        break;  // blink, conceal, fonts ...: consumed
    }
    // Sub-parameters of one attribute (4:3 and the like) belong to it.
    while (i + 1 < ParamCount && SubParam[i + 1] && v != 38 && v != 48) ++i;
  }
}

void TConsoleDecoder::SaveCursor() {
  const TScreenState& s = ScreenState;
  // Each page has its own slot, so a save on the alternate page leaves the main page's saved
  // cursor untouched.
  TSaved& t = Saved[OnAlternate ? 1 : 0];
  t.Valid = true;
  t.Col = s.CursorCol;
  t.Row = s.CursorRow;
  t.ForeColour = s.ForeColour;
  t.BackColour = s.BackColour;
  t.FontStyle = s.FontStyle;
  t.Dim = s.Dim;
  t.Reverse = s.Reverse;
  t.Origin = Origin;
  t.Wrap = Wrap;
  std::memcpy(t.Charset, Charset, sizeof Charset);
  t.ShiftedSet = ShiftedSet;
}

void TConsoleDecoder::RestoreCursor() {
  TScreenState& s = ScreenState;
  // Works on a copy: the defaults filled in below do not mark the slot as saved, and a saved
  // cursor can be restored again and again.
  TSaved t = Saved[OnAlternate ? 1 : 0];
  if (!t.Valid) {  // nothing saved: home with the default attributes
    t = TSaved{};
    t.ForeColour = s.DefaultForeColour;
    t.BackColour = s.DefaultBackColour;
  }
  MoveCursor(Min(t.Col, ScreenCols), t.Row);
  // Set after MoveCursor, which was given a column within the row; the raw value may be ScreenCols
  // + 1.
  s.CursorCol = t.Col;  // a pending wrap comes back too
  s.ForeColour = t.ForeColour;
  s.BackColour = t.BackColour;
  s.FontStyle = t.FontStyle;
  s.Dim = t.Dim;
  s.Reverse = t.Reverse;
  Origin = t.Origin;
  Wrap = t.Wrap;
  std::memcpy(Charset, t.Charset, sizeof Charset);
  ShiftedSet = t.ShiftedSet;
}

// Puts modes, margins, attributes and character sets back but keeps the text, the page shown, the
// tab stops and the mouse and paste modes. Reset calls it and handles those as well.
void TConsoleDecoder::SoftReset() {
  TScreenState& s = ScreenState;
  s.CursorVisible = true;
  s.InsertMode = false;
  s.ScrollTop = 1;
  s.ScrollBottom = ScreenRows;
  s.Dim = false;
  s.Reverse = false;
  s.FontStyle = 0;
  s.ForeColour = s.DefaultForeColour;
  s.BackColour = s.DefaultBackColour;
  Origin = false;
  Wrap = true;
  CursorKeysApp = false;
  KeypadApp = false;
  for (uint8_t& c : Charset) c = 'B';
  ShiftedSet = 0;
  // Both slots are emptied, so a restore that follows goes home with default attributes.
  Saved[0] = Saved[1] = TSaved{};
}

void TConsoleDecoder::Reset() {
  // Comes first: it brings the main page back and reconnects its history before Other, which holds
  // that page, is emptied.
  if (OnAlternate) SwitchScreen(false, false);
  Other = TScreenPage{};
  SoftReset();
  PasteBrackets = false;
  MouseMode = 0;
  for (int c = 0; c < ScreenCols; ++c) TabStop[c] = c > 0 && c % 8 == 0;
  Utf8Left = 0;
  LastChar = 0;
  State = TState::Ground;
  ClearCells(1, 1, ScreenCols, ScreenRows);
  MoveCursor(1, 1);
}

// Reads OSC and the other strings up to their end. Only OSC text is stored; controls other than
// CAN, SUB, ESC and the BEL that ends an OSC string count as part of the string.
void TConsoleDecoder::StringByte(uint8_t b) {
  if (State == TState::StringEscape) {
    // ESC \ ends the string; any other ESC sequence ends it and starts anew.
    if (b == '\\') {
      if (OscPending) OscDone();
      State = TState::Ground;
      return;
    }
    // The title is taken even without the backslash. The byte is then read as if its ESC had just
    // arrived, so "ESC [" here opens a CSI sequence.
    if (OscPending) OscDone();
    State = TState::Escape;
    ClearSequence();
    EscapeByte(b);
    return;
  }
  if (b == Esc) {
    // State is about to lose which kind of string this was; the flag keeps it for the byte after
    // ESC.
    OscPending = State == TState::Osc;
    State = TState::StringEscape;
    return;
  }
  if (State == TState::Osc && b == 0x07) {
    OscDone();
    State = TState::Ground;
    return;
  }
  // Unstored strings are counted as well, so one whose end never comes cannot swallow output for
  // ever. The limit also keeps Text within the space reserved by the constructor.
  if (++StringLength > MaxString) {  // too long: ends as consumed, what follows shows
    State = TState::Ground;
    Text.clear();
    Ground(b);
    return;
  }
  if (State == TState::Osc) Text.push_back(char(b));
}

// Ends an OSC string from either terminator. Other numbers are dropped without effect, and "0;"
// with nothing after it sets an empty title.
void TConsoleDecoder::OscDone() {
  OscPending = false;
  // "0;title" and "2;title" name the window.
  if (Text.size() >= 2 && (Text[0] == '0' || Text[0] == '2') && Text[1] == ';')
    WindowTitle = Text.substr(2);
  Text.clear();
}
