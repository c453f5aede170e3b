#include "app/new_device_wait.h"

#include <gtest/gtest.h>
#include <poll.h>

#include <filesystem>
#include <fstream>

#include "common/clock.h"
#include "link/serial_port.h"
#include "support/fake_sysfs.h"
#include "support/fixtures.h"
#include "support/pty_pair.h"

namespace fs = std::filesystem;

namespace {

class NewDeviceWaitTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetAllState();
    sysfs.PointDiscoveryHere();
  }
  void TearDown() override {
    if (PortOnline()) ClosePort();
  }
  // A port: its sysfs entry and, in the fake device folder, its node (a link
  // to a pseudo-terminal that plays the device).
  void Plug(const std::string& name, const PtyPair& device) {
    sysfs.Port(name, "usbserial");
    fs::create_symlink(device.SlavePath, sysfs.Root / "dev" / name);
  }
  void Unplug(const std::string& name) {
    fs::remove(sysfs.Root / "dev" / name);
    fs::remove_all(sysfs.Root / "tty" / name);
    fs::remove_all(sysfs.Root / "devices" / name);
  }
  std::string Dev(const std::string& name) const { return (sysfs.Root / "dev" / name).string(); }
  // Whether the watch on the device folder has events to read.
  static bool Readable(int fd) {
    pollfd p{fd, POLLIN, 0};
    return poll(&p, 1, 0) == 1;
  }
  FakeSysfs sysfs;
  TNewDeviceWait wait;
  std::string failure;
};

TEST_F(NewDeviceWaitTest, ConnectsToThePortThatAppearsNotToThoseThere) {
  PtyPair old, fresh;
  Plug("ttyUSB0", old);
  // 8N2 with RTS/CTS: what a pseudo-terminal takes (it keeps 8 data bits, no parity).
  const TLineSetting line{8, ParityNone, 2, FlowRtsCts};
  wait.Start(57600, line);
  ASSERT_TRUE(wait.Waiting());
  ASSERT_GE(wait.WatchHandle(), 0);
  EXPECT_FALSE(wait.Poll(failure));
  EXPECT_FALSE(PortOnline());  // the port there at the start is not new
  EXPECT_FALSE(Readable(wait.WatchHandle()));

  Plug("ttyACM3", fresh);
  // Its node appearing in the device folder is heard from at once.
  ASSERT_TRUE(Readable(wait.WatchHandle()));
  EXPECT_TRUE(wait.WatchReadable(failure));
  EXPECT_EQ(failure, "");
  EXPECT_TRUE(PortOnline());
  EXPECT_EQ(Port.PortName, Dev("ttyACM3"));
  EXPECT_EQ(Port.PortBaud, 57600);
  EXPECT_EQ(Port.PortLine, line);
  EXPECT_FALSE(wait.Waiting());  // once connected, it waits no more
  EXPECT_EQ(wait.WatchHandle(), -1);
  // The device hears what the program sends.
  ASSERT_TRUE(SendToPort(ByteString("hi")));
  EXPECT_EQ(fresh.Read(2), "hi");
}

TEST_F(NewDeviceWaitTest, APortUnpluggedWhileWaitingIsNewWhenItComesBack) {
  PtyPair board;
  Plug("ttyUSB0", board);
  wait.Start(9600, TLineSetting{});
  Unplug("ttyUSB0");
  EXPECT_FALSE(wait.Poll(failure));
  Plug("ttyUSB0", board);
  EXPECT_TRUE(wait.Poll(failure));  // the supervision tick's look, without the watch
  EXPECT_EQ(Port.PortName, Dev("ttyUSB0"));
}

TEST_F(NewDeviceWaitTest, ANewPortThatCannotBeOpenedIsTriedThenReportedOnce) {
  DriveClock(1000000);
  // Listed, but its node is no terminal (the flush fails), as a node whose
  // permissions are not set yet fails for a while.
  sysfs.Port("ttyUSB4", "usbserial");
  wait.Start(9600, TLineSetting{});
  std::ofstream(Dev("ttyUSB4")) << "";
  EXPECT_FALSE(wait.Poll(failure));
  EXPECT_EQ(failure, "");  // not yet: it may still come right
  AdvanceClock(TNewDeviceWait::OpenGraceMs - 1);
  EXPECT_FALSE(wait.Poll(failure));
  EXPECT_EQ(failure, "");
  AdvanceClock(1);
  EXPECT_FALSE(wait.Poll(failure));
  EXPECT_NE(failure.find("Failed to flush " + Dev("ttyUSB4")), std::string::npos) << failure;
  EXPECT_FALSE(wait.Poll(failure));
  EXPECT_EQ(failure, "");  // said once; the waiting goes on for the next
  EXPECT_TRUE(wait.Waiting());
  PtyPair next;
  Plug("ttyUSB5", next);
  EXPECT_TRUE(wait.Poll(failure));
  EXPECT_EQ(Port.PortName, Dev("ttyUSB5"));
}

TEST_F(NewDeviceWaitTest, AConnectionMadeMeanwhileEndsTheWaiting) {
  PtyPair other, fresh;
  wait.Start(9600, TLineSetting{});
  AdvanceClock(10);
  OpenPort(other.SlavePath, 9600, 8, 0, 1);  // the connect dialog, say
  ASSERT_TRUE(PortOnline());
  Plug("ttyUSB0", fresh);
  EXPECT_FALSE(wait.Poll(failure));
  EXPECT_FALSE(wait.Waiting());
  EXPECT_EQ(Port.PortName, other.SlavePath);
}

}  // namespace
