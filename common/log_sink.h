#pragma once
// The log of received text as the screen sees it: the open file and the
// per-byte write. Opening, stopping and resuming the log are the log file
// unit's (app/log_file.h); the screen writes through here.
#include <cstdint>
#include <cstdio>
#include <string>

struct TLogState {
  bool Logging = false;     // bytes are being written to the file
  FILE* LogFile = nullptr;  // open while logging
  std::string LogPath;      // the path the log is bound to, once chosen
};

extern TLogState Log;

// Writes one byte that reached the screen; flushes after CR. A failure ends
// logging silently.
void LogWriteByte(uint8_t b);
// Closes the file (errors ignored); Logging is left as it is.
void LogClose();
