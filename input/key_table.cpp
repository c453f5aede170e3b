/*
 * Holds the rows that describe keys and mouse actions, and turns their texts into translated words
 * for display, chords of key codes, and shortcuts for menu captions. The rows stay in English and
 * are translated only when shown, so the parser reads the same text whatever the user's language.
 * Display and parsing share the key names, the modifier names and the ellipsis, which makes a
 * spelling in a row part of a small grammar. The table is built on first use and not changed
 * afterwards, so the functions can be called in any order.
 */
#include "input/key_table.h"

#include <algorithm>
#include <string_view>

#include "common/translation.h"

namespace {

using P = TKeyPlace;

// Key names as the rows write them.
const struct {
  // Serves both as the source text for translation and as the spelling ChordOf matches, letter
  // case included. A name changed here must change in the rows too, or ChordOf no longer reads
  // them.
  const char* Name;
  int Key;
} KeyNames[] = {
    {QT_TRANSLATE_NOOP("KeyNames", "Tab"), VK::Tab},
    {QT_TRANSLATE_NOOP("KeyNames", "Enter"), VK::Enter},
    {QT_TRANSLATE_NOOP("KeyNames", "Escape"), VK::Escape},
    {QT_TRANSLATE_NOOP("KeyNames", "Space"), VK::Space},
    {QT_TRANSLATE_NOOP("KeyNames", "Page Up"), VK::PageUp},
    {QT_TRANSLATE_NOOP("KeyNames", "Page Down"), VK::PageDown},
    {QT_TRANSLATE_NOOP("KeyNames", "End"), VK::End},
    {QT_TRANSLATE_NOOP("KeyNames", "Home"), VK::Home},
    {QT_TRANSLATE_NOOP("KeyNames", "Left"), VK::Left},
    {QT_TRANSLATE_NOOP("KeyNames", "Up"), VK::Up},
    {QT_TRANSLATE_NOOP("KeyNames", "Right"), VK::Right},
    {QT_TRANSLATE_NOOP("KeyNames", "Down"), VK::Down},
    {QT_TRANSLATE_NOOP("KeyNames", "Insert"), VK::Insert},
    {QT_TRANSLATE_NOOP("KeyNames", "Delete"), VK::Delete},
    {QT_TRANSLATE_NOOP("KeyNames", "Backspace"), 8},
    {QT_TRANSLATE_NOOP("KeyNames", "comma"), VK::Comma},
    {QT_TRANSLATE_NOOP("KeyNames", "period"), VK::Period},
};

// The spaces belong to the separator, so cutting it out leaves both range ends without blanks that
// would spoil the name match.
constexpr std::string_view Ellipsis = " \u2026 ";

// The modifier names are constants because ChordOf compares row texts with them, while the marking
// makes the same words available to ShownChords for translation.
const char* const ShiftName = QT_TRANSLATE_NOOP("KeyNames", "Shift");
const char* const AltName = QT_TRANSLATE_NOOP("KeyNames", "Alt");
const char* const CtrlName = QT_TRANSLATE_NOOP("KeyNames", "Ctrl");

// A chord text with each key name and modifier in the user's language: the
// names lie between the separators "+", ", " and " … ".
std::string ShownChords(std::string_view keys) {
  // The separators are copied to the output unchanged; only the pieces between them are looked up
  // for translation. "Ctrl+Page Up" becomes "Ctrl", "+", "Page Up", so the space inside a key name
  // does not split it.
  constexpr std::string_view Separators[] = {"+", ", ", Ellipsis};
  std::string out;
  while (!keys.empty()) {
    size_t end = keys.size();
    std::string_view separator;
    for (const std::string_view s : Separators) {
      // The earliest separator wins, whatever its place in the list. One that is not found gives
      // npos, which is never below end, so the last piece runs to the end of the text with an
      // empty separator.
      const size_t at = keys.find(s);
      if (at < end) end = at, separator = s;
    }
    // The piece is a view into a longer text with no terminator of its own, hence the copy before
    // c_str(). The copy lives until the call has returned.
    out += TText::translate("KeyNames", std::string(keys.substr(0, end)).c_str());
    out += separator;
    keys.remove_prefix(std::min(keys.size(), end + separator.size()));
  }
  return out;
}

// Reads one chord by peeling modifiers off the front until a single key text is left. Modifiers
// are OR-ed together, so their order does not matter and a repeated one changes nothing. An
// unknown modifier, an unknown key or an empty text gives nullopt.
std::optional<TKeyChord> ChordOf(std::string_view text) {
  TKeyChord chord{0, 0};
  for (;;) {
    const size_t plus = text.find('+');
    // A plus at the very end is not taken as a separator, so "Ctrl+" stays whole and is then
    // refused as an unknown key.
    if (plus == std::string_view::npos || plus + 1 == text.size()) break;
    const std::string_view modifier = text.substr(0, plus);
    if (modifier == ShiftName)
      chord.Shift |= ssShift;
    else if (modifier == AltName)
      chord.Shift |= ssAlt;
    else if (modifier == CtrlName)
      chord.Shift |= ssCtrl;
    else
      return std::nullopt;
    text.remove_prefix(plus + 1);
  }
  // Capital letters and digits have their ASCII value as key code: "8" gives 56, which is
  // VK::Digit0 + 8. This test comes before the function keys, so a lone "F" is the letter.
  if (text.size() == 1 &&
      ((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= '0' && text[0] <= '9'))) {
    chord.Key = text[0];
    return chord;
  }
  // The text after F must be a number from 1 to 12: "F12" gives n = 12 and key 112 + 11 = 123. Any
  // longer text starting with F is settled here, so a key name beginning with F added to KeyNames
  // would not be reached.
  if (text.size() >= 2 && text[0] == 'F') {
    int n = 0;
    for (const char c : text.substr(1)) {
      if (c < '0' || c > '9') return std::nullopt;
      n = n * 10 + (c - '0');
    }
    if (n < 1 || n > 12) return std::nullopt;
    chord.Key = VK::F1 + n - 1;
    return chord;
  }
  for (const auto& k : KeyNames)
    if (text == k.Name) {
      chord.Key = k.Key;
      return chord;
    }
  return std::nullopt;
}

}  // namespace

