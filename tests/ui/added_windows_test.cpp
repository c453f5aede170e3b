// The windows the program adds (traffic monitor, send line, history view,
// file transfer, script output): each opens inside the screen's work area,
// wherever the main window stands or they were last, and Escape closes each.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTest>
#include <cstdio>
#include <string>
#include <vector>

#include "app/options_file.h"
#include "app/settings_file.h"
#include "link/serial_port.h"
#include "support/window_test.h"
#include "ui/file_transfer_window.h"
#include "ui/history_window.h"
#include "ui/script_output_window.h"
#include "ui/send_line_window.h"
#include "ui/traffic_monitor_window.h"
#include "ui/ui_screen_place.h"

// Rectangles print as x,y wxh.
void PrintTo(const QRect& r, std::ostream* os) {
  *os << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
}

namespace {

struct PlaceCase {
  const char* Name;
  QRect Window;
  QRect Expected;
};

void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.Name; }

// The work area of a 1280 x 1024 screen with a 24-pixel panel on top.
const QRect Area(0, 24, 1280, 1000);

TEST(InsideArea, MovedInsideAndShrunkWhereLarger) {
  const std::vector<PlaceCase> cases = {
      {"inside stays", {100, 100, 760, 420}, {100, 100, 760, 420}},
      {"beside a centred window, 529 of 760 off", {1049, 284, 760, 420}, {520, 284, 760, 420}},
      {"below the bottom", {240, 1000, 640, 80}, {240, 944, 640, 80}},
      {"left of and above the area", {-300, -50, 760, 420}, {0, 24, 760, 420}},
      {"the far corner", {5000, 5000, 760, 420}, {520, 604, 760, 420}},
      {"larger than the area", {-10, 0, 1400, 1100}, {0, 24, 1280, 1000}},
      {"just fits", {0, 24, 1280, 1000}, {0, 24, 1280, 1000}},
  };
  for (const PlaceCase& c : cases)
    EXPECT_EQ(InsideArea(c.Window, Area), c.Expected) << ::testing::PrintToString(c);
  EXPECT_EQ(InsideArea({5, 5, 10, 10}, QRect()), QRect(5, 5, 10, 10)) << "no area: as it was";
  // Without shrinking, a larger window keeps its size at the top left corner.
  EXPECT_EQ(InsideArea({-10, 0, 1400, 1100}, Area, false), QRect(0, 24, 1400, 1100));
  EXPECT_EQ(InsideArea({1049, 284, 760, 420}, Area, false), QRect(520, 284, 760, 420));
}

class AddedWindows : public WindowTest {
 protected:
  // The options file outlives a window: each test starts without one.
  static void RemoveOptionsFile() {
    std::remove(OptionsPathFor(SettingsPathFor("Vantrel64")).c_str());
  }
  void SetUp() override {
    RemoveOptionsFile();
    WindowTest::SetUp();
    Form->show();
    QApplication::processEvents();
    WorkArea = Form->screen()->availableGeometry();
  }
  void TearDown() override {
    WindowTest::TearDown();
    RemoveOptionsFile();
  }
  // Keys as the window system delivers them, shortcuts included.
  static void KeyToWindow(QWidget* w, Qt::Key key) {
    QTest::keyClick(w->windowHandle(), key);
    QApplication::processEvents();
  }
  static void Activate(QWidget* w) {
    QApplication::setActiveWindow(w);
    QApplication::processEvents();
  }
  QRect WorkArea;
};

TEST_F(AddedWindows, EachOpensInsideTheScreenWhereverTheMainWindowStands) {
  // The main window in the bottom right corner: beside it and below it there
  // is no room.
  Form->move(WorkArea.right() - Form->width() / 2, WorkArea.bottom() - Form->height() / 2);
  Form->OpenTrafficMonitor();
  Form->OpenSendLine();
  // The history view, last left far off the screen.
  Form->ShowHistoryView();
  Form->HistoryWindow->close();
  Form->HistoryWindow->move(5000, 5000);
  Form->ShowHistoryView();
  // The progress window and the script output, which open by themselves.
  Form->TransferWindow = new TFileTransferWindow(Form->Transfer, Form.get());
  Form->TransferWindow->Open();
  Form->ScriptOutput().AddLine("a line");
  QElapsedTimer waited;
  waited.start();
  while (!Form->ScriptOutputWindow->isVisible() && waited.elapsed() < 5000)
    QApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
  const std::vector<std::pair<const char*, QWidget*>> windows = {
      {"traffic monitor", Form->MonitorWindow},
      {"send line", Form->SendLineWindow},
      {"history view", Form->HistoryWindow},
      {"file transfer", Form->TransferWindow},
      {"script output", Form->ScriptOutputWindow}};
  for (const auto& [name, window] : windows) {
    ASSERT_TRUE(window->isVisible()) << name;
    const QRect frame = window->frameGeometry();
    // The history view keeps its 80 columns whole, wider than a small screen.
    const bool wider = window == Form->HistoryWindow && frame.width() > WorkArea.width();
    EXPECT_TRUE(wider ? WorkArea.contains(frame.topLeft()) : WorkArea.contains(frame))
        << name << " at " << ::testing::PrintToString(frame) << " on "
        << ::testing::PrintToString(WorkArea);
  }
  // A place kept from a larger screen is brought back too.
  Form->MonitorWindow->close();
  delete Form->MonitorWindow;
  Form->MonitorWindow = nullptr;
  Form->Options.SetText("monitor.geometry", "3000,2000,760,420");
  Form->OpenTrafficMonitor();
  EXPECT_TRUE(WorkArea.contains(Form->MonitorWindow->frameGeometry()))
      << ::testing::PrintToString(Form->MonitorWindow->frameGeometry());
  EXPECT_EQ(Form->MonitorWindow->size(), QSize(760, 420).boundedTo(WorkArea.size()));
}

TEST_F(AddedWindows, EscapeClosesTheSendLineAndTheTrafficMonitor) {
  Form->OpenSendLine();
  TSendLineWindow* line = Form->SendLineWindow;
  Activate(line);
  line->Field->setText("kept");
  KeyToWindow(line, Qt::Key_Escape);
  EXPECT_FALSE(line->isVisible());
  EXPECT_EQ(line->Field->text(), "kept") << "closing is not clearing";

  Form->OpenTrafficMonitor();
  TTrafficMonitorWindow* monitor = Form->MonitorWindow;
  Activate(monitor);
  EXPECT_EQ(Port.Monitor, &Form->Monitor);
  monitor->View->setFocus();
  KeyToWindow(monitor, Qt::Key_Escape);
  EXPECT_FALSE(monitor->isVisible());
  EXPECT_EQ(Port.Monitor, nullptr) << "closed as its close button does: recording stops";
  EXPECT_FALSE(Form->Options.Text("monitor.geometry").empty());
}

}  // namespace
