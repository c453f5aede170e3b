#pragma once
// A stand-in sysfs tty directory and /dev for port discovery, in a
// temporary folder; the discovery seams point at it while it lives.
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "app/port_discovery.h"

// A stand-in sysfs: tty/<name>/device -> ../../devices/<name>, whose driver
// links to drivers/<driver>.
class FakeSysfs {
 public:
  FakeSysfs() {
    char tmpl[] = "/tmp/vantrel_sysfs_XXXXXX";
    Root = mkdtemp(tmpl);
    std::filesystem::create_directories(Root / "tty");
    std::filesystem::create_directories(Root / "dev");
    PointDiscoveryHere();
  }
  // Port discovery reads this tree (again after a reset of every record).
  void PointDiscoveryHere() {
    PortDiscovery.SysfsTtyRoot = (Root / "tty").string();
    PortDiscovery.DevRoot = (Root / "dev").string();
  }
  ~FakeSysfs() {
    PortDiscovery = TPortDiscovery{};
    std::filesystem::remove_all(Root);
  }
  void Port(const std::string& name, const std::string& driver) {
    std::filesystem::create_directories(Root / "drivers" / driver);
    std::filesystem::create_directories(Root / "devices" / name);
    std::filesystem::create_directory_symlink("../../drivers/" + driver,
                                              Root / "devices" / name / "driver");
    std::filesystem::create_directories(Root / "tty" / name);
    std::filesystem::create_directory_symlink("../../devices/" + name,
                                              Root / "tty" / name / "device");
  }
  std::filesystem::path Root;
};
