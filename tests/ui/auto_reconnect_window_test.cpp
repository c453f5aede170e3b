// The main window with auto-reconnect: a board behind a symbolic link that
// goes away and comes back, with the caption, the link field, the popup
// menu, the log and the screen as the user sees them.
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>

#include "app/command_line.h"
#include "app/connect_state.h"
#include "app/link_options.h"
#include "app/log_file.h"
#include "link/serial_port.h"
#include "link/status_line.h"
#include "support/fake_sysfs.h"
#include "support/fixtures.h"
#include "support/pty_pair.h"
#include "support/window_test.h"
#include "terminal/screen.h"

namespace {

namespace fs = std::filesystem;
using Values = std::vector<std::pair<std::string, std::string>>;

const char* const Caption = "Vantrel (LINUX)   (build: 12-july-2021)   RC5";

class AutoReconnectWindow : public WindowTest {
 protected:
  void SetUp() override {
    WindowTest::SetUp();
    char made[] = "/tmp/vantrel-window-reconnect-XXXXXX";
    Dir = mkdtemp(made);
    Link = (Dir / "ttyACM0").string();
  }
  void TearDown() override {
    Device.reset();
    WindowTest::TearDown();
    fs::remove_all(Dir);
  }
  // A fresh window with the given options for this run.
  void Restart(const Values& forThisRun) {
    Form.reset();
    ResetAllState();
    Form = std::make_unique<TForm1>(forThisRun);
  }
  void Plug() {
    Device = std::make_unique<PtyPair>();
    termios t;
    tcgetattr(Device->Master, &t);
    cfmakeraw(&t);
    tcsetattr(Device->Master, TCSANOW, &t);
    fs::create_symlink(Device->SlavePath, Link);
  }
  void Unplug() {
    fs::remove(Link);
    Device.reset();
  }
  // Runs the event loop (the real timers, the watches) until done() or ms passed.
  bool RunUntil(const std::function<bool()>& done, int ms = 3000) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
  }
  std::string Caption1() const { return Form->windowTitle().toStdString(); }
  std::string LogText() const {
    std::ifstream in(LogPath);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  fs::path Dir;
  std::string Link;
  std::string LogPath;
  std::unique_ptr<PtyPair> Device;
  MessageCapture Messages;
};

// On: a device that goes away is waited for without a box, the caption and
// the link field saying so; back, the link is as after a connect, the log
// runs on in the same file with every byte once, and the screen keeps what
// it showed. DISCONNECT ends a waiting.
TEST_F(AutoReconnectWindow, TheBoardComesAndGoes) {
  Restart({{ReconnectKey, "1"}, {ParityKey, "even"}, {DataBitsKey, "7"}});
  EXPECT_TRUE(Form->MenuAutoReconnect->isChecked());
  EXPECT_EQ(ConnectState.ConnectLine, (TLineSetting{7, ParityEven, 1, FlowNone}));
  Plug();
  ConnectState.ConnectPortName = Link;
  ConnectState.ConnectBaud = 250000;
  ConnectToChosenPort();
  Form->SyncPortNotifier();
  ASSERT_TRUE(PortOnline());
  // A pseudo-terminal runs 8N1 whatever is asked: the caption says what it runs.
  const std::string online = Link + ":250000   " + Caption;
  ASSERT_TRUE(RunUntil([&] { return Caption1() == online; })) << Caption1();
  LogPath = (Dir / "board.log").string();
  StartLog(LogPath);
  ASSERT_TRUE(Log.Logging);

  std::string expected;
  for (int cycle = 1; cycle <= 3; ++cycle) {
    SCOPED_TRACE(cycle);
    const std::string line = "line " + std::to_string(cycle) + "\r\n";
    Device->Write(line);
    expected += line;
    ASSERT_TRUE(
        RunUntil([&] { return ScreenLine(2 * cycle - 1) == "line " + std::to_string(cycle); }));
    Unplug();
    ASSERT_TRUE(RunUntil([&] { return Form->AutoReconnect.Waiting(); }));
    const std::string waiting = "waiting for " + Link + "   " + Caption;
    ASSERT_TRUE(RunUntil([&] { return Caption1() == waiting; })) << Caption1();
    EXPECT_EQ(Form->Label5->text(), "waiting");
    EXPECT_TRUE(Form->Label5->isVisibleTo(Form.get()));
    emit Form->PopupMenu1->aboutToShow();
    EXPECT_FALSE(Form->MenuItem1A->isVisible());
    EXPECT_TRUE(Form->MenuItem1B->isVisible());

    Plug();
    const std::string back = "back " + std::to_string(cycle) + "\r\n";
    Device->Write(back);  // before the port is open again: still shown
    expected += back;
    ASSERT_TRUE(RunUntil([&] { return PortOnline(); }));
    EXPECT_EQ(Port.PortBaud, 250000);
    EXPECT_EQ(Port.PortLine, (TLineSetting{8, ParityNone, 1, FlowNone}));
    EXPECT_EQ(Port.LastLine, (TLineSetting{7, ParityEven, 1, FlowNone}));  // asked again
    ASSERT_TRUE(RunUntil([&] { return Caption1() == online; })) << Caption1();
    EXPECT_EQ(Form->Label5->text(), "online");
    ASSERT_TRUE(RunUntil([&] { return ScreenLine(2 * cycle) == "back " + std::to_string(cycle); }));
  }
  // One file, every byte once, in order.
  StopLog();
  EXPECT_EQ(LogText(), expected);
  EXPECT_EQ(ScreenLine(1), "line 1");
  EXPECT_EQ(ScreenLine(6), "back 3");
  // What the port refused was said once, at the connect, not at each return.
  ASSERT_EQ(Messages.Texts.size(), 1u);
  EXPECT_EQ(Messages.Texts[0].rfind("\r      Line settings refused by " + Link, 0), 0u);
  Messages.Texts.clear();

  // DISCONNECT while waiting: the waiting ends, a returning board stays closed.
  Unplug();
  ASSERT_TRUE(RunUntil([&] { return Form->AutoReconnect.Waiting(); }));
  Form->MenuItem1B->trigger();
  EXPECT_FALSE(Form->AutoReconnect.Waiting());
  ASSERT_TRUE(RunUntil([&] { return Caption1() == Caption; })) << Caption1();
  Plug();
  RunUntil([] { return PortOnline(); }, 700);
  EXPECT_FALSE(PortOnline());
  EXPECT_TRUE(Messages.Texts.empty());

  // Ctrl+Space while waiting ends it too, rather than trying the missing path.
  ConnectToChosenPort();
  ASSERT_TRUE(PortOnline());
  EXPECT_EQ(Messages.Texts.size(), 1u);  // a new connect: the refusal again
  Messages.Texts.clear();
  Form->SyncPortNotifier();
  Unplug();
  ASSERT_TRUE(RunUntil([&] { return Form->AutoReconnect.Waiting(); }));
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::ControlModifier, " ");
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::ControlModifier, " ");
  Form->FormKeyDown(&press);
  Form->FormKeyUp(&release);
  EXPECT_FALSE(Form->AutoReconnect.Waiting());
  EXPECT_TRUE(Messages.Texts.empty()) << Messages.Texts[0];
}

