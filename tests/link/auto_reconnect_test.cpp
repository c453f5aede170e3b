// Auto-reconnect against a device behind a symbolic link in a private
// folder: unplugged, the link goes and the pseudo-terminal hangs up; plugged
// back, a new pseudo-terminal appears under the same name.
#include "link/auto_reconnect.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "common/message_box.h"
#include "link/arbitrary_rate.h"
#include "link/hang_up_report.h"
#include "link/link_supervision.h"
#include "link/rx_ring.h"
#include "link/serial_port.h"
#include "support/fixtures.h"
#include "support/pty_pair.h"

namespace {

namespace fs = std::filesystem;

// A board on a pseudo-terminal behind DIR/ttyACM0 (DIR itself may come and go).
class Board {
 public:
  explicit Board(fs::path dir) : Dir(std::move(dir)), Link(Dir / "ttyACM0") {}
  ~Board() { Unplug(); }
  void Plug() {
    Device = std::make_unique<PtyPair>();
    termios t;  // raw from the start, as a board's port is
    tcgetattr(Device->Master, &t);
    cfmakeraw(&t);
    tcsetattr(Device->Master, TCSANOW, &t);
    fs::create_directories(Dir);
    fs::create_symlink(Device->SlavePath, Link);
  }
  void Unplug(bool folderToo = false) {
    std::error_code ignored;
    fs::remove(Link, ignored);
    if (folderToo) fs::remove_all(Dir, ignored);
    Device.reset();  // hangs up; the node goes with it
  }
  fs::path Dir, Link;
  std::unique_ptr<PtyPair> Device;
};

// Reads what the port has, through ReadPort, until `count` bytes came.
std::string ReadFromPort(size_t count) {
  std::string got;
  ByteString chunk;
  for (int i = 0; i < 200 && got.size() < count && PortOnline(); ++i) {
    if (ReadPort(chunk, RingRoom()))
      got += chunk.View();
    else
      usleep(2000);
  }
  return got;
}

// Whether the watch descriptor has something to say within ms.
bool WatchSignals(const TAutoReconnect& r, int ms) {
  pollfd p{r.WatchHandle(), POLLIN, 0};
  return poll(&p, 1, ms) > 0;
}

class AutoReconnectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAllState();
    char made[] = "/tmp/vantrel-reconnect-XXXXXX";
    Root = mkdtemp(made);
    SetDeviceGoneHandler([this](const std::string& path) { return Reconnect.DeviceGone(path); });
  }
  void TearDown() override {
    SetDeviceGoneHandler({});
    ResetAllState();
    fs::remove_all(Root);
  }
  fs::path Root;
  TAutoReconnect Reconnect;
  MessageCapture Messages;
};

// Switched on, a device that goes away (seen by a read, a write or the
// supervision tick) is waited for without a box, and comes back at the same
// rate and line settings as soon as its path is there again, with what it
// sent since then; the folder it lives in may go and come back too.
TEST_F(AutoReconnectTest, WaitsWithoutABoxAndComesBackTheSame) {
  enum class TSeenBy { Read, Write, Supervision };
  Reconnect.SetEnabled(true);
  Board board(Root / "by-id");
  const TLineSetting line{8, ParityNone, 2, FlowRtsCts};  // all of it held by a pty
  board.Plug();
  OpenPort(board.Link.string(), 250000, line.DataBits, line.Parity, line.StopBits, line.Flow);
  ASSERT_TRUE(PortOnline());
  for (const TSeenBy by : {TSeenBy::Read, TSeenBy::Write, TSeenBy::Supervision}) {
    for (const bool folderToo : {false, true}) {
      SCOPED_TRACE(int(by) * 10 + folderToo);
      board.Unplug(folderToo);
      ByteString chunk;
      if (by == TSeenBy::Read) {
        EXPECT_FALSE(ReadPort(chunk, RingRoom()));
      }
      if (by == TSeenBy::Write) SendToPort(ByteString("x"));
      if (by == TSeenBy::Supervision) Timer4Timer();
      EXPECT_FALSE(PortOnline());
      ASSERT_TRUE(Reconnect.Waiting());
      EXPECT_EQ(Reconnect.WaitingFor(), board.Link.string());
      EXPECT_FALSE(Reconnect.Poll());  // still gone
      Timer4Timer();                   // the supervision tick has nothing to say
      EXPECT_TRUE(Messages.Texts.empty()) << Messages.Texts[0];

      // Plugged back: the watch tells at once, and what the board sent
      // before the port was opened again is read, not discarded.
      while (WatchSignals(Reconnect, 0)) Reconnect.WatchReadable();
      board.Plug();
      board.Device->Write("booted\r\n");
      ASSERT_TRUE(WatchSignals(Reconnect, 1000));
      ASSERT_TRUE(Reconnect.WatchReadable());
      ASSERT_TRUE(PortOnline());
      EXPECT_FALSE(Reconnect.Waiting());
      EXPECT_EQ(Port.PortName, board.Link.string());
      EXPECT_EQ(Port.PortBaud, 250000);
      EXPECT_EQ(Port.PortLine, line);
      int32_t in = 0, out = 0;
      ASSERT_EQ(ReadRates(Port.PortHandle, in, out), 0);
      EXPECT_EQ(out, 250000);
      EXPECT_EQ(ReadFromPort(8), "booted\r\n");
    }
  }
  EXPECT_TRUE(Messages.Texts.empty());
}

