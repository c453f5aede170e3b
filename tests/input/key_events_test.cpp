/*
 * Builds Qt key events and passes them through KeyDownFromEvent, KeyPressFromEvent and
 * KeyUpFromEvent in that order, then reads the result from the global screen state. No test here
 * opens a port, so what a key would send is echoed, and ScreenLine(1), the cursor and LastKeyCode
 * show it. Key-down returning true means the key is used up, and its character step must then be
 * skipped. The KeyPressCharacters table stands apart: it checks the choice of bytes without
 * touching any state.
 */
#include "input/key_events.h"

#include <gtest/gtest.h>

#include <QKeyEvent>

#include "app/copy_mode.h"
#include "link/status_line.h"
#include "support/fixtures.h"
#include "terminal/screen.h"

namespace {

// The handlers work on globals, so state is cleared on both sides of a test. CopyMode gets its own
// assignment because one test switches it on and leaves it on.
class KeyEvents : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAllState();
    CopyMode = TCopyMode{};
  }
  void TearDown() override { ResetAllState(); }

  // Press and release as the window's key preview hands them on; returns
  // the release's action.
  TKeyAction Hit(int qtKey, Qt::KeyboardModifiers mods, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, qtKey, mods, text);
    Press(press);
    QKeyEvent release(QEvent::KeyRelease, qtKey, mods, text);
    return KeyUpFromEvent(release);
  }
  // In copy mode both steps return false, so the expectation here would fail. Tests of that mode
  // call the handlers themselves.
  static void Press(const QKeyEvent& press) {
    if (!KeyDownFromEvent(press)) {
      EXPECT_TRUE(KeyPressFromEvent(press));
    }
  }
};

// Ctrl+C must give the same byte whatever text the platform supplies: none, "c" or U+0003 all end
// as 3, which is 'C' (0x43) less 0x40. Text beyond ASCII goes out as one byte when its code point
// fits, so U+00E9 becomes 0xE9 while U+20AC is dropped.
TEST(KeyPressCharacters, WhatTheCharacterEventReceives) {
  struct Case {
    int Key;
    TShiftState Shift;
    QString Text;
    std::string Bytes;
  } cases[] = {
      {'A', 0, "a", "a"},
      {'A', ssShift, "A", "A"},
      {'C', ssCtrl, QString(QChar(3)), "\x03"},
      {'C', ssCtrl, "", "\x03"},  // platforms without text for Ctrl+letter
      {'C', ssCtrl, "c", "\x03"},
      {'C', ssCtrl | ssShift, "C", "\x03"},
      {13, 0, "\r", "\r"},
      {13, 0, "", "\r"},
      {8, 0, "\b", "\b"},
      {8, 0, "", "\b"},
      {27, 0, "", "\x1b"},
      {'X', ssAlt, "x", "x"},  // not a hotkey: its character goes out
      {'U', ssAlt, "u", ""},   // hotkeys give no character
      {188, ssAlt, ",", ""},
      {'1', ssAlt, "1", ""},
      {'U', ssAlt | ssShift, "U", "U"},
      {32, ssCtrl, " ", ""},
      {'8', ssCtrl, "8", ""},
      {'3', ssCtrl, QString(QChar(0x1b)), "\x1b"},
      {0, 0, QString::fromUtf8("\xc3\xa9"), "\xe9"},
      {0, 0, QString::fromUtf8("\xe2\x82\xac"), ""},  // beyond one byte: dropped
      {0, 0, "ab", "ab"},
      {112, 0, "", ""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(KeyPressCharacters(c.Key, c.Shift, c.Text), c.Bytes)
        << c.Key << " " << int(c.Shift) << " " << c.Text.toStdString();
}

TEST_F(KeyEvents, SwallowedKeysGiveNoSecondCharacter) {
  Hit(Qt::Key_Tab, Qt::NoModifier, "\t");
  EXPECT_EQ(ScreenState.CursorCol, 9);  // one tab, not two
  Hit(Qt::Key_Up, Qt::NoModifier, "");
  Hit(Qt::Key_Delete, Qt::NoModifier, QString(QChar(0x7f)));
  Hit(Qt::Key_Return, Qt::AltModifier, "\r");
  // The tab fills columns 1 to 8, and the echo of Up begins with a blank of its own, which makes
  // nine spaces before esc.
  EXPECT_EQ(ScreenLine(1), "         esc\"[A\" ?");  // DEL shows as ? in the shadow grid
  EXPECT_EQ(ScreenState.CursorRow, 2);
  EXPECT_EQ(ScreenState.CursorCol, 1);
  EXPECT_EQ(ScreenState.LastKeyCode, 255);
}

TEST_F(KeyEvents, CharactersAndReleases) {
  Hit(Qt::Key_A, Qt::NoModifier, "a");
  Hit(Qt::Key_C, Qt::ControlModifier, QString(QChar(3)));
  Hit(Qt::Key_Space, Qt::ControlModifier, " ");
  Hit(Qt::Key_F5, Qt::ShiftModifier, "");
  // Ctrl+Space leaves no trace in the line, as it gives no character and only its release has an
  // effect. The 28 comes from Shift+F5; plain F5 would show 15.
  EXPECT_EQ(ScreenLine(1), "a<03> esc\"[28~\"");
  Hit(Qt::Key_U, Qt::AltModifier, "u");
  EXPECT_FALSE(ScreenState.CursorVisible);
  EXPECT_EQ(Hit(Qt::Key_M, Qt::AltModifier, "m"), TKeyAction::PopupMenuAtPointer);
  EXPECT_EQ(Hit(Qt::Key_Space, Qt::ControlModifier, " "), TKeyAction::Connect);
}

// Function keys send on release, so a held F5 must ignore the releases that auto-repeat makes and
// send once at the real one. Characters go out on the press, so each repeated press of X adds
// another x.
TEST_F(KeyEvents, AutoRepeatRepeatsThePressOnly) {
  for (int i = 0; i < 3; ++i) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier, "", i > 0);
    Press(press);
    QKeyEvent repeatRelease(QEvent::KeyRelease, Qt::Key_F5, Qt::NoModifier, "", true);
    EXPECT_EQ(KeyUpFromEvent(repeatRelease), TKeyAction::None);
  }
  EXPECT_EQ(ScreenLine(1), "");
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_F5, Qt::NoModifier, "");
  KeyUpFromEvent(release);
  EXPECT_EQ(ScreenLine(1), " esc\"[15~\"");

  QKeyEvent x(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, "x", true);
  Press(x);
  Press(x);
  EXPECT_EQ(ScreenLine(1), " esc\"[15~\" xx");
}

