#pragma once
// The log file: starting, stopping and resuming the log of received text
// (the bytes the screen shows: BS, TAB, LF, CR and 32..126, raw, flushed
// after every CR; or, as chosen, every received byte, and time stamps).
#include <string>

#include "common/log_sink.h"

// Binds the log to path (chosen in the save dialog) and starts it from an
// empty file; a failure shows "Could not open file:" with the file's name and
// why. Every log open takes only a regular file and never waits: a FIFO, a
// device or a folder is refused as "not a regular file".
void StartLog(const std::string& path);
// Stops logging; the log stays bound to its path.
void StopLog();
// The log hotkey: stops logging, or resumes it at the end of the bound file
// (which it never creates); a failure shows "Failed to append to log file"
// (and why, once a file was chosen).
void ToggleLogAppend();

// The log the command line asks for (--log FILE, with --log-append at its
// end, the file made when missing), started when the port connects. Returns
// the message for a failure (empty when logging), which the caller shows
// after its handler.
std::string StartLogFromCommandLine(const std::string& path, bool append);
