#pragma once
// Small text files the program reads and writes itself (settings, options,
// palette, paste sources, logs): an open that never waits and takes only
// regular files, a read that never takes more than a cap, one way of
// splitting lines, and a write that is whole or nothing.
#include <sys/types.h>

#include <cstdint>
#include <string>
#include <string_view>

// Opens path with flags (open(2)'s, O_CLOEXEC and O_NOCTTY added) only when
// it is a regular file. Anything else is refused before it is opened where
// possible (opening a terminal raises its modem lines), and the open itself
// never waits: a FIFO without a reader or writer, or a device, would hold it
// up. O_TRUNC empties the file only once it is known to be regular. The
// descriptor (blocking, as usual for a regular file), or -1 with errno set:
// EISDIR for a folder, EINVAL for a FIFO, device or socket.
int OpenRegularFile(const std::string& path, int flags, mode_t mode = 0666);

// What a message says of why a file could not be opened, read or written:
// the system's reason, "not a regular file" for OpenRegularFile's EINVAL.
std::string FileFailureReason(int error);

// A regular file opened for reading. The open never waits (a FIFO without a
// writer would hold it up) and anything but a regular file is refused, so a
// device or FIFO chosen by name cannot block or never end.
class TTextFileReader {
 public:
  TTextFileReader() = default;
  TTextFileReader(const TTextFileReader&) = delete;
  TTextFileReader& operator=(const TTextFileReader&) = delete;
  ~TTextFileReader();

  // False with Error() set when path cannot be opened or is not a regular
  // file (EISDIR for a folder, EINVAL for a FIFO, device or socket).
  bool Open(const std::string& path);
  // The file's size when it was opened.
  int64_t Size() const { return FileSize; }
  // Up to count bytes into buffer: the number read, 0 at the end, -1 on a
  // read error (Error() set). Interrupted reads are retried.
  ssize_t Read(void* buffer, size_t count);
  // The errno of the last failure.
  int Error() const { return LastError; }

 private:
  int Fd = -1;
  int64_t FileSize = 0;
  int LastError = 0;
};

// What ReadTextFile gave.
struct TTextFileRead {
  bool Ok = false;         // opened and read without an error
  bool Truncated = false;  // the file holds more than the cap allowed
  int Error = 0;           // errno of the failure when !Ok
};

// Reads at most maxBytes of the regular file at path into text.
TTextFileRead ReadTextFile(const std::string& path, size_t maxBytes, std::string& text);

// Lines ended by LF, CR or CR LF, in text given whole or in pieces: a CR at
// the end of one piece and an LF at the start of the next end one line.
class TLineSplitter {
 public:
  // The line starting at pos in piece; pos moves past its end. ended tells
  // whether a line end closed it (false: the piece ran out within the line).
  std::string_view Next(std::string_view piece, size_t& pos, bool& ended);

 private:
  bool PrevCR = false;  // the last piece ended with a CR
};

// A whole text line by line; past the end every line is empty.
class TLineReader {
 public:
  explicit TLineReader(std::string_view text) : Text(text) {}
  std::string_view Next() {
    bool ended;
    return Splitter.Next(Text, Pos, ended);
  }
  bool AtEnd() const { return Pos >= Text.size(); }
  // Where the next line starts.
  size_t Position() const { return Pos; }

 private:
  std::string_view Text;
  size_t Pos = 0;
  TLineSplitter Splitter;
};

// Replaces the file at path with text, whole or not at all: a temporary file
// beside the target, synced, renamed over it, and the folder synced. A path
// that is a symbolic link stays one and the file it names is replaced, but
// only when that is a regular file, or does not exist yet in a folder the
// user owns: a link to a FIFO, a device or a folder is refused and its
// target left alone. Returns 0, or the errno of the failure.
int WriteFileAtomically(const std::string& path, const std::string& text);

// The same replacement written in pieces, for text too large to hold whole:
// Begin, any number of Append, then Commit. Until Commit succeeds the target
// is as it was; a writer destroyed before (or after a failure) removes its
// temporary file. Each call returns 0, or the errno of the first failure.
class TAtomicFileWriter {
 public:
  TAtomicFileWriter() = default;
  TAtomicFileWriter(const TAtomicFileWriter&) = delete;
  TAtomicFileWriter& operator=(const TAtomicFileWriter&) = delete;
  ~TAtomicFileWriter();

  int Begin(const std::string& path);
  int Append(std::string_view text);
  int Commit();

 private:
  void Abandon();

  int Fd = -1;
  int Error = 0;
  std::string Target, Temp;
};
