#include "link/link_supervision.h"

#include "common/clock.h"
#include "common/message_box.h"
#include "link/port_address.h"
#include "link/serial_port.h"

namespace {

void DecideHangUp() {
  TLinkSupervision& s = LinkSupervision;
  if (s.HungUpPath.empty()) return;
  // A new connection since the hang-up makes the old report moot.
  if (PortOnline()) {
    s = TLinkSupervision{};
    return;
  }
  const bool gone = !DevicePathPresent(s.HungUpPath.c_str());
  if (!gone && Elapsed(s.HungUpTime) < HangUpGraceMs) return;
  const std::string path = s.HungUpPath, text = s.HungUpText;
  s = TLinkSupervision{};
  if (gone)
    ReportDeviceGone(path);
  else
    ShowMessage(text);
}

}  // namespace

void Timer4Timer() {
  PortConnectStep();  // a network connect that has ended, or passed its limit
  DecideHangUp();
  if (!PortOnline()) return;
  // A network port has no path to watch: its connection ends it.
  if (IsNetworkName(Port.PortName) || DevicePathPresent(Port.PortName.c_str())) return;
  // The status refresh empties PortName once the link is offline, so the
  // path is kept for the message first.
  const std::string path = Port.PortName;
  ClosePort();
  ReportDeviceGone(path);
}
