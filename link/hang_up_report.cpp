/*
 * Offers a lost device to the installed handler first and shows a message box only when that
 * declines. A hang-up whose path still exists is parked in LinkSupervision for the supervision
 * tick to decide. A hang-up settled at once clears that record instead, so no stale report
 * follows.
 */
#include "link/hang_up_report.h"

#include <sys/stat.h>

#include "common/clock.h"
#include "common/message_box.h"

TLinkSupervision LinkSupervision;

namespace {
TDeviceGoneHandler DeviceGoneHandler;  // set by the main window; empty: always the box
}  // namespace

TDeviceGoneHandler SetDeviceGoneHandler(TDeviceGoneHandler handler) {
  TDeviceGoneHandler old = std::move(DeviceGoneHandler);
  DeviceGoneHandler = std::move(handler);
  return old;
}

bool HandOverDeviceGone(const std::string& path) {
  // Calling an empty std::function throws, so it is tested first.
  return DeviceGoneHandler && DeviceGoneHandler(path);
}

void ReportDeviceGone(const std::string& path) {
  if (!HandOverDeviceGone(path)) ShowMessage(DeviceMissingMessage(path));
}

bool DevicePathPresent(const char* path) {
  struct stat st;
  return stat(path, &st) == 0 && !S_ISDIR(st.st_mode);
}

std::string DeviceMissingMessage(const std::string& path) {
  return FramedMessage({"Serial device symlink missing:", path, "",
                        "If you are using a USB to serial bridge,",
                        "please check that the USB cable has not", "been unplugged."});
}

void ReportHangUp(const std::string& path, const std::string& errorText) {
  // A hang-up is the device going away, whether or not its path has gone yet.
  if (HandOverDeviceGone(path)) {
    LinkSupervision = TLinkSupervision{};
    return;
  }
  if (!DevicePathPresent(path.c_str())) {
    // Cleared before the box opens: a tick run from the box's event loop must not find an older
    // report.
    LinkSupervision = TLinkSupervision{};
    ShowMessage(DeviceMissingMessage(path));
    return;
  }
  LinkSupervision.HungUpPath = path;
  LinkSupervision.HungUpText = errorText;
  LinkSupervision.HungUpTime = NowMs();
}
