/*
 * Starts, stops and resumes the log through the shared Log record; the path stays set after a
 * stop, so the toggle can reopen the same file.
 */
#include "app/log_file.h"

#include <fcntl.h>
#include <unistd.h>

#include "common/message_box.h"

namespace {

constexpr size_t LogBufferSize = 64 * 1024;  // flushed after every CR anyway

std::string BaseName(const std::string& path) {
  const size_t slash = path.rfind('/');
  // Without a slash the whole path is the name; "logs/a.txt" has its slash at 4 and gives "a.txt".
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

void Buffer(FILE* f) {
  // setvbuf must precede any other operation on the stream, so callers run this right after
  // opening; null means the open failed.
  if (f) std::setvbuf(f, nullptr, _IOFBF, LogBufferSize);
}

}  // namespace

void StartLog(const std::string& path) {
  LogClose();
  Log.LogPath = path;
  Log.LogFile = std::fopen(path.c_str(), "wb");
  Buffer(Log.LogFile);
  Log.Logging = true;
  Log.AtLineStart = true;
  if (!Log.LogFile) {
    Log.Logging = false;
    LogClose();
    ShowMessage(FramedMessage({"Could not open file:", BaseName(path)}));
  }
}

void StopLog() {
  Log.Logging = false;
  LogClose();
}

void ToggleLogAppend() {
  if (Log.Logging) {
    StopLog();
    return;
  }
  // Append only: a file that is gone is not made anew.
  const int fd =
      Log.LogPath.empty() ? -1 : open(Log.LogPath.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  FILE* f = fd >= 0 ? fdopen(fd, "ab") : nullptr;
  if (!f) {
    // A failed fdopen leaves the descriptor open; after a success the stream owns it.
    if (fd >= 0) close(fd);
    ShowMessage(FramedMessage({"Failed to append to log file"}));
    return;
  }
  // Reached only once the reopen has worked, so a failure leaves the record unchanged.
  LogClose();
  Buffer(f);
  Log.LogFile = f;
  Log.Logging = true;
  Log.AtLineStart = true;
}

std::string StartLogFromCommandLine(const std::string& path, bool append) {
  LogClose();
  Log.LogPath = path;
  Log.LogFile = std::fopen(path.c_str(), append ? "ab" : "wb");
  Buffer(Log.LogFile);
  Log.Logging = Log.LogFile != nullptr;
  Log.AtLineStart = true;
  if (Log.LogFile) return {};
  return FramedMessage({"Could not open file:", BaseName(path)});
}
