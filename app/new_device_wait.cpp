/*
 * Keeps a set of known ports and, on each look, tries to open the first listed port outside it.
 * Start records what is present, and Poll compares a fresh listing with that record until an open
 * succeeds, the link comes up another way or Stop is called. WatchReadable only brings the next
 * Poll forward.
 */
#include "app/new_device_wait.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>

#include "app/port_discovery.h"
#include "common/clock.h"
#include "link/hang_up_report.h"
#include "link/serial_port.h"

TNewDeviceWait::~TNewDeviceWait() { Stop(); }

std::vector<std::string> TNewDeviceWait::CurrentPorts() const {
  std::vector<std::string> listed;
  ListSerialPorts(listed);
  std::vector<std::string> paths;
  for (const std::string& port : listed) {
    if (port == NoPortsEntry) continue;
    // The name keeps its slash: with DevRoot "/tmp/d", "/dev/ttyX0" becomes "/tmp/d/ttyX0". An
    // entry without a slash would make substr throw.
    paths.push_back(PortDiscovery.DevRoot + port.substr(port.rfind('/')));
  }
  return paths;
}

void TNewDeviceWait::Start(int32_t baud, const TLineSetting& line) {
  // Closes the descriptor of an earlier wait, which would leak when Inotify is overwritten below.
  Stop();
  IsWaiting = true;
  Baud = baud;
  Line = line;
  Started = NowMs();
  // A port listed before its node is made (at the moment of plugging in)
  // is still to come.
  Known = CurrentPorts();
  std::erase_if(Known, [](const std::string& p) { return !DevicePathPresent(p.c_str()); });
  Tried.clear();
  Inotify = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
  // Without a watch the supervision tick still looks every 500 ms.
  if (Inotify >= 0 && inotify_add_watch(Inotify, PortDiscovery.DevRoot.c_str(),
                                        IN_CREATE | IN_MOVED_TO | IN_ATTRIB | IN_ONLYDIR) < 0) {
    close(Inotify);
    Inotify = -1;
  }
}

void TNewDeviceWait::Stop() {
  IsWaiting = false;
  Known.clear();
  Tried.clear();
  if (Inotify >= 0) close(Inotify);
  Inotify = -1;
}

bool TNewDeviceWait::Poll(std::string& failure) {
  failure.clear();
  if (!IsWaiting) return false;
  if (PortOnline() && Port.ConnectTime > Started) {  // connected meanwhile by other means
    Stop();
    return false;
  }
  const std::vector<std::string> now = CurrentPorts();
  const auto present = [&now](const std::string& p) {
    return std::find(now.begin(), now.end(), p) != now.end();
  };
  // A port gone is forgotten: when it comes back it is new.
  std::erase_if(Known, [&](const std::string& p) { return !present(p); });
  // A port that vanishes also loses its first failure time, so its return begins a full grace
  // period.
  std::erase_if(Tried, [&](const TTried& t) { return !present(t.Path); });
  for (const std::string& path : now) {
    if (std::find(Known.begin(), Known.end(), path) != Known.end()) continue;
    if (!DevicePathPresent(path.c_str())) continue;  // listed before its node is made
    const std::string why = TryOpenPort(path, Baud, Line, false);
    if (why.empty()) {
      Stop();
      return true;
    }
    auto t =
        std::find_if(Tried.begin(), Tried.end(), [&](const TTried& x) { return x.Path == path; });
    if (t == Tried.end()) t = Tried.insert(Tried.end(), TTried{path, NowMs()});
    // With a first failure at 10000, a look at 12999 keeps trying and one at 13000 gives up. Later
    // ports in the list wait for the next Poll.
    if (NowMs() - t->FirstFailure >= OpenGraceMs) {
      Known.push_back(path);
      Tried.erase(t);
      failure = why;
      return false;
    }
  }
  return false;
}

bool TNewDeviceWait::WatchReadable(std::string& failure) {
  failure.clear();
  if (Inotify < 0) return false;
  alignas(inotify_event) char buffer[4096];
  // The descriptor is non-blocking, so read fails once the queue is empty and ends the loop. The
  // events' contents are not needed, because Poll lists the ports afresh.
  while (read(Inotify, buffer, sizeof buffer) > 0) {
  }
  return Poll(failure);
}
