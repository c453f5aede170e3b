/*
 * Holds options as an ordered list of key and value pairs, with a map from key to list index for
 * lookup. Read fills both from the file, the setters change them in memory, and Write turns the
 * list back into text. Values for this run sit in a separate map that Find consults first and
 * Write never touches. ReadError links reading to writing: while it is set, Write returns it and
 * leaves the file alone.
 */
#include "app/options_file.h"

#include <cerrno>
#include <string_view>

#include "common/integer_text.h"
#include "common/text_file.h"

namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// A key is a word of letters, digits, '_', '-' and '.'.
bool GoodKey(std::string_view key) {
  if (key.empty()) return false;
  for (const char c : key)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
          c == '-' || c == '.'))
      return false;
  return true;
}

// Values are one line each; line ends and other control bytes in a value
// would break the file's lines, so they never reach it.
std::string OneLine(const std::string& value) {
  std::string out;
  out.reserve(value.size());
  for (const char c : value)
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) out += c;
  return out;
}

}  // namespace

void TOptionsFile::Store(const std::string& key, std::string value) {
  // The current size is the index a new key will get; for a key already there it is ignored. So
  // "a=1, b=2, a=3" leaves a=3 in first place, then b=2. Entries must not be removed or reordered
  // without updating StoredAt.
  const auto [at, added] = StoredAt.try_emplace(key, Stored.size());
  if (added)
    Stored.emplace_back(key, std::move(value));
  else
    Stored[at->second].second = std::move(value);
}

int TOptionsFile::Read(const std::string& path) {
  FilePath = path;
  ReadError = 0;
  Stored.clear();
  StoredAt.clear();
  std::string text;
  const TTextFileRead read = ReadTextFile(path, MaxOptionsBytes, text);
  if (!read.Ok) {
    // A missing file is not an error, so a later Write may create it.
    ReadError = read.Error == ENOENT ? 0 : read.Error;
    return ReadError;
  }
  if (read.Truncated) {
    // The whole lines before the cut are read; the line it cuts is not.
    const size_t end = text.find_last_of("\r\n");
    // Without any line end in the text, nothing is kept.
    text.resize(end == std::string::npos ? 0 : end + 1);
    ReadError = EFBIG;
  }
  TLineReader lines(text);
  while (!lines.AtEnd()) {
    const std::string_view line = Trim(lines.Next());
    if (line.empty() || line.front() == '#') continue;
    // Only the first '=' splits the line: "a = b=c" gives key "a" and value "b=c".
    const size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;  // damaged: ignored
    const std::string_view key = Trim(line.substr(0, eq));
    if (!GoodKey(key)) continue;
    Store(std::string(key), std::string(Trim(line.substr(eq + 1))));
  }
  return ReadError;
}

int TOptionsFile::Write() const {
  if (ReadError) return ReadError;
  std::string text;
  // Comment lines and damaged lines were never stored, so a rewrite leaves them out.
  for (const auto& [key, value] : Stored) {
    text += key;
    text += " = ";
    text += value;
    text += '\n';
  }
  return WriteFileAtomically(FilePath, text);
}

int TOptionsFile::Write(const std::string& path) {
  if (path != FilePath) ReadError = 0;  // another file: nothing of it was unread
  FilePath = path;
  return Write();
}

// The pointer refers into the containers, so use it before anything is stored or erased.
const std::string* TOptionsFile::Find(const std::string& key) const {
  if (const auto it = ThisRun.find(key); it != ThisRun.end()) return &it->second;
  if (const auto it = StoredAt.find(key); it != StoredAt.end()) return &Stored[it->second].second;
  return nullptr;
}

std::string TOptionsFile::Text(const std::string& key, const std::string& def) const {
  const std::string* v = Find(key);
  return v ? *v : def;
}

int64_t TOptionsFile::Integer(const std::string& key, int64_t def, int64_t lo, int64_t hi) const {
  const std::string* v = Find(key);
  int64_t value;
  // Out of range means def, not the nearest bound: 50 with limits 1 to 10 and def 5 gives 5. The
  // parse comes first because value is unset until it succeeds.
  if (!v || !ParseInteger(*v, value) || value < lo || value > hi) return def;
  return value;
}

bool TOptionsFile::Flag(const std::string& key, bool def) const {
  const std::string* v = Find(key);
  if (!v) return def;
  if (*v == "1" || *v == "true" || *v == "on" || *v == "yes") return true;
  if (*v == "0" || *v == "false" || *v == "off" || *v == "no") return false;
  return def;
}

void TOptionsFile::SetText(const std::string& key, const std::string& value) {
  if (!GoodKey(key)) return;
  Store(key, OneLine(value));
  // Find looks in ThisRun first, so a value left there would hide the one just stored.
  ThisRun.erase(key);
}

void TOptionsFile::SetInteger(const std::string& key, int64_t value) {
  SetText(key, std::to_string(value));
}

void TOptionsFile::SetFlag(const std::string& key, bool value) { SetText(key, value ? "1" : "0"); }

void TOptionsFile::SetForThisRun(const std::string& key, const std::string& value) {
  if (GoodKey(key)) ThisRun[key] = OneLine(value);
}

std::string OptionsPathFor(const std::string& settingsPath) {
  const size_t slash = settingsPath.find_last_of('/');
  const size_t dot = settingsPath.find_last_of('.');
  // A dot counts only after the last slash: "/a.b/set" becomes "/a.b/set.options", and
  // "/a/set.cfg" becomes "/a/set.options".
  const std::string stem = dot != std::string::npos && (slash == std::string::npos || dot > slash)
                               ? settingsPath.substr(0, dot)
                               : settingsPath;
  return stem + ".options";
}
