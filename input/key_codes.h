#pragma once
// Virtual key codes and the modifier set the keyboard handlers work with, and
// the translation from Qt's key values to them.
#include <Qt>
#include <cstdint>

namespace VK {
constexpr int Tab = 9;
constexpr int Enter = 13;
constexpr int Escape = 27;
constexpr int Space = 32;
constexpr int PageUp = 33;
constexpr int PageDown = 34;
constexpr int End = 35;
constexpr int Home = 36;
constexpr int Left = 37;
constexpr int Up = 38;
constexpr int Right = 39;
constexpr int Down = 40;
constexpr int Insert = 45;
constexpr int Delete = 46;
constexpr int Digit0 = 48;   // digits 48..57
constexpr int LetterA = 65;  // letters 65..90
constexpr int Numpad0 = 96;  // keypad digits 96..105
constexpr int F1 = 112;      // F1..F12 are 112..123
constexpr int F10 = 121;
constexpr int F12 = 123;
constexpr int Comma = 188;
constexpr int Period = 190;
}  // namespace VK

// The modifier set: a combination of these bits.
enum TShiftBit : uint8_t {
  ssShift = 1,
  ssAlt = 2,
  ssCtrl = 4,
};
using TShiftState = uint8_t;

// Virtual key code of a Qt key; 0 for keys the handlers never look at.
// Keypad digits (keypad set) get their own codes, as they do not count as
// the digit keys of the hotkeys. The digit row is known by its place when the
// key's XKB keycode is given (X11 and Wayland; 0 elsewhere): Qt names the key
// by the symbol it types, ")" for Shift+0 and "&" for the French "1", while
// the digit codes must come out the same with any layout and modifiers.
int VirtualKeyCode(int qtKey, bool keypad = false, uint32_t xkbKeycode = 0);

// The digit of a digit-row key from its XKB keycode (evdev code + 8: 10 is
// "1", 19 is "0"), or -1 for any other key.
int DigitRowDigit(uint32_t xkbKeycode);

// Shift, Alt and Ctrl out of Qt's modifiers (Meta and keypad ignored).
TShiftState ShiftStateOf(Qt::KeyboardModifiers modifiers);
