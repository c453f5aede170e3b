#pragma once
// Auto-reconnect: when the device of the link goes away (unplugged, a board
// that resets and re-enumerates), the link waits for the same path instead
// of showing a box, and comes back at the same rate and line settings as soon
// as the path can be opened again. Waiting costs an inotify watch on the
// path's folder and the supervision tick's look at the path; nothing polls.
#include <cstdint>
#include <string>

#include "link/line_setting.h"

class TAutoReconnect {
 public:
  TAutoReconnect() = default;
  ~TAutoReconnect();
  TAutoReconnect(const TAutoReconnect&) = delete;
  TAutoReconnect& operator=(const TAutoReconnect&) = delete;

  // Switched off, a waiting link stops waiting.
  void SetEnabled(bool on);
  bool Enabled() const { return IsEnabled; }

  // The link to path is already offline because its device went away. When
  // switched on, starts waiting for path (at the last connection's rate and
  // line settings) and returns true; else false: the caller tells the user.
  // A pseudo-terminal's own /dev/pts/N is never waited for (its number is
  // soon another terminal's).
  bool DeviceGone(const std::string& path);
  bool Waiting() const { return IsWaiting; }
  // The path waited for; empty while not waiting.
  const std::string& WaitingFor() const { return Path; }
  // Ends the waiting (disconnect).
  void Stop();

  // Looks at the path once (the supervision tick): when it is there, opens
  // it. True when the link has just come back.
  bool Poll();
  // The inotify descriptor to watch for readability (-1 before the first
  // waiting); WatchReadable reads its events and then polls.
  int WatchHandle() const { return Inotify; }
  bool WatchReadable();

  static constexpr int64_t RetryMs = 1000;

  // How the last attempt to reopen failed (empty: none failed yet).
  const std::string& LastFailure() const { return Failure; }

 private:
  void Arm();     // watches the nearest existing folder on the way to Path
  void Disarm();  // no watch

  bool IsEnabled = false;  // the OPTIONS switch "auto-reconnect"
  bool IsWaiting = false;  // the link waits for Path
  std::string Path;        // the device path waited for
  int32_t Baud = 0;        // the rate to reopen it at
  TLineSetting Line;       // the line settings to reopen it with
  std::string Failure;     // the last failed attempt's message
  int Inotify = -1;        // inotify instance, made at the first waiting
  int Watch = -1;          // the watch on WatchedDir, -1 none
  std::string WatchedDir;  // the folder watched
  int64_t LastTry = 0;     // a network port: when the last connect was started
};
