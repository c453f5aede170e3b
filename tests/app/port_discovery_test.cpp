#include "app/port_discovery.h"

#include <gtest/gtest.h>
#include <pty.h>
#include <unistd.h>

#include <algorithm>
#include <map>

#include "support/fake_sysfs.h"

namespace fs = std::filesystem;

namespace {

std::map<std::string, int> ProbeAnswers;  // device path -> UART type
std::vector<std::string> Probed;
int FakeProbe(const std::string& path) {
  Probed.push_back(path);
  auto it = ProbeAnswers.find(path);
  return it == ProbeAnswers.end() ? -1 : it->second;
}

std::vector<std::string> Listed() {
  std::vector<std::string> list{"stale"};
  ListSerialPorts(list);
  return list;
}

TEST(PortDiscovery, ListsPortsInTheirSortOrder) {
  FakeSysfs sysfs;
  for (const char* name : {"ttyS10", "ttyUSB10", "ttyS2", "ttyACM0", "ttyUSB2", "ttyS0", "rfcomm0",
                           "ttyUSB0", "ttyACM10", "ttyAMA0"})
    sysfs.Port(name, "usbserial");
  EXPECT_EQ(Listed(),
            (std::vector<std::string>{"/dev/rfcomm0", "/dev/ttyACM0", "/dev/ttyACM10",
                                      "/dev/ttyAMA0", "/dev/ttyUSB0", "/dev/ttyUSB2",
                                      "/dev/ttyUSB10", "/dev/ttyS0", "/dev/ttyS2", "/dev/ttyS10"}));
}

TEST(PortDiscovery, SortRuleOnPairs) {
  struct {
    const char *A, *B;
    bool Exchange;
  } cases[] = {
      {"/dev/ttyUSB10", "/dev/ttyUSB2", true}, {"/dev/ttyUSB2", "/dev/ttyUSB10", false},
      {"/dev/ttyS0", "/dev/ttyUSB0", true},    {"/dev/ttyUSB0", "/dev/ttyS0", false},
      {"/dev/ttyS10", "/dev/ttyS9", true},     {"/dev/ttyUSB0", "/dev/ttyACM0", true},
      {"/dev/ttyA", "/dev/ttyA0", false},  // no trailing digits: padded at the end,
      {"/dev/ttyA0", "/dev/ttyA", false},  // so the two compare equal
      {"/dev/ttyUSB1", "/dev/ttyUSB1", false},
  };
  for (const auto& c : cases) EXPECT_EQ(PortsOutOfOrder(c.A, c.B), c.Exchange) << c.A << " " << c.B;
}

TEST(PortDiscovery, EntriesThatAreNoPorts) {
  FakeSysfs sysfs;
  sysfs.Port("ttyUSB0", "ftdi_sio");
  fs::create_directories(sysfs.Root / "tty" / "tty0");  // virtual: no device at all
  // device present but no link
  fs::create_directories(sysfs.Root / "tty" / "ttyReal" / "device");
  fs::create_directory_symlink("../../../drivers/ftdi_sio",
                               sysfs.Root / "tty" / "ttyReal" / "device" / "driver");
  // device link without a driver
  fs::create_directories(sysfs.Root / "devices" / "nodrv");
  fs::create_directories(sysfs.Root / "tty" / "ttyNoDrv");
  fs::create_directory_symlink("../../devices/nodrv", sysfs.Root / "tty" / "ttyNoDrv" / "device");
  // driver link pointing nowhere
  sysfs.Port("ttyGone", "gone");
  fs::remove(sysfs.Root / "drivers" / "gone");
  // driver that is a directory, not a link: names no driver
  fs::create_directories(sysfs.Root / "devices" / "dirdrv" / "driver");
  fs::create_directories(sysfs.Root / "tty" / "ttyDirDrv");
  fs::create_directory_symlink("../../devices/dirdrv", sysfs.Root / "tty" / "ttyDirDrv" / "device");
  // "." and ".." would otherwise look like a port through this link
  fs::create_directory_symlink("../devices/ttyUSB0", sysfs.Root / "tty" / "device");

  EXPECT_FALSE(IsSerialPort("."));
  EXPECT_FALSE(IsSerialPort(".."));
  EXPECT_TRUE(IsSerialPort("ttyUSB0"));
  for (const char* name : {"tty0", "ttyReal", "ttyNoDrv", "ttyGone", "ttyDirDrv", "device"})
    EXPECT_FALSE(IsSerialPort(name)) << name;
  EXPECT_EQ(Listed(), std::vector<std::string>{"/dev/ttyUSB0"});
}

TEST(PortDiscovery, UartSlotsAreAskedForTheirType) {
  FakeSysfs sysfs;
  PortDiscovery.Probe = FakeProbe;
  Probed.clear();
  const std::string dev = PortDiscovery.DevRoot;
  ProbeAnswers = {{dev + "/ttyS0", 4}, {dev + "/ttyS1", 0}, {dev + "/ttyS2", 1}};
  sysfs.Port("ttyS0", "serial8250");
  sysfs.Port("ttyS1", "serial8250");  // an empty slot: UART type 0
  sysfs.Port("ttyS2", "port");        // newer kernels name the serial core's driver
  sysfs.Port("ttyS3", "port");        // cannot be opened
  sysfs.Port("ttyUSB0", "cp210x");    // other drivers are not asked
  EXPECT_EQ(Listed(), (std::vector<std::string>{"/dev/ttyUSB0", "/dev/ttyS0", "/dev/ttyS2"}));
  std::sort(Probed.begin(), Probed.end());
  EXPECT_EQ(Probed, (std::vector<std::string>{dev + "/ttyS0", dev + "/ttyS1", dev + "/ttyS2",
                                              dev + "/ttyS3"}));
}

TEST(PortDiscovery, TheRealProbeRejectsWhatIsNoUart) {
  FakeSysfs sysfs;
  int master, slave;
  char name[256];
  ASSERT_EQ(openpty(&master, &slave, name, nullptr, nullptr), 0);
  // A pty opens but has no serial record; a missing node does not open.
  fs::create_symlink(name, sysfs.Root / "dev" / "ttyS0");
  sysfs.Port("ttyS0", "serial8250");
  sysfs.Port("ttyS1", "port");
  EXPECT_EQ(ProbeSerialType(PortDiscovery.DevRoot + "/ttyS0"), -1);
  EXPECT_EQ(ProbeSerialType(PortDiscovery.DevRoot + "/ttyS1"), -1);
  EXPECT_EQ(Listed(), std::vector<std::string>{NoPortsEntry});
  close(slave);
  close(master);
}

TEST(PortDiscovery, NoPortsFound) {
  FakeSysfs sysfs;
  EXPECT_EQ(Listed(), std::vector<std::string>{"  - no ports found -  "});
  PortDiscovery.SysfsTtyRoot = (sysfs.Root / "missing").string();
  EXPECT_EQ(Listed(), std::vector<std::string>{"  - no ports found -  "});
}

}  // namespace