// The rows live in a function-local static, so the returned reference stays valid between calls.
// Keys is marked for translation as a whole only in Typed, CopyView and Mouse rows; Sent and
// Hotkey rows are translated piece by piece and must keep to the chord grammar. Unused Menu slots
// are null, which MenuHotkey relies on.
const std::vector<TKeyRow>& KeyTable() {
  static const std::vector<TKeyRow> rows = {
      {P::Typed,
       QT_TRANSLATE_NOOP("KeyTable", "letters, digits, punctuation"),
       QT_TRANSLATE_NOOP("KeyTable", "the character, one byte (Latin-1)"),
       {}},
      {P::Typed,
       QT_TRANSLATE_NOOP("KeyTable", "Enter, Backspace, Escape"),
       QT_TRANSLATE_NOOP("KeyTable", "CR (0x0D), BS (0x08), ESC (0x1B)"),
       {}},
      {P::Typed,
       QT_TRANSLATE_NOOP("KeyTable", "Ctrl+A \u2026 Ctrl+Z"),
       QT_TRANSLATE_NOOP("KeyTable", "the control characters 0x01 \u2026 0x1A"),
       {}},
      {P::Sent, "Ctrl+0", QT_TRANSLATE_NOOP("KeyTable", "NUL (0x00)"), {}},
      {P::Sent, "Alt+Enter", QT_TRANSLATE_NOOP("KeyTable", "CR LF"), {}},
      {P::Sent, "Ctrl+Enter", QT_TRANSLATE_NOOP("KeyTable", "LF"), {}},
      {P::Sent, "Tab", QT_TRANSLATE_NOOP("KeyTable", "TAB (0x09)"), {}},
      {P::Sent, "Delete", QT_TRANSLATE_NOOP("KeyTable", "DEL (0x7F)"), {}},
      {P::Sent,
       "Up, Down, Right, Left",
       QT_TRANSLATE_NOOP("KeyTable", "ESC[A, ESC[B, ESC[C, ESC[D, with any modifier"),
       {}},
      {P::Sent,
       "Home, End, Insert, Page Up, Page Down",
       QT_TRANSLATE_NOOP("KeyTable", "ESC[1~, ESC[4~, ESC[2~, ESC[5~, ESC[6~"),
       {}},
      {P::Sent,
       "F1 \u2026 F12",
       QT_TRANSLATE_NOOP("KeyTable", "ESC[11~ \u2026 ESC[24~, sent on release"),
       {}},
      {P::Sent,
       "Shift+F3 \u2026 Shift+F10",
       QT_TRANSLATE_NOOP("KeyTable", "ESC[25~ \u2026 ESC[34~, sent on release"),
       {}},
      {P::Hotkey,
       "Ctrl+Space",
       QT_TRANSLATE_NOOP("KeyTable",
                         "connect (again to the last port at the last rate) or disconnect"),
       {"CONNECT", "DISCONNECT"}},
      {P::Hotkey,
       "Alt+L",
       QT_TRANSLATE_NOOP("KeyTable", "pause logging, or resume it at the end of the last log file"),
       {"STOP logging"}},
      {P::Hotkey,
       "Alt+P",
       QT_TRANSLATE_NOOP("KeyTable", "paste the clipboard"),
       {"from clipboard"}},
      {P::Hotkey, "Alt+Z", QT_TRANSLATE_NOOP("KeyTable", "cancel the paste"), {"CANCEL paste"}},
      {P::Hotkey,
       "Alt+C",
       QT_TRANSLATE_NOOP("KeyTable", "clear the graphics layer"),
       {"graphics layer"}},
      {P::Hotkey, "Alt+D", QT_TRANSLATE_NOOP("KeyTable", "clear the text layer"), {"text layer"}},
      {P::Hotkey,
       "Alt+A",
       QT_TRANSLATE_NOOP("KeyTable", "empty the receive buffer"),
       {"ring buffer"}},
      {P::Hotkey, "Alt+R", QT_TRANSLATE_NOOP("KeyTable", "reset the terminal"), {"RESET terminal"}},
      {P::Hotkey, "Alt+1", QT_TRANSLATE_NOOP("KeyTable", "raise DTR (while connected)"), {}},
      {P::Hotkey, "Alt+2", QT_TRANSLATE_NOOP("KeyTable", "drop DTR (while connected)"), {}},
      {P::Hotkey, "Alt+3", QT_TRANSLATE_NOOP("KeyTable", "raise RTS (while connected)"), {}},
      {P::Hotkey, "Alt+4", QT_TRANSLATE_NOOP("KeyTable", "drop RTS (while connected)"), {}},
      {P::Hotkey, "Alt+B", QT_TRANSLATE_NOOP("KeyTable", "send a break (while connected)"), {}},
      {P::Hotkey, "Alt+U", QT_TRANSLATE_NOOP("KeyTable", "hide or show the text cursor"), {}},
      {P::Hotkey, "Alt+comma", QT_TRANSLATE_NOOP("KeyTable", "bell volume down"), {}},
      {P::Hotkey, "Alt+period", QT_TRANSLATE_NOOP("KeyTable", "bell volume up"), {}},
      {P::Hotkey,
       "Alt+M",
       QT_TRANSLATE_NOOP("KeyTable", "open the popup menu at the mouse pointer"),
       {}},
      {P::Hotkey,
       "Ctrl+8",
       QT_TRANSLATE_NOOP("KeyTable",
                         "information: screen font, cell size, connection and paste times"),
       {}},
      {P::Hotkey,
       "Ctrl+1",
       QT_TRANSLATE_NOOP("KeyTable", "switch double buffering of the screen"),
       {}},
      {P::Hotkey,
       "Ctrl+2",
       QT_TRANSLATE_NOOP("KeyTable", "switch the lamp test of the status line"),
       {}},
      {P::Hotkey,
       "Shift+F1",
       QT_TRANSLATE_NOOP("KeyTable", "this list of keys, the version and the files in use"),
       {"keys and about\u2026"}},
      {P::Hotkey,
       "Shift+F2",
       QT_TRANSLATE_NOOP("KeyTable",
                         "open the send line: a text (escapes \\r \\n \\t \\\\ \\xNN) or hex "
                         "bytes, sent with Enter"),
       {"send line\u2026"}},
      {P::Hotkey,
       "Shift+F12",
       QT_TRANSLATE_NOOP("KeyTable", "open the traffic monitor: every byte sent and received"),
       {"traffic monitor\u2026"}},
      {P::Hotkey,
       "Ctrl+F1 \u2026 Ctrl+F12",
       QT_TRANSLATE_NOOP("KeyTable", "send macro 1 \u2026 12"),
       {"macros\u2026"}},
      {P::Hotkey,
       "Shift+F11",
       QT_TRANSLATE_NOOP("KeyTable",
                         "the history view: the rows that scrolled away and the screen, with find"),
       {"history view\u2026"}},
      {P::Hotkey,
       "Ctrl+Shift+F6",
       QT_TRANSLATE_NOOP("KeyTable", "save the screen as a PNG picture"),
       {"save screen as PNG\u2026"}},
      {P::Hotkey,
       "Ctrl+Shift+F7",
       QT_TRANSLATE_NOOP("KeyTable", "copy the screen to the clipboard as a picture"),
       {"copy screen picture"}},
      {P::Hotkey,
       "Ctrl+Shift+F8",
       QT_TRANSLATE_NOOP("KeyTable",
                         "send a file: XMODEM, XMODEM-1K, YMODEM, ZMODEM, Kermit or raw"),
       {"send file\u2026"}},
      {P::Hotkey,
       "Ctrl+Shift+F9",
       QT_TRANSLATE_NOOP("KeyTable", "receive a file: XMODEM, XMODEM-1K, YMODEM, ZMODEM or Kermit"),
       {"receive file\u2026"}},
      {P::CopyView,
       QT_TRANSLATE_NOOP("KeyTable", "mouse, Ctrl+C"),
       QT_TRANSLATE_NOOP("KeyTable", "select text, copy it to the clipboard"),
       {}},
      {P::CopyView,
       QT_TRANSLATE_NOOP("KeyTable", "Enter, Escape"),
       QT_TRANSLATE_NOOP("KeyTable", "close the copy view"),
       {}},
      {P::Mouse,
       QT_TRANSLATE_NOOP("KeyTable", "right button"),
       QT_TRANSLATE_NOOP("KeyTable", "open the popup menu"),
       {}},
      {P::Mouse,
       QT_TRANSLATE_NOOP("KeyTable", "wheel up, down"),
       QT_TRANSLATE_NOOP("KeyTable", "ESC[A, ESC[B"),
       {}},
      {P::Mouse,
       QT_TRANSLATE_NOOP("KeyTable", "Shift+wheel up, down"),
       QT_TRANSLATE_NOOP("KeyTable", "ESC[D, ESC[C"),
       {}},
      {P::Mouse,
       QT_TRANSLATE_NOOP("KeyTable", "left button"),
       QT_TRANSLATE_NOOP("KeyTable",
                         "press and release reported to the device while it asks for them"),
       {}},
  };
  return rows;
}

