/*
 * Translates Qt keys and modifiers into virtual key codes and shift-state bits, trying the key's
 * physical position before its Qt value and giving 0 for a key it does not know.
 */
#include "input/key_codes.h"

int DigitRowDigit(uint32_t xkbKeycode) {
  if (xkbKeycode >= 10 && xkbKeycode <= 18) return int(xkbKeycode) - 9;
  if (xkbKeycode == 19) return 0;
  return -1;
}

int VirtualKeyCode(int qtKey, bool keypad, uint32_t xkbKeycode) {
  // The digit row goes by position, so a key that types another symbol under Shift or another
  // layout still counts as its digit: keycode 11 gives Digit0 + 2 even when Qt reports Key_At.
  // Keypad keys skip this and are told apart below.
  if (!keypad) {
    const int digit = DigitRowDigit(xkbKeycode);
    if (digit >= 0) return VK::Digit0 + digit;
  }
  if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
    return (keypad ? VK::Numpad0 : VK::Digit0) + (qtKey - Qt::Key_0);
  // Qt numbers letters and function keys consecutively, so the offset from the first is enough:
  // Key_C gives LetterA + 2.
  if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return VK::LetterA + (qtKey - Qt::Key_A);
  if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return VK::F1 + (qtKey - Qt::Key_F1);
  switch (qtKey) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return VK::Tab;  // Shift+Tab arrives as Backtab
    case Qt::Key_Return:
    case Qt::Key_Enter: return VK::Enter;
    case Qt::Key_Escape: return VK::Escape;
    case Qt::Key_Space: return VK::Space;
    case Qt::Key_PageUp: return VK::PageUp;
    case Qt::Key_PageDown: return VK::PageDown;
    case Qt::Key_End: return VK::End;
    case Qt::Key_Home: return VK::Home;
    case Qt::Key_Left: return VK::Left;
    case Qt::Key_Up: return VK::Up;
    case Qt::Key_Right: return VK::Right;
    case Qt::Key_Down: return VK::Down;
    case Qt::Key_Insert: return VK::Insert;
    case Qt::Key_Delete: return VK::Delete;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Comma: return VK::Comma;
    case Qt::Key_Period: return VK::Period;
    default: return 0;
  }
}

TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers) {
  TShiftState s = 0;
  if (modifiers & Qt::ShiftModifier) s |= ssShift;
  if (modifiers & Qt::AltModifier) s |= ssAlt;
  if (modifiers & Qt::ControlModifier) s |= ssCtrl;
  return s;
}
