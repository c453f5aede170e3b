#pragma once
// Connecting to whichever serial device appears next (--new, OPTIONS "wait
// for a new device"): the ports present when the waiting starts are known;
// the first port port discovery lists that was not is opened at the chosen
// rate and line. A port that goes away while waiting is forgotten, so a
// board unplugged and plugged in again counts as new. Waiting costs an
// inotify watch on the device folder and the supervision tick's look.
#include <cstdint>
#include <string>
#include <vector>

#include "link/line_setting.h"

class TNewDeviceWait {
 public:
  TNewDeviceWait() = default;
  ~TNewDeviceWait();
  TNewDeviceWait(const TNewDeviceWait&) = delete;
  TNewDeviceWait& operator=(const TNewDeviceWait&) = delete;

  // Starts waiting; the ports there now are not new. baud and line are what
  // the new device is opened with.
  void Start(int32_t baud, const TLineSetting& line);
  void Stop();
  bool Waiting() const { return IsWaiting; }

  // Looks at the ports once: opens a new one when there is one. True when
  // the link has just come up. A new port that cannot be opened yet (its
  // permissions still being set) is tried again at the next look; once it
  // has failed for OpenGraceMs its failure is returned in `failure` and it
  // counts as known.
  bool Poll(std::string& failure);
  // The inotify descriptor on the device folder (-1 while not waiting);
  // WatchReadable reads its events and then polls.
  int WatchHandle() const { return Inotify; }
  bool WatchReadable(std::string& failure);

  static constexpr int64_t OpenGraceMs = 3000;

 private:
  struct TTried {
    std::string Path;
    int64_t FirstFailure = 0;
  };
  std::vector<std::string> CurrentPorts() const;  // device paths, as DevRoot names them

  bool IsWaiting = false;
  int32_t Baud = 0;
  TLineSetting Line;
  int64_t Started = 0;             // when the waiting began (a connection since ends it)
  std::vector<std::string> Known;  // ports that are not new
  std::vector<TTried> Tried;       // new ports that could not be opened yet
  int Inotify = -1;                // watch on the device folder while waiting
};