// The place decides how Keys is translated. Texts such as "letters, digits, punctuation" contain a
// chord separator but are not chords, so those rows are looked up whole.
std::string ShownKeys(const TKeyRow& row) {
  if (row.Place == P::Sent || row.Place == P::Hotkey) return ShownChords(row.Keys);
  return TText::translate("KeyTable", row.Keys);
}

std::string ShownAction(const TKeyRow& row) { return TText::translate("KeyTable", row.Action); }

// Returns the English heading, only marked for translation; ShownPlaceTitle does the lookup.
const char* KeyPlaceTitle(TKeyPlace place) {
  switch (place) {
    case P::Typed: return QT_TRANSLATE_NOOP("KeyTable", "Typed keys, sent to the device");
    case P::Sent: return QT_TRANSLATE_NOOP("KeyTable", "Special keys, sent to the device");
    case P::Hotkey: return QT_TRANSLATE_NOOP("KeyTable", "Keys of the program");
    case P::CopyView: return QT_TRANSLATE_NOOP("KeyTable", "In the copy view (select/copy text)");
    case P::Mouse: return QT_TRANSLATE_NOOP("KeyTable", "Mouse, over the screen");
  }
  return "";
}

std::string ShownPlaceTitle(TKeyPlace place) {
  return TText::translate("KeyTable", KeyPlaceTitle(place));
}

