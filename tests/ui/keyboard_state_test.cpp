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
    const int before = KeyboardStateQueries();
    for (int i = 0; i < ticks; ++i) {
      AdvanceClock(HousekeepingInterval);
      Form->Timer1Timer();
    }
    return KeyboardStateQueries() - before;
  }
};

TEST_F(KeyboardState, AskedOnceAfterEachEventThatCanChangeIt) {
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
    EXPECT_EQ(QueriesIn(3), 1) << e.What;
  }
}

}  // namespace
