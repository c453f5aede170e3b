#pragma once
// The log of received text as the screen sees it: the open file and the
// per-byte write. Opening, stopping and resuming the log are the log file
// unit's (app/log_file.h); the screen writes through here, and the serial
// port's read writes the raw log.
#include <cstdint>
#include <cstdio>
#include <string>

struct TLogState {
  bool Logging = false;     // bytes are being written to the file
  FILE* LogFile = nullptr;  // open while logging
  std::string LogPath;      // the path the log is bound to, once chosen
  // The two log choices of the OPTIONS submenu, set by the main window:
  bool TimeStamps = false;  // each line starts with the time of day of its first byte
  bool Raw = false;         // every received byte as read, not the screen's text
  // Whether the next byte written starts a line (gets a time stamp); set by
  // the log file unit when logging starts, by the writes after an LF.
  bool AtLineStart = true;
  // Formatting the local time costs microseconds and lines come far more
  // often than seconds: the text of the last second stamped is kept.
  int64_t StampSecond = INT64_MIN;  // the second StampText is for
  char StampText[32] = {};          // "[YYYY-MM-DD HH:MM:SS"
};

extern TLogState Log;

// Writes one byte that reached the screen; flushes after CR. A failure ends
// logging silently. Writes nothing in the raw log.
void LogWriteByte(uint8_t b);
// The raw log: every received byte, unchanged (flushed after a CR as well).
void LogRawBytes(const uint8_t* bytes, int32_t count);
// Closes the file (errors ignored); Logging is left as it is.
void LogClose();
// The time stamp that starts a log line: "[2026-12-25 12:00:00.123] ", local
// time, for wallMs milliseconds since the epoch.
std::string LogTimeStamp(int64_t wallMs);
