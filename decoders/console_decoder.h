#pragma once
// Console mode: the escape sequences, modes and UTF-8 text that programs
// written for a VT220 / xterm-class terminal (a board's Linux console, curses
// programs) send. A table-driven parser (ground, escape, CSI, control
// strings) calls the actions on the screen; what it does not act on is
// consumed, never shown. Replies (device attributes, status reports) go to
// PendingReply like the other decoders' answers.
#include <cstdint>
#include <string>

#include "terminal/screen_page.h"
#include "terminal/screen_state.h"

class TConsoleDecoder {
 public:
  TConsoleDecoder();

  // One received byte.
  void Feed(uint8_t b);
  // Received bytes, up to and including one that leaves a reply in
  // PendingReply; returns how many were taken.
  int32_t Feed(const uint8_t* bytes, int32_t count);
  // Full reset (ESC c): modes, attributes, tab stops, character sets, the
  // main page; the screen cleared and the cursor at home.
  void Reset();
  // Shows the main page again if the alternate one is shown (console mode
  // being switched off).
  void LeaveAlternateScreen() { SwitchScreen(false, false); }

  // The modes the keys, the paste and the mouse read.
  bool AppCursorKeys() const { return CursorKeysApp; }
  bool AppKeypad() const { return KeypadApp; }
  bool BracketedPaste() const { return PasteBrackets; }
  bool AlternateScreen() const { return OnAlternate; }
  bool AutoWrap() const { return Wrap; }
  bool OriginMode() const { return Origin; }
  // Whether no sequence is being collected (a control byte fed now acts).
  bool InGround() const { return State == TState::Ground; }
  // Whether byte b, fed now, starts a character or a tab on the screen
  // (where a line's time stamp goes before it).
  bool StartsText(uint8_t b) const {
    return State == TState::Ground && Utf8Left == 0 && (b == 0x09 || (b >= 0x20 && b != 0x7F));
  }
  // The last window title an OSC 0 or 2 string gave (UTF-8).
  const std::string& Title() const { return WindowTitle; }

  // Longest control string (OSC, DCS, APC, PM, SOS) kept; a longer one ends
  // as consumed when it reaches this.
  static constexpr int32_t MaxString = 4096;

 private:
  enum class TState : uint8_t {
    Ground,
    Escape,
    EscapeIntermediate,
    Csi,
    CsiIgnore,
    Osc,
    String,        // DCS, APC, PM, SOS: consumed up to ST
    StringEscape,  // ESC inside a control string: ST or a new sequence
  };
  static constexpr int MaxParams = 16;

  void Ground(uint8_t b);
  void Control(uint8_t b);
  void Utf8(uint8_t b);
  void Print(char32_t cp);
  // A run of narrow characters, ASCII and whole UTF-8 forms, from p along the
  // cursor's row, as Print would one by one; the bytes taken (0: Print first).
  int32_t TextRun(const uint8_t* p, int32_t count);
  void EscapeByte(uint8_t b);
  void EscDispatch(uint8_t final);
  void CsiByte(uint8_t b);
  void CsiDispatch(uint8_t final);
  void StringByte(uint8_t b);
  void OscDone();
  void ClearSequence();

  // Actions.
  void LineFeed();
  void Index();
  void ReverseIndex();
  void Tab(int32_t n);
  void BackTab(int32_t n);
  void CursorTo(int32_t col, int32_t row);  // row within the region in origin mode
  void SetPrivateMode(int32_t mode, bool set);
  void SetMode(int32_t mode, bool set);
  void Sgr();
  void ExtendedColour(int& i, bool fore);
  void SaveCursor();
  void RestoreCursor();
  void SwitchScreen(bool alternate, bool clear);
  void SoftReset();
  void ScrollUp(int32_t n);
  void ScrollDown(int32_t n);
  void RepeatLast(int32_t n);
  int32_t Param(int i, int32_t def) const;  // 0 and missing give def

  TState State = TState::Ground;
  // The sequence being parsed.
  int32_t Params[MaxParams];  // numbers of the CSI sequence, -1 when empty
  bool SubParam[MaxParams];   // the number came after a ":"
  int ParamCount = 0;         // numbers seen
  uint8_t Prefix = 0;         // "?", ">", "=" or "<" before the numbers, 0 for none
  uint8_t Intermediate = 0;   // the (last) intermediate byte, 0 for none
  std::string Text;           // an OSC string so far (at most MaxString bytes)
  int32_t StringLength = 0;   // bytes of the control string so far

  // UTF-8.
  char32_t Utf8Code = 0;  // bits gathered so far
  int Utf8Left = 0;       // continuation bytes still wanted
  char32_t Utf8Min = 0;   // the least code point of the form (overlong below)
  char32_t LastChar = 0;  // the last character printed (REP), 0 for none

  // Modes.
  bool CursorKeysApp = false;                 // ?1: arrows send ESC O A ...
  bool KeypadApp = false;                     // ESC =
  bool PasteBrackets = false;                 // ?2004
  bool OnAlternate = false;                   // the alternate screen is shown
  bool Wrap = true;                           // ?7
  bool Origin = false;                        // ?6
  bool TabStop[ScreenCols];                   // by column - 1
  uint8_t Charset[4] = {'B', 'B', 'B', 'B'};  // G0..G3: "0" DEC special graphics, else ASCII
  int ShiftedSet = 0;                         // the set in use: 0 after SI, 1 after SO

  // Saved by DECSC (and ?1048, ?1049), one record per page.
  struct TSaved {
    bool Valid = false;
    int32_t Col = 1, Row = 1;
    int32_t ForeColour = 7, BackColour = 0;
    uint8_t FontStyle = 0;
    bool Dim = false, Reverse = false, Origin = false, Wrap = true;
    uint8_t Charset[4] = {'B', 'B', 'B', 'B'};
    int ShiftedSet = 0;
  };
  TSaved Saved[2];  // main page, alternate page
  // The width and glyph numbers of recent characters, by a hash of the code point.
  struct TGlyphEntry {
    char32_t Cp = 0;
    int8_t Width = -1;       // -1: empty
    uint16_t Glyph[2] = {};  // the whole or left half, the right half
  };
  static constexpr int GlyphCacheSize = 512;
  TGlyphEntry Glyphs[GlyphCacheSize];
  const TGlyphEntry& GlyphOf(char32_t cp);
  TScreenPage Other;  // the page not shown
  TScreenPage Shown;  // the page shown, on its way to Other
  class TScrollHistory* MainHistory =
      nullptr;              // the screen's history while the alternate page shows
  bool OscPending = false;  // an ESC inside an OSC string: it ends there
  std::string WindowTitle;  // from OSC 0 and 2
};