// Off (the default): the device's box, as ever; the switch and the line
// chosen in the dialog are kept in the options file.
TEST_F(AutoReconnectWindow, OffShowsTheBoxAndTheChoicesAreKept) {
  EXPECT_FALSE(Form->MenuAutoReconnect->isChecked());
  Plug();
  OpenPort(Link, 115200, 8, 0, 1);
  Form->SyncPortNotifier();
  Unplug();
  ASSERT_TRUE(RunUntil([&] { return !Messages.Texts.empty(); }));
  EXPECT_FALSE(PortOnline());
  EXPECT_FALSE(Form->AutoReconnect.Waiting());
  EXPECT_NE(Messages.Texts[0].find("Serial device symlink missing:"), std::string::npos);

  Form->MenuAutoReconnect->trigger();
  EXPECT_TRUE(Form->AutoReconnect.Enabled());
  ConnectState.ConnectLine = {8, ParityNone, 2, FlowRtsCts};
  Form->StoreChosenLine();
  const std::string path = Form->Options.Path();
  Form.reset();
  TOptionsFile stored;
  ASSERT_EQ(stored.Read(path), 0);
  EXPECT_TRUE(stored.Flag(ReconnectKey, false));
  EXPECT_EQ(LineFromOptions(stored), (TLineSetting{8, ParityNone, 2, FlowRtsCts}));
  std::remove(path.c_str());
}

// --new: the window waits ("waiting", the OPTIONS entry checked) for the
// next port to appear in the device folder and connects to it at the rate
// and line given; the device's bytes then reach the screen. Ctrl+Space or
// the entry ends a waiting.
TEST_F(AutoReconnectWindow, WaitsForTheNextDeviceAndConnectsToIt) {
  FakeSysfs sysfs;
  Restart({{NewDeviceKey, "1"}, {StopBitsKey, "2"}, {FlowKey, "rtscts"}});
  sysfs.PointDiscoveryHere();
  Form->WaitForNewAfterStart(115200);
  EXPECT_TRUE(Form->MenuNewDevice->isChecked());
  ASSERT_TRUE(RunUntil([&] { return Form->Label5->text() == "waiting"; }));
  EXPECT_FALSE(PortOnline());
  Plug();
  sysfs.Port("ttyUSB3", "ftdi_sio");
  const std::string node = (sysfs.Root / "dev" / "ttyUSB3").string();
  fs::create_symlink(Device->SlavePath, node);
  ASSERT_TRUE(RunUntil([&] { return PortOnline(); }));
  EXPECT_EQ(Port.PortName, node);
  EXPECT_EQ(Port.PortBaud, 115200);
  EXPECT_EQ(Port.PortLine, (TLineSetting{8, ParityNone, 2, FlowRtsCts}));
  EXPECT_FALSE(Form->MenuNewDevice->isChecked());
  EXPECT_FALSE(Form->NewDeviceWait.Waiting());
  Device->Write("new board\r\n");
  ASSERT_TRUE(RunUntil([&] { return ScreenLine(1) == "new board"; })) << ScreenLine(1);
  EXPECT_TRUE(Messages.Texts.empty()) << Messages.Texts[0];

  // Started from the entry, Ctrl+Space ends it; the entry too.
  Form->DisconnectLink();
  Form->MenuNewDevice->trigger();
  EXPECT_TRUE(Form->NewDeviceWait.Waiting());
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::ControlModifier, " ");
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::ControlModifier, " ");
  Form->FormKeyDown(&press);
  Form->FormKeyUp(&release);
  EXPECT_FALSE(Form->NewDeviceWait.Waiting());
  EXPECT_FALSE(Form->MenuNewDevice->isChecked());
  Form->MenuNewDevice->trigger();
  Form->MenuNewDevice->trigger();
  EXPECT_FALSE(Form->NewDeviceWait.Waiting());
}

}  // namespace