// Splits the text at ", " and expands each item into one chord or a range. One unreadable item
// discards the whole result, so a caller never gets a partial list.
std::optional<std::vector<TKeyChord>> ChordsOf(const std::string& keys) {
  std::vector<TKeyChord> chords;
  std::string_view rest = keys;
  while (!rest.empty()) {
    const size_t comma = rest.find(", ");
    // Without a further comma the position is npos, and substr then takes the whole rest. The
    // range split below uses npos the same way for a single chord.
    std::string_view item = rest.substr(0, comma);
    rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 2);
    const size_t dots = item.find(Ellipsis);
    const std::optional<TKeyChord> first = ChordOf(item.substr(0, dots));
    if (!first) return std::nullopt;
    if (dots == std::string_view::npos) {
      chords.push_back(*first);
      continue;
    }
    const std::optional<TKeyChord> last = ChordOf(item.substr(dots + Ellipsis.size()));
    // Both ends must carry the same modifiers and the codes must rise, so a range from a key to
    // itself is refused as well.
    if (!last || last->Shift != first->Shift || last->Key <= first->Key) return std::nullopt;
    // The range runs over key codes, both ends included: "Shift+F3 … Shift+F10" gives codes 114 to
    // 121, eight chords with Shift. Codes between the ends are added without checking that they
    // have a name.
    for (int key = first->Key; key <= last->Key; ++key) chords.push_back({key, first->Shift});
  }
  // An empty text skips the loop and ends here, so a returned list holds at least one chord.
  if (chords.empty()) return std::nullopt;
  return chords;
}

// Finds the first row whose Menu holds exactly this entry, including any trailing "…", and returns
// its English Keys text untranslated. "CONNECT" and "DISCONNECT" share a row, so both give
// "Ctrl+Space". If two rows named the same entry, the earlier one would win.
std::string MenuHotkey(const std::string& entry) {
  for (const TKeyRow& row : KeyTable())
    for (const char* menu : row.Menu)
      if (menu && entry == menu) return row.Keys;
  return {};
}
