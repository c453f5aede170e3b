#include "app/log_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "common/message_box.h"
#include "common/text_file.h"
#include "common/translation.h"

namespace {

constexpr size_t LogBufferSize = 64 * 1024;  // flushed after every CR anyway

std::string BaseName(const std::string& path) {
  const size_t slash = path.rfind('/');
  // Without a slash the whole path is the name; "logs/a.txt" has its slash at 4 and gives "a.txt".
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The log file opened with flags, buffered; nullptr with errno set. Only a
// regular file is taken, and the open never waits: a FIFO or a device named
// as the log would hold up the window.
FILE* OpenLogFile(const std::string& path, int flags) {
  const int fd = OpenRegularFile(path, O_WRONLY | flags);
  if (fd < 0) return nullptr;
  FILE* f = fdopen(fd, (flags & O_APPEND) ? "ab" : "wb");
  if (!f) {
    const int error = errno;
    close(fd);
    errno = error;
    return nullptr;
  }
  std::setvbuf(f, nullptr, _IOFBF, LogBufferSize);
  return f;
}

}  // namespace

void StartLog(const std::string& path) {
  LogClose();
  Log.LogPath = path;
  Log.LogFile = OpenLogFile(path, O_CREAT | O_TRUNC);
  const int error = errno;
  Log.Logging = true;
  Log.AtLineStart = true;
  if (!Log.LogFile) {
    Log.Logging = false;
    LogClose();
    ShowMessage(FramedMessage({TText::translate("LogFile", "Could not open file:"), BaseName(path),
                               FileFailureReason(error)}));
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
  if (Log.LogPath.empty()) {
    ShowMessage(FramedMessage({TText::translate("LogFile", "Failed to append to log file")}));
    return;
  }
  // Append only: a file that is gone is not made anew.
  FILE* f = OpenLogFile(Log.LogPath, O_APPEND);
  if (!f) {
    ShowMessage(FramedMessage(
        {TText::translate("LogFile", "Failed to append to log file"), FileFailureReason(errno)}));
    return;
  }
  LogClose();
  Log.LogFile = f;
  Log.Logging = true;
  Log.AtLineStart = true;
}

std::string StartLogFromCommandLine(const std::string& path, bool append) {
  LogClose();
  Log.LogPath = path;
  Log.LogFile = OpenLogFile(path, O_CREAT | (append ? O_APPEND : O_TRUNC));
  const int error = errno;
  Log.Logging = Log.LogFile != nullptr;
  Log.AtLineStart = true;
  if (Log.LogFile) return {};
  return FramedMessage({TText::translate("LogFile", "Could not open file:"), BaseName(path),
                        FileFailureReason(error)});
}
