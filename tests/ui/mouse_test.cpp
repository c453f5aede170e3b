// Mouse reports and wheel keys through real Qt mouse events on the main
// window's screen panel, with a pseudo-terminal playing the device.
#include "input/mouse.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWheelEvent>
#include <memory>
#include <string>

#include "common/copy_mode_state.h"
#include "common/mouse_mode.h"
#include "common/paste_state.h"
#include "common/screen_font_state.h"
#include "graphics/screen_font.h"
#include "link/serial_port.h"
#include "support/fixtures.h"
#include "support/pty_pair.h"
#include "support/window_test.h"
#include "terminal/screen.h"
#include "ui/main_window.h"

namespace {

constexpr auto None = Qt::NoModifier;
constexpr auto Shift = Qt::ShiftModifier;
constexpr auto Ctrl = Qt::ControlModifier;
constexpr auto Alt = Qt::AltModifier;

std::string Esc(const std::string& rest) { return "\x1b" + rest; }
// ESC [ M and three single-byte values.
std::string Single(int b, int x, int y) { return Esc("[M") + char(b) + char(x) + char(y); }

struct ClickCase {
  const char* Name;
  uint32_t Mode;
  QPoint Pixel;
  Qt::KeyboardModifiers Mods;
  std::string Press, Release;
};

class Mouse : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    OpenPort(Device.SlavePath, 115200, 8, 0, 1);
    ASSERT_TRUE(PortOnline());
    Device.Drain(10);
  }
  // Each case's press and release reports, clicked in its mode.
  template <size_t N>
  void ExpectReports(const ClickCase (&cases)[N]) {
    for (const ClickCase& c : cases) {
      SCOPED_TRACE(c.Name);
      MouseMode = c.Mode;
      const auto [press, release] = Click(c.Pixel, c.Mods);
      EXPECT_EQ(press, c.Press);
      EXPECT_EQ(release, c.Release);
    }
  }
  void UseCell(int width, int height) {
    CellWidth = width;
    CellHeight = height;
    Form->LayoutScreen();
  }
  // A left (or other) button pressed and released at panel pixel p; what the
  // device received after each.
  std::pair<std::string, std::string> Click(QPoint p, Qt::KeyboardModifiers mods,
                                            Qt::MouseButton button = Qt::LeftButton,
                                            QWidget* on = nullptr) {
    QWidget* target = on ? on : Form->Panel1;
    Send(target, QEvent::MouseButtonPress, p, button, button, mods);
    std::string pressed = Device.Drain(30);
    Send(target, QEvent::MouseButtonRelease, p, button, Qt::NoButton, mods);
    return {pressed, Device.Drain(30)};
  }
  // Through the application, as the window system's events go (QTest would
  // take the pixel (0, 0) for the widget's centre).
  static void Send(QWidget* target, QEvent::Type type, QPoint p, Qt::MouseButton button,
                   Qt::MouseButtons buttons, Qt::KeyboardModifiers mods) {
    QMouseEvent event(type, QPointF(p), target->mapToGlobal(QPointF(p)), button, buttons, mods);
    QApplication::sendEvent(target, &event);
  }
  // One wheel notch over the screen, given to the window as the panel passes
  // it on; whether the window took the event.
  bool Wheel(int delta, Qt::KeyboardModifiers mods, bool horizontal = false) {
    const QPointF at = Form->Panel1->mapTo(Form.get(), QPointF(100, 100));
    const QPoint angle = horizontal ? QPoint(delta, 0) : QPoint(0, delta);
    QWheelEvent event(at, Form->mapToGlobal(at), QPoint(), angle, Qt::NoButton, mods,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(Form.get(), &event);
    return event.isAccepted();
  }

  PtyPair Device;
};

TEST_F(Mouse, ReportsAtAnEightBySixteenCell) {
  UseCell(8, 16);
  const ClickCase cases[] = {
      {"top left", 0x0010, {0, 0}, None, Single(32, 33, 33), Single(35, 33, 33)},
      {"top left ctrl", 0x0010, {0, 0}, Ctrl, Single(48, 33, 33), Single(51, 33, 33)},
      {"all modifiers, last cell",
       0x0010,
       {639, 383},
       Shift | Alt | Ctrl,
       Single(60, 112, 56),
       Single(63, 112, 56)},
      {"< form shift", 0x0110, {79 * 8 + 7, 23 * 16}, Shift, Esc("[<4;80;24M"), Esc("[<4;80;24m")},
      {"< form ctrl alt", 0x0110, {8, 16}, Ctrl | Alt, Esc("[<24;2;2M"), Esc("[<24;2;2m")},
      {"decimal plain", 0x1010, {4 * 8 + 3, 2 * 16 + 5}, None, Esc("[32;5;3M"), Esc("[35;5;3M")},
      {"decimal shift", 0x1010, {4 * 8, 2 * 16}, Shift, Esc("[36;5;3M"), Esc("[39;5;3M")},
      // Press-only modes: no modifiers, no releases.
      {"presses ctrl", 0x0001, {9 * 8, 0}, Ctrl, Single(32, 42, 33), ""},
      {"presses < form", 0x0101, {9 * 8, 9 * 16}, Shift, Esc("[<0;10;10M"), ""},
      {"presses decimal", 0x1001, {79 * 8, 0}, Alt, Esc("[32;80;1M"), ""},
      // Nothing outside the 80 x 24 cells, or without a tracking mode.
      {"column 81", 0x0010, {8 * 80, 0}, None, "", ""},
      {"row 25", 0x0110, {0, 16 * 24}, None, "", ""},
      {"left of the screen", 0x0010, {-3, 5}, None, "", ""},
      {"above the screen", 0x1010, {5, -1}, None, "", ""},
      {"encoding only", 0x0100, {0, 0}, None, "", ""},
      {"off", 0, {0, 0}, None, "", ""},
  };
  ExpectReports(cases);
}

