#include "link/uucp_lock.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The PID a lock file names, 0 when it names none. Besides the ASCII form a
// few old programs write a binary int; both are read.
pid_t ReadLockPid(const std::string& lockFile) {
  const int fd = open(lockFile.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return 0;
  char text[32];
  const ssize_t n = read(fd, text, sizeof text - 1);
  close(fd);
  if (n <= 0) return 0;
  text[n] = 0;
  char* end = nullptr;
  const long pid = std::strtol(text, &end, 10);
  if (end != text && pid > 0 && pid <= INT_MAX) return pid_t(pid);
  if (n == sizeof(int)) {
    int binary;
    std::memcpy(&binary, text, sizeof binary);
    if (binary > 0) return pid_t(binary);
  }
  return 0;
}

bool Alive(pid_t pid) { return kill(pid, 0) == 0 || errno == EPERM; }

}  // namespace

std::string LockFolder() {
  const char* dir = std::getenv("VANTREL_LOCK_DIR");
  return dir && *dir ? dir : "/var/lock";
}

std::string LockFilePath(const std::string& device) {
  char* real = realpath(device.c_str(), nullptr);
  std::string node = real ? real : device;
  std::free(real);
  const size_t slash = node.find_last_of('/');
  if (slash != std::string::npos) node.erase(0, slash + 1);
  if (node.empty()) return {};
  return LockFolder() + "/LCK.." + node;
}

pid_t LockHolder(const std::string& lockFile) {
  const pid_t pid = ReadLockPid(lockFile);
  if (pid == 0 || pid == getpid() || !Alive(pid)) return 0;
  return pid;
}

pid_t TakeLock(const std::string& device, std::string& lockFile) {
  lockFile.clear();
  const std::string path = LockFilePath(device);
  if (path.empty()) return 0;
  char content[16];
  std::snprintf(content, sizeof content, "%10d\n", int(getpid()));
  // Two tries: the second after removing a stale lock.
  for (int attempt = 0; attempt < 2; ++attempt) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0) {
      const bool written = write(fd, content, 11) == 11;
      close(fd);
      if (!written) {
        unlink(path.c_str());
        return 0;
      }
      lockFile = path;
      return 0;
    }
    if (errno != EEXIST) return 0;  // no folder, not writable: no lock to keep
    const pid_t holder = ReadLockPid(path);
    if (holder == getpid()) return 0;  // ours already (another name of the device)
    if (holder != 0 && Alive(holder)) return holder;
    // Stale or unreadable: gone with its holder.
    if (unlink(path.c_str()) != 0 && errno != ENOENT) return 0;
  }
  return 0;
}

void ReleaseLock(std::string& lockFile) {
  if (!lockFile.empty() && ReadLockPid(lockFile) == getpid()) unlink(lockFile.c_str());
  lockFile.clear();
}
