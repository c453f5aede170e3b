#include "link/auto_reconnect.h"

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "common/clock.h"
#include "link/hang_up_report.h"
#include "link/port_address.h"
#include "link/serial_port.h"

namespace {

bool IsFolder(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The folder the path's entry appears in, or the nearest existing folder
// above it when that is gone too (/dev/serial/by-id goes with the last
// USB serial device).
std::string NearestFolder(const std::string& path) {
  std::string dir = path;
  for (;;) {
    const size_t slash = dir.find_last_of('/');
    if (slash == std::string::npos) return ".";
    dir.resize(slash);
    if (dir.empty()) return "/";
    if (IsFolder(dir)) return dir;
  }
}

}  // namespace

TAutoReconnect::~TAutoReconnect() {
  if (Inotify >= 0) close(Inotify);
}

void TAutoReconnect::SetEnabled(bool on) {
  IsEnabled = on;
  if (!on) Stop();
}

bool TAutoReconnect::DeviceGone(const std::string& path) {
  if (!IsEnabled || path.empty()) return false;
  // A pseudo-terminal opened by its own number does not come back: the
  // number goes to the next terminal anyone opens (a shell's, say), which
  // must never be taken for the device. A link to one (socat's link=, the
  // demo's --link) is made again by the program that plays the device.
  if (path.rfind("/dev/pts/", 0) == 0) return false;
  IsWaiting = true;
  Path = path;
  Baud = Port.LastBaud;
  Line = Port.LastLine;
  Failure.clear();
  LastTry = NowMs();
  if (!IsNetworkName(path)) Arm();
  return true;
}

void TAutoReconnect::Stop() {
  IsWaiting = false;
  Path.clear();
  Disarm();
}

bool TAutoReconnect::Poll() {
  if (!IsWaiting) return false;
  if (PortOnline()) {  // connected meanwhile by other means
    Stop();
    return false;
  }
  if (IsNetworkName(Path)) {
    // The connect runs on its worker; the link comes online when it is made.
    if (PortConnecting()) return false;
    if (!Port.ConnectFailure.empty()) Failure = Port.ConnectFailure;
    if (NowMs() - LastTry < RetryMs) return false;
    LastTry = NowMs();
    const std::string failure = TryOpenPort(Path, Baud, Line, true);
    if (!failure.empty()) Failure = failure;
    return false;
  }
  if (!DevicePathPresent(Path.c_str())) {
    // The folder watched may have gone or come back; the path is looked at
    // again once the new watch is up, since it may have come in between.
    Arm();
    if (!DevicePathPresent(Path.c_str())) return false;
  }
  // What the device sent since its path came back is kept to be read.
  const std::string failure = TryOpenPort(Path, Baud, Line, true);
  if (!failure.empty()) {
    // Not ready yet (permissions still being set, another program has it):
    // the next change in the folder or the next tick tries again.
    Failure = failure;
    return false;
  }
  Stop();
  return true;
}

bool TAutoReconnect::WatchReadable() {
  if (Inotify < 0) return false;
  alignas(inotify_event) char buffer[4096];
  for (;;) {
    const ssize_t n = read(Inotify, buffer, sizeof buffer);
    if (n <= 0) break;
    for (ssize_t at = 0; at < n;) {
      const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
      if (e->mask & IN_IGNORED && e->wd == Watch) {
        Watch = -1;  // the folder went: Poll watches the next one up
        WatchedDir.clear();
      }
      at += ssize_t(sizeof(inotify_event) + e->len);
    }
  }
  return Poll();
}

void TAutoReconnect::Arm() {
  if (Inotify < 0) Inotify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  if (Inotify < 0) return;  // the supervision tick still looks every 500 ms
  const std::string dir = NearestFolder(Path);
  if (dir == WatchedDir && Watch >= 0) return;
  Disarm();
  Watch = inotify_add_watch(
      Inotify, dir.c_str(),
      IN_CREATE | IN_MOVED_TO | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR);
  if (Watch >= 0) WatchedDir = dir;
}

void TAutoReconnect::Disarm() {
  if (Inotify >= 0 && Watch >= 0) inotify_rm_watch(Inotify, Watch);
  Watch = -1;
  WatchedDir.clear();
}