// Off, the device's box is shown as ever; Stop (disconnect) ends a waiting,
// and switching the option off ends it too.
TEST_F(AutoReconnectTest, OffShowsTheBoxAndStopEndsTheWaiting) {
  Board board(Root);
  board.Plug();
  OpenPort(board.Link.string(), 115200, 8, 0, 1);
  board.Unplug();
  Timer4Timer();
  EXPECT_FALSE(Reconnect.Waiting());
  EXPECT_EQ(Messages.Texts, std::vector<std::string>{DeviceMissingMessage(board.Link.string())});

  // A pseudo-terminal opened by its number is not waited for: the number is
  // the next terminal's, whoever opens one.
  Messages.Texts.clear();
  Reconnect.SetEnabled(true);
  PtyPair pty;
  OpenPort(pty.SlavePath, 115200, 8, 0, 1);
  ASSERT_TRUE(PortOnline());
  pty.HangUp();
  Timer4Timer();
  EXPECT_FALSE(Reconnect.Waiting());
  EXPECT_EQ(Messages.Texts, std::vector<std::string>{DeviceMissingMessage(pty.SlavePath)});

  Messages.Texts.clear();
  for (const bool bySwitch : {false, true}) {
    board.Plug();
    OpenPort(board.Link.string(), 115200, 8, 0, 1);
    ASSERT_TRUE(PortOnline());
    board.Unplug();
    Timer4Timer();
    ASSERT_TRUE(Reconnect.Waiting());
    if (bySwitch)
      Reconnect.SetEnabled(false);
    else
      Reconnect.Stop();
    EXPECT_FALSE(Reconnect.Waiting());
    EXPECT_EQ(Reconnect.WaitingFor(), "");
    board.Plug();
    EXPECT_FALSE(Reconnect.Poll());
    EXPECT_FALSE(PortOnline());
    board.Unplug();
    Reconnect.SetEnabled(true);
  }
  EXPECT_TRUE(Messages.Texts.empty());
}

// While it waits, every change that can make the path openable is heard
// from at once, not at the next supervision tick: the node made, moved in,
// and its permissions changed (a device node appears first, then gets its
// group and mode).
TEST_F(AutoReconnectTest, TheWatchHearsOfEveryChangeThatCanBringThePathBack) {
  Reconnect.SetEnabled(true);
  Board board(Root);
  board.Plug();
  OpenPort(board.Link.string(), 115200, 8, 0, 1);
  board.Unplug();
  Timer4Timer();
  ASSERT_TRUE(Reconnect.Waiting());
  const fs::path path = board.Link, aside = Root / "made-aside";
  // Not a device: each attempt to open it fails, and the waiting goes on.
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"made", [&] { std::ofstream(path.string()) << ""; }},
      {"permissions changed", [&] { fs::permissions(path, fs::perms::owner_read); }},
      {"moved in",
       [&] {
         fs::remove(path);
         std::ofstream(aside.string()) << "";
         while (WatchSignals(Reconnect, 0)) Reconnect.WatchReadable();
         fs::rename(aside, path);
       }},
  };
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    while (WatchSignals(Reconnect, 0)) Reconnect.WatchReadable();
    change();
    EXPECT_TRUE(WatchSignals(Reconnect, 2000));
    EXPECT_FALSE(Reconnect.WatchReadable());
    EXPECT_TRUE(Reconnect.Waiting());
  }
  EXPECT_TRUE(Messages.Texts.empty()) << Messages.Texts[0];
}

// A path that is back while another program holds the device: the waiting
// goes on quietly until the other program lets go.
TEST_F(AutoReconnectTest, APortHeldElsewhereIsWaitedFor) {
  Reconnect.SetEnabled(true);
  Board board(Root);
  board.Plug();
  OpenPort(board.Link.string(), 115200, 8, 0, 1);
  board.Unplug();
  Timer4Timer();
  ASSERT_TRUE(Reconnect.Waiting());
  board.Plug();
  const int other = open(board.Link.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(other, 0);
  ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
  EXPECT_FALSE(Reconnect.Poll());
  EXPECT_TRUE(Reconnect.Waiting());
  EXPECT_NE(Reconnect.LastFailure().find("in use by another program"), std::string::npos);
  close(other);
  EXPECT_TRUE(Reconnect.Poll());
  EXPECT_TRUE(PortOnline());
  EXPECT_TRUE(Messages.Texts.empty());
}

}  // namespace
