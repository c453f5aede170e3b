// Virtual key codes: the digit row by its place, whatever symbol the layout
// and the modifiers give the key.
#include "input/key_codes.h"

#include <gtest/gtest.h>

namespace {

TEST(VirtualKeyCode, DigitRowByPlaceOtherKeysBySymbol) {
  struct Case {
    const char* What;
    int QtKey;
    bool Keypad;
    uint32_t Xkb;  // XKB keycode, 0 when the platform gives none
    int Code;
  } cases[] = {
      {"0", Qt::Key_0, false, 19, 48},
      {"Shift+0 (US)", Qt::Key_ParenRight, false, 19, 48},
      {"Shift+1 (US)", Qt::Key_Exclam, false, 10, 49},
      {"Shift+8 (US)", Qt::Key_Asterisk, false, 17, 56},
      {"1 (French)", Qt::Key_Ampersand, false, 10, 49},
      {"2 (French)", Qt::Key_Eacute, false, 11, 50},
      {"8 (French)", Qt::Key_Underscore, false, 17, 56},
      {"0 (French)", Qt::Key_Agrave, false, 19, 48},
      {"no keycode: Qt's digit", Qt::Key_7, false, 0, 55},
      {"no keycode: a symbol is no digit", Qt::Key_ParenRight, false, 0, 0},
      {"keypad 0", Qt::Key_0, true, 90, 96},
      {"keypad 1 with the digit row's code", Qt::Key_1, true, 10, 97},
      {"minus, next to the row", Qt::Key_Minus, false, 20, 0},
      {"Escape, before it", Qt::Key_Escape, false, 9, 27},
      {"Q (French A place): letters by symbol", Qt::Key_A, false, 24, 65},
      {"comma", Qt::Key_Comma, false, 59, 188},
  };
  for (const Case& c : cases) EXPECT_EQ(VirtualKeyCode(c.QtKey, c.Keypad, c.Xkb), c.Code) << c.What;
}

}  // namespace
