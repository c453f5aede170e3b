#include "input/key_table.h"

#include <string_view>

namespace {

using P = TKeyPlace;

// Key names as the rows write them.
const struct {
  const char* Name;
  int Key;
} KeyNames[] = {
    {"Tab", VK::Tab},       {"Enter", VK::Enter},    {"Escape", VK::Escape},
    {"Space", VK::Space},   {"Page Up", VK::PageUp}, {"Page Down", VK::PageDown},
    {"End", VK::End},       {"Home", VK::Home},      {"Left", VK::Left},
    {"Up", VK::Up},         {"Right", VK::Right},    {"Down", VK::Down},
    {"Insert", VK::Insert}, {"Delete", VK::Delete},  {"Backspace", 8},
    {"comma", VK::Comma},   {"period", VK::Period},
};

constexpr std::string_view Ellipsis = " \u2026 ";

std::optional<TKeyChord> ChordOf(std::string_view text) {
  TKeyChord chord{0, 0};
  for (;;) {
    const size_t plus = text.find('+');
    if (plus == std::string_view::npos || plus + 1 == text.size()) break;
    const std::string_view modifier = text.substr(0, plus);
    if (modifier == "Shift")
      chord.Shift |= ssShift;
    else if (modifier == "Alt")
      chord.Shift |= ssAlt;
    else if (modifier == "Ctrl")
      chord.Shift |= ssCtrl;
    else
      return std::nullopt;
    text.remove_prefix(plus + 1);
  }
  if (text.size() == 1 &&
      ((text[0] >= 'A' && text[0] <= 'Z') || (text[0] >= '0' && text[0] <= '9'))) {
    chord.Key = text[0];
    return chord;
  }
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

const std::vector<TKeyRow>& KeyTable() {
  static const std::vector<TKeyRow> rows = {
      {P::Typed, "letters, digits, punctuation", "the character, one byte (Latin-1)", {}},
      {P::Typed, "Enter, Backspace, Escape", "CR (0x0D), BS (0x08), ESC (0x1B)", {}},
      {P::Typed, "Ctrl+A \u2026 Ctrl+Z", "the control characters 0x01 \u2026 0x1A", {}},
      {P::Sent, "Ctrl+0", "NUL (0x00)", {}},
      {P::Sent, "Alt+Enter", "CR LF", {}},
      {P::Sent, "Ctrl+Enter", "LF", {}},
      {P::Sent, "Tab", "TAB (0x09)", {}},
      {P::Sent, "Delete", "DEL (0x7F)", {}},
      {P::Sent, "Up, Down, Right, Left", "ESC[A, ESC[B, ESC[C, ESC[D, with any modifier", {}},
      {P::Sent,
       "Home, End, Insert, Page Up, Page Down",
       "ESC[1~, ESC[4~, ESC[2~, ESC[5~, ESC[6~",
       {}},
      {P::Sent, "F1 \u2026 F12", "ESC[11~ \u2026 ESC[24~, sent on release", {}},
      {P::Sent, "Shift+F3 \u2026 Shift+F10", "ESC[25~ \u2026 ESC[34~, sent on release", {}},
      {P::Hotkey,
       "Ctrl+Space",
       "connect (again to the last port at the last rate) or disconnect",
       {"CONNECT", "DISCONNECT"}},
      {P::Hotkey,
       "Alt+L",
       "pause logging, or resume it at the end of the last log file",
       {"STOP logging"}},
      {P::Hotkey, "Alt+P", "paste the clipboard", {"from clipboard"}},
      {P::Hotkey, "Alt+Z", "cancel the paste", {"CANCEL paste"}},
      {P::Hotkey, "Alt+C", "clear the graphics layer", {"graphics layer"}},
      {P::Hotkey, "Alt+D", "clear the text layer", {"text layer"}},
      {P::Hotkey, "Alt+A", "empty the receive buffer", {"ring buffer"}},
      {P::Hotkey, "Alt+R", "reset the terminal", {"RESET terminal"}},
      {P::Hotkey, "Alt+1", "raise DTR (while connected)", {}},
      {P::Hotkey, "Alt+2", "drop DTR (while connected)", {}},
      {P::Hotkey, "Alt+3", "raise RTS (while connected)", {}},
      {P::Hotkey, "Alt+4", "drop RTS (while connected)", {}},
      {P::Hotkey, "Alt+B", "send a break (while connected)", {}},
      {P::Hotkey, "Alt+U", "hide or show the text cursor", {}},
      {P::Hotkey, "Alt+comma", "bell volume down", {}},
      {P::Hotkey, "Alt+period", "bell volume up", {}},
      {P::Hotkey, "Alt+M", "open the popup menu at the mouse pointer", {}},
      {P::Hotkey, "Ctrl+8", "information: screen font, cell size, connection and paste times", {}},
      {P::Hotkey, "Ctrl+1", "switch double buffering of the screen", {}},
      {P::Hotkey, "Ctrl+2", "switch the lamp test of the status line", {}},
      {P::Hotkey,
       "Shift+F1",
       "this list of keys, the version and the files in use",
       {"keys and about\u2026"}},
      {P::Hotkey,
       "Shift+F2",
       "open the send line: a text (escapes \\r \\n \\t \\\\ \\xNN) or hex bytes, sent with Enter",
       {"send line\u2026"}},
      {P::Hotkey,
       "Shift+F12",
       "open the traffic monitor: every byte sent and received",
       {"traffic monitor\u2026"}},
      {P::Hotkey, "Ctrl+F1 \u2026 Ctrl+F12", "send macro 1 \u2026 12", {"macros\u2026"}},
      {P::Hotkey,
       "Shift+F11",
       "the history view: the rows that scrolled away and the screen, with find",
       {"history view\u2026"}},
      {P::Hotkey,
       "Ctrl+Shift+F6",
       "save the screen as a PNG picture",
       {"save screen as PNG\u2026"}},
      {P::Hotkey,
       "Ctrl+Shift+F7",
       "copy the screen to the clipboard as a picture",
       {"copy screen picture"}},
      {P::Hotkey,
       "Ctrl+Shift+F8",
       "send a file: XMODEM, XMODEM-1K, YMODEM, ZMODEM, Kermit or raw",
       {"send file\u2026"}},
      {P::Hotkey,
       "Ctrl+Shift+F9",
       "receive a file: XMODEM, XMODEM-1K, YMODEM, ZMODEM or Kermit",
       {"receive file\u2026"}},
      {P::CopyView, "mouse, Ctrl+C", "select text, copy it to the clipboard", {}},
      {P::CopyView, "Enter, Escape", "close the copy view", {}},
      {P::Mouse, "right button", "open the popup menu", {}},
      {P::Mouse, "wheel up, down", "ESC[A, ESC[B", {}},
      {P::Mouse, "Shift+wheel up, down", "ESC[D, ESC[C", {}},
      {P::Mouse,
       "left button",
       "press and release reported to the device while it asks for them",
       {}},
  };
  return rows;
}

const char* KeyPlaceTitle(TKeyPlace place) {
  switch (place) {
    case P::Typed: return "Typed keys, sent to the device";
    case P::Sent: return "Special keys, sent to the device";
    case P::Hotkey: return "Keys of the program";
    case P::CopyView: return "In the copy view (select/copy text)";
    case P::Mouse: return "Mouse, over the screen";
  }
  return "";
}

std::optional<std::vector<TKeyChord>> ChordsOf(const std::string& keys) {
  std::vector<TKeyChord> chords;
  std::string_view rest = keys;
  while (!rest.empty()) {
    const size_t comma = rest.find(", ");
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
    if (!last || last->Shift != first->Shift || last->Key <= first->Key) return std::nullopt;
    for (int key = first->Key; key <= last->Key; ++key) chords.push_back({key, first->Shift});
  }
  if (chords.empty()) return std::nullopt;
  return chords;
}

std::string MenuHotkey(const std::string& entry) {
  for (const TKeyRow& row : KeyTable())
    for (const char* menu : row.Menu)
      if (menu && entry == menu) return row.Keys;
  return {};
}
