#pragma once
// The options file, Vantrel64.options beside the settings file: the choices
// of the OPTIONS submenu and of the command line, as "key = value" lines.
// The settings file keeps its fixed format; everything added to the program
// since lives here, so either file can be read by what reads the other's
// format. Unknown keys are kept as they were, a damaged line is ignored (its
// option keeps its default), and the file is replaced whole or not at all;
// a file that could not be read whole is never replaced.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class TOptionsFile {
 public:
  // Reads path; a file that does not exist gives every option its default.
  // 0, or why a file that exists could not be read whole: its errno, or
  // EFBIG for one larger than MaxOptionsBytes (whose whole lines up to there
  // are read). Such a file is kept as it is: Write() leaves it alone.
  int Read(const std::string& path);
  // Writes every key to the path last read (or given), unknown ones included.
  // 0, or the errno of the failure; the read's error, without writing, for a
  // file that could not be read whole.
  int Write() const;
  int Write(const std::string& path);
  const std::string& Path() const { return FilePath; }
  // The read's error when the file at Path() is kept as it is, else 0.
  int KeptUnread() const { return ReadError; }

  // A key's value: the command line's for this run when it gave one, else
  // the stored one, else def. Integers outside lo..hi and flags that are not
  // 0/1, true/false, on/off or yes/no count as absent.
  std::string Text(const std::string& key, const std::string& def = {}) const;
  int64_t Integer(const std::string& key, int64_t def, int64_t lo, int64_t hi) const;
  bool Flag(const std::string& key, bool def) const;

  // Stores a value (and ends a command-line value of that key for this run).
  void SetText(const std::string& key, const std::string& value);
  void SetInteger(const std::string& key, int64_t value);
  void SetFlag(const std::string& key, bool value);
  // A value for this run only, from the command line: read first, never written.
  void SetForThisRun(const std::string& key, const std::string& value);

  // Stored entries in file order (for tests and the keys box).
  const std::vector<std::pair<std::string, std::string>>& Entries() const { return Stored; }

 private:
  const std::string* Find(const std::string& key) const;
  void Store(const std::string& key, std::string value);

  std::string FilePath;
  int ReadError = 0;  // the file at FilePath could not be read whole: never replaced
  std::vector<std::pair<std::string, std::string>> Stored;  // key, value, in file order
  std::unordered_map<std::string, size_t> StoredAt;         // key: its place in Stored
  std::unordered_map<std::string, std::string> ThisRun;     // command-line values
};

// The options file beside the settings file at settingsPath.
std::string OptionsPathFor(const std::string& settingsPath);

// A file this large holds far more than any options (a few kilobytes); the
// read stops there, so a huge file costs bounded time and memory.
constexpr size_t MaxOptionsBytes = 16 << 20;