TEST_F(KeyEvents, CopyModeLeavesKeysToTheView) {
  CopyMode.On = true;
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
  EXPECT_FALSE(KeyDownFromEvent(press));
  EXPECT_FALSE(KeyPressFromEvent(press));
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, "\r");
  EXPECT_EQ(KeyUpFromEvent(release), TKeyAction::LeaveCopyMode);
  // The release only returns LeaveCopyMode and nothing here carries it out, so the mode is still
  // on. The keypad key needs a press of its own first, because a release without one does not
  // leave the mode.
  QKeyEvent keypadDown(QEvent::KeyPress, Qt::Key_Enter, Qt::KeypadModifier, "\r");
  EXPECT_FALSE(KeyDownFromEvent(keypadDown));
  QKeyEvent keypadEnter(QEvent::KeyRelease, Qt::Key_Enter, Qt::KeypadModifier, "\r");
  EXPECT_EQ(KeyUpFromEvent(keypadEnter), TKeyAction::LeaveCopyMode);
  EXPECT_EQ(ScreenState.CursorRow, 1);
  EXPECT_EQ(ScreenState.LastKeyCode, 0);
}

TEST_F(KeyEvents, KeypadDigitsAreNotTheHotkeyDigits) {
  // The keypad modifier turns this key into a keypad code (96 plus the digit, so 98) instead of
  // 50, the code of '2' that the lamp test hotkey listens for.
  Hit(Qt::Key_2, Qt::ControlModifier | Qt::KeypadModifier, "2");
  EXPECT_FALSE(LampTest);
  Hit(Qt::Key_2, Qt::ControlModifier, "2");
  EXPECT_TRUE(LampTest);
  LampTest = false;
}

}  // namespace

// What Enter sends is a choice (CR, LF or CR LF); Ctrl+M, Alt+Enter and
// Ctrl+Enter keep theirs. Offline, the echo shows where each leaves the cursor.
TEST_F(KeyEvents, EnterSendsTheChosenLineEnding) {
  // Each case starts after "ab", with the cursor at row 1, column 3. CR alone gives 1,1, LF alone
  // gives 2,3 and both give 2,1, so the position tells which bytes were sent.
  const struct {
    const char* What;
    std::string Enter;
    int Key;
    Qt::KeyboardModifiers Mods;
    QString Text;
    int Row, Col;
  } cases[] = {
      {"Enter, CR", "\r", Qt::Key_Return, Qt::NoModifier, "\r", 1, 1},
      {"Enter, LF", "\n", Qt::Key_Return, Qt::NoModifier, "\r", 2, 3},
      {"Enter, CR LF", "\r\n", Qt::Key_Return, Qt::NoModifier, "\r", 2, 1},
      {"keypad Enter, LF", "\n", Qt::Key_Enter, Qt::KeypadModifier, "\r", 2, 3},
      {"Ctrl+M stays CR", "\n", Qt::Key_M, Qt::ControlModifier, QString(QChar(13)), 1, 1},
      {"Alt+Enter stays CR LF", "\n", Qt::Key_Return, Qt::AltModifier, "\r", 2, 1},
      {"Ctrl+Enter stays LF", "\r\n", Qt::Key_Return, Qt::ControlModifier, "\r", 2, 3},
  };
  for (const auto& c : cases) {
    ResetAllState();
    Hit(Qt::Key_A, Qt::NoModifier, "a");
    Hit(Qt::Key_B, Qt::NoModifier, "b");
    QKeyEvent press(QEvent::KeyPress, c.Key, c.Mods, c.Text);
    // Alt+Enter and Ctrl+Enter are swallowed at key-down and never meet the chosen ending. Ctrl+M
    // does reach the character step with "\n" chosen, and must still come out as CR.
    if (!KeyDownFromEvent(press)) {
      EXPECT_TRUE(KeyPressFromEvent(press, c.Enter)) << c.What;
    }
    EXPECT_EQ(ScreenState.CursorRow, c.Row) << c.What;
    EXPECT_EQ(ScreenState.CursorCol, c.Col) << c.What;
  }
}
