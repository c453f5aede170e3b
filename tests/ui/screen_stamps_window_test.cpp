// The "time stamps on screen" entry of the OPTIONS submenu: off by default,
// acting at once on received lines, kept in the options file; --time-stamps
// counts for its run only.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdio>
#include <regex>

#include "app/command_line.h"
#include "app/options_file.h"
#include "app/settings_file.h"
#include "common/ring_state.h"
#include "link/rx_ring.h"
#include "support/fixtures.h"
#include "support/window_test.h"
#include "terminal/screen.h"
#include "ui/main_window.h"

namespace {

class ScreenStampsEntry : public OpenedWindowTest {
 protected:
  static void Receive(std::string_view bytes) {
    RingStore(reinterpret_cast<const uint8_t*>(bytes.data()), int32_t(bytes.size()));
    while (ProcessRingStep() > 0) {
    }
  }
  // Found by caption through the submenus, where a user would look.
  QAction* Entry() const {
    for (QAction* a : Form->MenuOptions->findChildren<QAction*>())
      if (a->text() == "time stamps on screen") return a;
    return nullptr;
  }
  static bool Stamped(int row, const std::string& text) {
    return std::regex_match(ScreenLine(row),
                            std::regex("\\d\\d:\\d\\d:\\d\\d\\.\\d\\d\\d " + text));
  }
};

TEST_F(ScreenStampsEntry, OffByDefaultActsAtOnceAndIsKept) {
  Open();
  QAction* entry = Entry();
  ASSERT_NE(entry, nullptr);
  EXPECT_TRUE(entry->isCheckable());
  EXPECT_FALSE(entry->isChecked());
  EXPECT_EQ(RxRing.Stamps, nullptr) << "off: the receive path's fast lanes";
  Receive("plain\r\n");
  EXPECT_EQ(ScreenLine(1), "plain");

  entry->trigger();
  EXPECT_NE(RxRing.Stamps, nullptr);
  Receive("stamped\r\n");
  EXPECT_TRUE(Stamped(2, "stamped")) << ScreenLine(2);
  const std::string path = Form->Options.Path();
  Form.reset();
  EXPECT_EQ(RxRing.Stamps, nullptr) << "the window owns them";
  TOptionsFile stored;
  ASSERT_EQ(stored.Read(path), 0);
  EXPECT_TRUE(stored.Flag(ScreenStampsKey, false));

  // The next start (on a cleared screen) has them on; switched off, lines
  // come as they are.
  Open();
  ASSERT_TRUE(Entry()->isChecked());
  Receive("again\r\n");
  EXPECT_TRUE(Stamped(1, "again")) << ScreenLine(1);
  Entry()->trigger();
  EXPECT_EQ(RxRing.Stamps, nullptr);
  Receive("plain again\r\n");
  EXPECT_EQ(ScreenLine(2), "plain again");
}

TEST_F(ScreenStampsEntry, SwitchedOnMidLineStartsWithTheNextLine) {
  Open({{ScreenStampsKey, "1"}});  // --time-stamps: this run only
  ASSERT_TRUE(Entry()->isChecked());
  Entry()->trigger();
  Receive("prompt> ");
  Entry()->trigger();
  Receive("typed\r\nnext\r\n");
  EXPECT_EQ(ScreenLine(1), "prompt> typed");
  EXPECT_TRUE(Stamped(2, "next")) << ScreenLine(2);
}

}  // namespace
