#include "common/text_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "common/translation.h"

namespace {

// EISDIR for a folder, EINVAL for anything else but a regular file, 0 for one.
int RegularFileError(const struct stat& st) {
  return S_ISREG(st.st_mode) ? 0 : S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
}

}  // namespace

int OpenRegularFile(const std::string& path, int flags, mode_t mode) {
  struct stat st;
  if (stat(path.c_str(), &st) == 0) {
    if (const int error = RegularFileError(st)) {
      errno = error;
      return -1;
    }
  }
  const bool truncate = (flags & O_TRUNC) != 0;
  const int fd = open(path.c_str(), (flags & ~O_TRUNC) | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, mode);
  if (fd < 0) {
    // A FIFO put there since the check (ENXIO: no reader) is not a file either.
    if (errno == ENXIO) errno = EINVAL;
    return -1;
  }
  int error = fstat(fd, &st) == 0 ? RegularFileError(st) : errno;
  if (!error && truncate && ftruncate(fd, 0) != 0) error = errno;
  if (!error) {
    const int fl = fcntl(fd, F_GETFL);
    if (fl < 0 || fcntl(fd, F_SETFL, fl & ~O_NONBLOCK) != 0) error = errno;
  }
  if (error) {
    close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

std::string FileFailureReason(int error) {
  return error == EINVAL ? TText::translate("TextFile", "not a regular file")
                         : std::strerror(error);
}

TTextFileReader::~TTextFileReader() {
  if (Fd >= 0) close(Fd);  // a failing close of a read changes nothing
}

bool TTextFileReader::Open(const std::string& path) {
  if (Fd >= 0) close(Fd);
  Fd = OpenRegularFile(path, O_RDONLY);
  if (Fd < 0) {
    LastError = errno;
    return false;
  }
  struct stat st;
  FileSize = fstat(Fd, &st) == 0 ? int64_t(st.st_size) : 0;
  return true;
}

ssize_t TTextFileReader::Read(void* buffer, size_t count) {
  if (Fd < 0) {
    LastError = EBADF;
    return -1;
  }
  ssize_t n;
  do n = read(Fd, buffer, count);
  while (n < 0 && errno == EINTR);
  if (n < 0) LastError = errno;
  return n;
}

TTextFileRead ReadTextFile(const std::string& path, size_t maxBytes, std::string& text) {
  TTextFileRead result;
  text.clear();
  TTextFileReader file;
  if (!file.Open(path)) {
    result.Error = file.Error();
    return result;
  }
  const int64_t size = file.Size();
  text.reserve((size > 0 && uint64_t(size) < maxBytes ? size_t(size) : maxBytes) + 1);
  // One byte past the cap tells a file that holds more from one that fits.
  char buffer[65536];
  while (text.size() <= maxBytes) {
    const size_t want = maxBytes + 1 - text.size();
    const ssize_t n = file.Read(buffer, want < sizeof buffer ? want : sizeof buffer);
    if (n < 0) {
      result.Error = file.Error();
      return result;
    }
    if (n == 0) break;
    text.append(buffer, size_t(n));
  }
  if (text.size() > maxBytes) {
    result.Truncated = true;
    text.resize(maxBytes);
  }
  result.Ok = true;
  return result;
}

std::string_view TLineSplitter::Next(std::string_view piece, size_t& pos, bool& ended) {
  if (PrevCR && pos < piece.size()) {
    PrevCR = false;
    if (piece[pos] == '\n') ++pos;  // the LF of a CR LF split between pieces
  }
  const size_t start = pos;
  while (pos < piece.size() && piece[pos] != '\n' && piece[pos] != '\r') ++pos;
  const std::string_view line = piece.substr(start, pos - start);
  ended = pos < piece.size();
  if (ended) {
    if (piece[pos] == '\r') {
      if (pos + 1 < piece.size()) {
        if (piece[pos + 1] == '\n') ++pos;
      } else {
        PrevCR = true;
      }
    }
    ++pos;
  }
  return line;
}

namespace {

bool WriteAll(int fd, std::string_view text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a write to path replaces: path itself, or what its links lead to.
// 0, or why the write must not go ahead.
int ResolveTarget(const std::string& path, std::string& target) {
  target = path;
  struct stat st;
  if (lstat(path.c_str(), &st) != 0) return errno == ENOENT ? 0 : errno;
  if (!S_ISLNK(st.st_mode)) return S_ISREG(st.st_mode) ? 0 : S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
  if (char* real = realpath(path.c_str(), nullptr)) {
    target = real;
    std::free(real);
    if (stat(target.c_str(), &st) != 0) return errno;
    return S_ISREG(st.st_mode) ? 0 : S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
  }
  if (errno != ENOENT) return errno;
  // A dangling link: the file it names is created, but only in a folder of
  // the user's own, never somewhere another user could have pointed it.
  char link[4096];
  const ssize_t n = readlink(path.c_str(), link, sizeof link - 1);
  if (n <= 0) return n < 0 ? errno : ENOENT;
  link[n] = 0;
  target = link[0] == '/' ? std::string(link) : FolderOf(path) + '/' + link;
  struct stat folder;
  if (stat(FolderOf(target).c_str(), &folder) != 0) return errno;
  if (!S_ISDIR(folder.st_mode)) return ENOTDIR;
  if (folder.st_uid != geteuid()) return EACCES;
  // The new file must not itself be a dangling link of another level.
  if (lstat(target.c_str(), &st) == 0) return EINVAL;
  return 0;
}

}  // namespace

TAtomicFileWriter::~TAtomicFileWriter() { Abandon(); }

void TAtomicFileWriter::Abandon() {
  if (Fd >= 0) close(Fd);
  Fd = -1;
  if (!Temp.empty()) unlink(Temp.c_str());
  Temp.clear();
}

int TAtomicFileWriter::Begin(const std::string& path) {
  Abandon();
  Error = ResolveTarget(path, Target);
  if (Error) return Error;
  // Named for this process and this writer: two saves at once (the
  // monitor's, on workers) never share a temporary file.
  static std::atomic<unsigned> writers{0};
  const std::string temp = Target + ".new." + std::to_string(getpid()) + "." +
                           std::to_string(writers.fetch_add(1, std::memory_order_relaxed));
  Fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (Fd < 0) return Error = errno;
  Temp = temp;
  struct stat old;
  if (stat(Target.c_str(), &old) == 0) fchmod(Fd, old.st_mode & 07777);
  return 0;
}

int TAtomicFileWriter::Append(std::string_view text) {
  if (Error || Fd < 0) return Error ? Error : EBADF;
  errno = 0;
  if (!WriteAll(Fd, text)) Error = errno ? errno : EIO;
  if (Error) Abandon();
  return Error;
}

int TAtomicFileWriter::Commit() {
  if (Error || Fd < 0) return Error ? Error : EBADF;
  errno = 0;
  if (fsync(Fd) != 0) Error = errno ? errno : EIO;
  if (close(Fd) != 0 && !Error) Error = errno;
  Fd = -1;
  if (!Error && rename(Temp.c_str(), Target.c_str()) != 0) Error = errno;
  if (Error) {
    Abandon();
    return Error;
  }
  Temp.clear();
  // The rename itself reaches the disk with the folder.
  const int dfd = open(FolderOf(Target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    fsync(dfd);
    close(dfd);
  }
  return 0;
}

int WriteFileAtomically(const std::string& path, const std::string& text) {
  TAtomicFileWriter file;
  if (const int error = file.Begin(path)) return error;
  if (const int error = file.Append(text)) return error;
  return file.Commit();
}
