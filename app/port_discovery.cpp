#include "app/port_discovery.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/serial.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>

#include "common/text_file.h"

const char* const NoPortsEntry = "  - no ports found -  ";

TPortDiscovery PortDiscovery;

int ProbeSerialType(const std::string& devicePath) {
  int fd = open(devicePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return -1;
  serial_struct info{};
  int type = ioctl(fd, TIOCGSERIAL, &info) == 0 ? info.type : -1;
  close(fd);
  return type;
}

bool IsSerialPort(const std::string& name) {
  if (name == "." || name == "..") return false;
  const std::string p = PortDiscovery.SysfsTtyRoot + "/" + name;
  struct stat st;
  if (stat((p + "/device/driver").c_str(), &st) != 0) return false;
  if (lstat((p + "/device").c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return false;
  char target[4096];
  ssize_t n = readlink((p + "/device/driver").c_str(), target, sizeof target - 1);
  if (n <= 0) return false;  // a driver that is no link names no driver
  std::string driver(target, size_t(n));
  if (size_t slash = driver.rfind('/'); slash != std::string::npos) driver.erase(0, slash + 1);
  // Since Linux 6.5 an 8250 port's driver is the serial core's "port"; both
  // stand for every possible UART slot, most of them empty, so ask the device.
  if (driver != "serial8250" && driver != "port") return true;
  return PortDiscovery.Probe(PortDiscovery.DevRoot + "/" + name) > 0;
}

namespace {

// Pads s with "0" before its trailing run of digits (or at its end) up to length n.
std::string PadTo(const std::string& s, size_t n) {
  size_t digits = s.size();
  while (digits > 0 && std::isdigit(static_cast<unsigned char>(s[digits - 1]))) --digits;
  std::string padded = s;
  padded.insert(digits, n - s.size(), '0');
  return padded;
}

// 1-based position of "ttyS", 0 when absent.
size_t TtySPosition(const std::string& s) {
  size_t pos = s.find("ttyS");
  return pos == std::string::npos ? 0 : pos + 1;
}

}  // namespace

bool PortsOutOfOrder(const std::string& a, const std::string& b) {
  std::string pa = a, pb = b;
  if (pa.size() < pb.size())
    pa = PadTo(pa, pb.size());
  else if (pb.size() < pa.size())
    pb = PadTo(pb, pa.size());
  const size_t sa = TtySPosition(pa), sb = TtySPosition(pb);
  return (sa != 0 && sb == 0) || (sa == sb && pa > pb);
}

void ListSerialPorts(std::vector<std::string>& list) {
  list.clear();
  if (DIR* dir = opendir(PortDiscovery.SysfsTtyRoot.c_str())) {
    while (dirent* entry = readdir(dir))
      if (IsSerialPort(entry->d_name)) list.push_back(std::string("/dev/") + entry->d_name);
    closedir(dir);
  }
  if (list.empty()) {
    list.push_back(NoPortsEntry);
    return;
  }
  // Bubble passes until one makes no exchange. The rule is not a strict
  // order for every odd set of names, so the passes are bounded.
  const size_t maxPasses = list.size() * list.size() + 1;
  for (size_t pass = 0; pass < maxPasses; ++pass) {
    bool exchanged = false;
    for (size_t i = 0; i + 1 < list.size(); ++i) {
      if (PortsOutOfOrder(list[i], list[i + 1])) {
        std::swap(list[i], list[i + 1]);
        exchanged = true;
      }
    }
    if (!exchanged) break;
  }
}

namespace {

std::string BaseName(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A one-line sysfs attribute, without its line end; empty when absent.
std::string Attribute(const std::string& path) {
  std::string text;
  if (!ReadTextFile(path, 256, text).Ok) return {};
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= 32) text.pop_back();
  return text;
}

}  // namespace

std::string PortDescription(const std::string& port) {
  char real[PATH_MAX];
  const std::string device = PortDiscovery.SysfsTtyRoot + "/" + BaseName(port) + "/device";
  if (!realpath(device.c_str(), real)) return {};
  // A USB port's device is the interface; maker and product are on the USB
  // device above it (a USB-serial bridge's port sits one level lower still).
  std::string dir = real;
  for (int up = 0; up < 3 && !dir.empty(); ++up) {
    const std::string product = Attribute(dir + "/product");
    if (!product.empty()) {
      const std::string maker = Attribute(dir + "/manufacturer");
      return maker.empty() ? product : maker + " " + product;
    }
    dir.resize(dir.rfind('/') == std::string::npos ? 0 : dir.rfind('/'));
  }
  return {};
}

std::vector<TPortAlias> ListPortAliases(const std::vector<std::string>& ports) {
  std::vector<TPortAlias> aliases;
  const std::string byId = PortDiscovery.DevRoot + "/serial/by-id";
  DIR* dir = opendir(byId.c_str());
  if (!dir) return aliases;
  while (const dirent* e = readdir(dir)) {
    const std::string name = e->d_name;
    if (name == "." || name == "..") continue;
    char real[PATH_MAX];
    if (!realpath((byId + "/" + name).c_str(), real)) continue;  // dangling
    const std::string target = BaseName(real);
    for (const std::string& port : ports)
      if (port.rfind("/dev/", 0) == 0 && port.substr(5) == target) {
        aliases.push_back({byId + "/" + name, port, PortDescription(port)});
        break;
      }
  }
  closedir(dir);
  std::sort(aliases.begin(), aliases.end(),
            [](const TPortAlias& a, const TPortAlias& b) { return a.Path < b.Path; });
  return aliases;
}