TEST_F(Mouse, ReportsAtTheDefaultCell) {
  // The cell of a first run, as the default font measures here.
  int w = 0, h = 0;
  MeasureCell(DefaultScreenFont(), w, h);
  ASSERT_EQ(QSize(CellWidth, CellHeight), QSize(w, h));
  const ClickCase cases[] = {
      {"last pixel of cell 1,1",
       0x0010,
       {w - 1, h - 1},
       None,
       Single(32, 33, 33),
       Single(35, 33, 33)},
      {"first pixel of cell 2,2", 0x0010, {w, h}, None, Single(32, 34, 34), Single(35, 34, 34)},
      {"last cell", 0x1010, {80 * w - 1, 24 * h - 1}, Ctrl, Esc("[48;80;24M"), Esc("[51;80;24M")},
      {"middle alt",
       0x0110,
       {40 * w + w / 2, 10 * h + h / 2},
       Alt,
       Esc("[<8;41;11M"),
       Esc("[<8;41;11m")},
      {"just right of the screen", 0x0010, {80 * w, 0}, None, "", ""},
      {"just below the screen", 0x0010, {0, 24 * h}, None, "", ""},
  };
  ExpectReports(cases);
}

TEST_F(Mouse, NoReportsForOtherButtonsOfflineOrDuringAPaste) {
  MouseMode = 0x0110;
  for (Qt::MouseButton b : {Qt::RightButton, Qt::MiddleButton}) {
    const auto [press, release] = Click({50, 50}, None, b);
    EXPECT_EQ(press + release, "") << b;
  }
  Paste.PastePos = 1;
  auto [press, release] = Click({50, 50}, None);
  EXPECT_EQ(press + release, "");
  Paste.PastePos = 0;
  ClosePort();
  std::tie(press, release) = Click({50, 50}, None);
  EXPECT_EQ(press + release, "");
  EXPECT_EQ(Device.Drain(30), "");
  // Offline a press is not even looked at: no cell, no console line.
  testing::internal::CaptureStdout();
  MouseDownAt(TMouseSender::Other, "Label9", TMouseButton::Left, 0, 5, 5);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(Mouse, TheCursorLabelReportsTheCursorCellOnce) {
  MouseMode = 0x0110;
  ScreenState.CursorCol = 81;  // a wrap is pending: the cursor covers column 80
  ScreenState.CursorRow = 7;
  const auto [press, release] = Click({1, 1}, Shift, Qt::LeftButton, Form->VTcursor);
  EXPECT_EQ(press, Esc("[<4;80;7M"));
  EXPECT_EQ(release, Esc("[<4;80;7m"));
}

TEST_F(Mouse, UnexpectedSenderWritesALineAndUsesTheStoredCell) {
  MouseMode = 0x1010;
  const QPoint cell34(2 * CellWidth + 5, 3 * CellHeight + 3);  // inside cell 3, 4
  Send(Form->Panel1, QEvent::MouseMove, cell34, Qt::NoButton, Qt::NoButton, None);
  EXPECT_EQ(::Mouse.MouseCol, 3);
  EXPECT_EQ(::Mouse.MouseRow, 4);
  EXPECT_EQ(Device.Drain(30), "");  // motion is never reported
  testing::internal::CaptureStdout();
  MouseDownAt(TMouseSender::Other, "Label9", TMouseButton::Left, 0, 700, 400);
  MouseUpAt(TMouseSender::Other, "Label9", TMouseButton::Left, 0, 700, 400);
  MouseMoveAt(TMouseSender::Other, "Label9", 700, 400);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "unexpected mouse down event from Label9\n"
            "unexpected mouse up event from Label9\n"
            "unexpected mouse move event from Label9\n");
  EXPECT_EQ(Device.Drain(30), Esc("[32;3;4M") + Esc("[35;3;4M"));
}

TEST_F(Mouse, WheelSendsCursorKeysInEveryMode) {
  struct WheelCase {
    int Delta;
    Qt::KeyboardModifiers Mods;
    std::string Sent;
  };
  const WheelCase cases[] = {
      {120, None, Esc("[A")},  {-120, None, Esc("[B")},
      {120, Shift, Esc("[D")}, {-120, Shift, Esc("[C")},
      {480, Ctrl, Esc("[A")},  {-15, None, Esc("[B")},
      {0, None, ""},
  };
  for (uint32_t mode : {0u, 0x0110u, 0x1001u}) {
    MouseMode = mode;
    for (const WheelCase& c : cases) {
      SCOPED_TRACE(std::to_string(mode) + " " + std::to_string(c.Delta));
      EXPECT_TRUE(Wheel(c.Delta, c.Mods));
      EXPECT_EQ(Device.Drain(30), c.Sent);
    }
  }
  // X11 turns the wheel with Alt held into a horizontal one; a tilt wheel
  // itself sends nothing.
  EXPECT_TRUE(Wheel(-120, Alt, true));
  EXPECT_EQ(Device.Drain(30), Esc("[B"));
  EXPECT_TRUE(Wheel(120, None, true));
  EXPECT_EQ(Device.Drain(30), "");
  Paste.PastePos = 1;
  EXPECT_TRUE(Wheel(120, None));
  EXPECT_EQ(Device.Drain(30), "");
}

TEST_F(Mouse, WheelDoesNothingInCopyMode) {
  CopyMode.On = true;
  EXPECT_FALSE(Wheel(120, None));  // left to the copy view
  EXPECT_EQ(Device.Drain(30), "");
}

}  // namespace
