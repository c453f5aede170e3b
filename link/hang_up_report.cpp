/*
 * Settles what the user sees when the device of a link goes away. ReportHangUp offers it to the
 * installed handler first, then shows the missing-device box if the path is gone, and otherwise
 * parks the error in LinkSupervision for a later decision. That record is a single shared slot, so
 * a newer hang-up replaces an older one.
 */
#include "link/hang_up_report.h"

#include <sys/stat.h>

#include <algorithm>
#include <vector>

#include "common/clock.h"
#include "common/message_box.h"
#include "common/translation.h"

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
  // The first test matters because calling an empty std::function throws.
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
  // The advice is one text, so that a translator can break its lines anew.
  std::vector<std::string> lines{TText::translate("HangUpReport", "Serial device symlink missing:"),
                                 path, ""};
  const std::string advice = TText::translate("HangUpReport",
                                              "If you are using a USB to serial bridge,\n"
                                              "please check that the USB cable has not\n"
                                              "been unplugged.");
  // Splits at each newline: "a\nb" has size 3, giving "a" at 0 and "b" at 2, then start is 4 and
  // the loop ends. The min turns npos into the text's end.
  for (size_t start = 0; start <= advice.size();) {
    const size_t end = std::min(advice.find('\n', start), advice.size());
    lines.push_back(advice.substr(start, end - start));
    start = end + 1;
  }
  return FramedMessage(lines);
}

void ReportHangUp(const std::string& path, const std::string& errorText) {
  // A hang-up is the device going away, whether or not its path has gone yet.
  if (HandOverDeviceGone(path)) {
    // Forgets any hang-up parked earlier, which the handler's takeover supersedes.
    LinkSupervision = TLinkSupervision{};
    return;
  }
  if (!DevicePathPresent(path.c_str())) {
    LinkSupervision = TLinkSupervision{};
    ShowMessage(DeviceMissingMessage(path));
    return;
  }
  LinkSupervision.HungUpPath = path;
  LinkSupervision.HungUpText = errorText;
  LinkSupervision.HungUpTime = NowMs();
}
