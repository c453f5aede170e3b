#include "input/key_events.h"

#include <QGuiApplication>
#include <QKeyEvent>

#include "common/copy_mode_state.h"
#include "common/ring_state.h"
#include "decoders/console_decoder.h"

namespace {

// The release hotkeys: their press produces no character.
bool IsHotkey(int key, TShiftState shift) {
  if (shift == ssAlt) {
    switch (key) {
      case VK::Digit0 + 1:
      case VK::Digit0 + 2:
      case VK::Digit0 + 3:
      case VK::Digit0 + 4:
      case 'A':
      case 'B':
      case 'C':
      case 'D':
      case 'L':
      case 'M':
      case 'P':
      case 'R':
      case 'U':
      case 'Z':
      case VK::Comma:
      case VK::Period: return true;
      default: return false;
    }
  }
  if (shift == ssCtrl)
    return key == VK::Space || key == VK::Digit0 + 1 || key == VK::Digit0 + 2 ||
           key == VK::Digit0 + 8;
  return false;
}

// Whether native scan codes are XKB keycodes: on X11 and Wayland. Other
// platforms (and synthesised events, whose code is 0) fall back to Qt's key.
bool ScanCodesAreXkb() {
  static const bool xkb = [] {
    const QString p = QGuiApplication::platformName();
    return p == QLatin1String("xcb") || p.startsWith(QLatin1String("wayland"));
  }();
  return xkb;
}

int KeyOf(const QKeyEvent& event) {
  return VirtualKeyCode(event.key(), event.modifiers() & Qt::KeypadModifier,
                        ScanCodesAreXkb() ? event.nativeScanCode() : 0);
}

// Console mode's application keypad (ESC =): the keypad's keys other than
// the digits as a VT220 sends them; null for any other key.
const char* AppKeypadSequence(const QKeyEvent& event) {
  if (!RxRing.Console || !RxRing.Console->AppKeypad() || event.modifiers() != Qt::KeypadModifier)
    return nullptr;
  switch (event.key()) {
    case Qt::Key_Enter: return "\x1bOM";
    case Qt::Key_Asterisk: return "\x1bOj";
    case Qt::Key_Plus: return "\x1bOk";
    case Qt::Key_Comma: return "\x1bOl";
    case Qt::Key_Minus: return "\x1bOm";
    case Qt::Key_Period: return "\x1bOn";
    case Qt::Key_Slash: return "\x1bOo";
    default: return nullptr;
  }
}

}  // namespace

std::string KeyPressCharacters(int key, TShiftState shift, const QString& text) {
  if (IsHotkey(key, shift)) return {};
  const bool ctrlOnly = (shift & ssCtrl) && !(shift & ssAlt);
  if (ctrlOnly && key >= 'A' && key <= 'Z') return std::string(1, char(key - 'A' + 1));
  std::string bytes;
  if (text.isEmpty()) {
    // Some platforms give these keys no text.
    if (key == VK::Enter)
      bytes = "\r";
    else if (key == 8)
      bytes = "\b";
    else if (key == VK::Escape)
      bytes = "\x1b";
    return bytes;
  }
  for (QChar c : text)
    if (c.unicode() <= 0xFF) bytes += char(c.unicode());
  return bytes;
}

bool KeyDownFromEvent(const QKeyEvent& event) {
  const int key0 = KeyOf(event);
  int key = key0;
  FormKeyDown(key, ShiftStateOf(event.modifiers()));
  return !CopyMode.On && key == 0 && key0 != 0;  // in copy mode the view has the keys
}

bool KeyPressFromEvent(const QKeyEvent& event, const std::string& enter) {
  if (CopyMode.On) return false;
  if (const char* sequence = AppKeypadSequence(event)) {
    FormKeySequence(sequence);
    return true;
  }
  const int key = KeyOf(event);
  std::string bytes = KeyPressCharacters(key, ShiftStateOf(event.modifiers()), event.text());
  // Console mode speaks UTF-8: characters beyond ASCII go as their UTF-8 bytes.
  if (RxRing.Console && !bytes.empty()) {
    bool ascii = true;
    for (QChar c : event.text()) ascii = ascii && c.unicode() < 0x80;
    if (!ascii) bytes = event.text().toStdString();
  }
  if (key == VK::Enter && bytes == "\r") bytes = enter;  // Ctrl+M stays CR
  for (char c : bytes) FormKeyPress(uint8_t(c));
  return true;
}

TKeyAction KeyUpFromEvent(const QKeyEvent& event) {
  // A held key repeats its press; it is released once, at the end.
  if (event.isAutoRepeat()) return TKeyAction::None;
  return FormKeyUp(KeyOf(event), ShiftStateOf(event.modifiers()));
}
