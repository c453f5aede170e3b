// The cursor's lower-case check asks the window system for Caps Lock and
// Shift only after an event that can have changed them, never on an idle tick.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <memory>

#include "common/clock.h"
#include "link/housekeeping.h"
#include "support/fixtures.h"
#include "support/window_test.h"
#include "ui/main_window.h"
#include "ui/ui_caps_lock.h"

namespace {

class KeyboardState : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    Form->show();
  }
  // Queries made by this many ticks.
  int QueriesIn(int ticks) {
    // The query counter keeps running across tests, so only the difference over these ticks is
    // meaningful.
    const int before = KeyboardStateQueries();
    for (int i = 0; i < ticks; ++i) {
      // Moves the test clock a full housekeeping interval before each tick and calls the timer's
      // handler directly, so no real timer has to fire.
      AdvanceClock(HousekeepingInterval);
      Form->Timer1Timer();
    }
    return KeyboardStateQueries() - before;
  }
};

TEST_F(KeyboardState, AskedOnceAfterEachEventThatCanChangeIt) {
  // Marks the state as doubtful by hand, so the count starts from a known point whatever happened
  // while the window was shown. The first tick asks once and settles it.
  KeyboardStateMayHaveChanged();
  EXPECT_EQ(QueriesIn(1), 1);
  EXPECT_EQ(QueriesIn(200), 0) << "idle ticks ask nothing";

  const struct {
    const char* What;
    void (*Event)(QWidget*);
  } events[] = {
      {"Shift pressed", [](QWidget* w) { QTest::keyPress(w, Qt::Key_Shift); }},
      {"Shift released",
       [](QWidget* w) { QTest::keyRelease(w, Qt::Key_Shift, Qt::ShiftModifier); }},
      {"Caps Lock", [](QWidget* w) { QTest::keyClick(w, Qt::Key_CapsLock); }},
      {"a click", [](QWidget* w) { QTest::mouseClick(w, Qt::LeftButton); }},
      {"the focus back",
       [](QWidget*) { emit qApp->applicationStateChanged(Qt::ApplicationActive); }},
  };
  for (const auto& e : events) {
    e.Event(Form.get());
    // Three ticks and one query: the first tick after the event asks and the other two are idle. A
    // click is a press and a release, but both come before the first tick and so cost one query
    // together.
    EXPECT_EQ(QueriesIn(3), 1) << e.What;
  }
}

// The rule asks again in two cases: the key itself is Shift, Caps Lock or one without a usable
// code, or the modifier bits sent with the key contradict what was kept. Ordinary typing therefore
// costs no query.
TEST(KeyboardStateRule, OnlyLockKeysOrDisagreeingModifiersAskAgain) {
  const struct {
    const char* What;
    int Key;
    // The modifiers as the key event reports them; the Known fields below are what was kept from
    // the last query.
    bool Shift, LockBit;
    // 0 is off, 1 is on and -1 means that nothing was kept. With -1 neither value of the Lock bit
    // can agree, so even a plain letter asks.
    int KnownCaps;
    bool KnownShift, Asks;
  } cases[] = {
      {"a letter, locks as kept", Qt::Key_A, false, false, 0, false, false},
      {"Shift+letter while Shift is kept held", Qt::Key_A, true, false, 0, true, false},
      {"a letter with Caps Lock kept on", Qt::Key_A, false, true, 1, false, false},
      {"Enter, locks as kept", Qt::Key_Return, false, false, 0, false, false},
      {"the Shift key", Qt::Key_Shift, false, false, 0, false, true},
      {"the Caps Lock key", Qt::Key_CapsLock, false, false, 0, false, true},
      {"a key without a code", Qt::Key_unknown, false, false, 0, false, true},
      {"no code at all", 0, false, false, 0, false, true},
      {"Shift held but kept released", Qt::Key_A, true, false, 0, false, true},
      {"Shift released but kept held", Qt::Key_A, false, false, 0, true, true},
      {"Lock bit set but Caps Lock kept off", Qt::Key_A, false, true, 0, false, true},
      {"Lock bit clear but Caps Lock kept on", Qt::Key_A, false, false, 1, false, true},
      {"nothing kept from the X server", Qt::Key_A, false, false, -1, false, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(KeyMayChangeLocks(c.Key, c.Shift, c.LockBit, c.KnownCaps, c.KnownShift), c.Asks)
        << c.What;
}

}  // namespace
