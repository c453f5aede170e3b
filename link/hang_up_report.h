#pragma once
// A device that hung up: whether its path is gone (an unplugged bridge) or
// still there (an error of a device that stays), and the message for each.
// Written by the serial port when a read or write finds the hang-up, decided
// by the supervision tick.
#include <cstdint>
#include <functional>
#include <string>

// A hang-up seen while the device's path still existed. The kernel hangs a
// vanishing device up a moment before its node and links go, so the report
// waits a little to learn which it is.
struct TLinkSupervision {
  std::string HungUpPath;  // path of the link that hung up; empty: nothing waits
  std::string HungUpText;  // the read or write error shown if the path stays
  int64_t HungUpTime = 0;  // when it hung up
};

extern TLinkSupervision LinkSupervision;

// How long a hung-up device's path may stay before the hang-up is reported
// as the read or write error it gave.
constexpr int64_t HangUpGraceMs = 250;

// True when path names an existing entry that is not a directory, following
// symbolic links (a dangling link is missing).
bool DevicePathPresent(const char* path);

// The message for a device whose path has gone.
std::string DeviceMissingMessage(const std::string& path);

// The link has hung up and is already offline: reports the device missing
// when path is gone, else waits (see TLinkSupervision) before deciding.
void ReportHangUp(const std::string& path, const std::string& errorText);

// What may take over a device that went away instead of the box: the main
// window installs its auto-reconnect here. It returns true when it took the
// device over (no box then), false to leave the box to be shown.
using TDeviceGoneHandler = std::function<bool(const std::string& path)>;
// Replaces the handler (empty: none, every device gone gets its box);
// returns the previous one.
TDeviceGoneHandler SetDeviceGoneHandler(TDeviceGoneHandler handler);
// The link to path is already offline because its device went away: true
// when the handler took it over, else the caller shows its box.
bool HandOverDeviceGone(const std::string& path);
// The box for a device whose path has gone, unless the handler takes it.
void ReportDeviceGone(const std::string& path);
