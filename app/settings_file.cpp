#include "app/settings_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFontInfo>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "common/bell_state.h"
#include "common/integer_text.h"
#include "common/message_box.h"
#include "common/text_file.h"
#include "common/translation.h"
#include "graphics/palette.h"
#include "graphics/screen_font.h"
#include "link/serial_port.h"
#include "terminal/screen.h"

std::string SettingsPath = "~/.config/Vantrel64.cfg";

namespace {

const char* const FormatMark = "v4";
// A well-formed file is well under 10 KiB; reading stops here, so a huge or
// endless file costs bounded time and memory.
constexpr size_t MaxSettingsBytes = 1 << 20;

std::string WithSlash(std::string dir) {
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimFront(std::string_view s) {
  while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
  return s;
}

// The file's text read line by line the way the fields need it.
class TSettingsReader {
 public:
  explicit TSettingsReader(std::string_view text) : Lines(text) {}

  bool AtEnd() const { return Lines.AtEnd(); }

  // The rest of the current line (empty at the end of the file).
  std::string_view Line() { return Lines.Next(); }

  // One number: blanks and empty lines before it skipped, the token ending
  // at a blank or the line end, the rest of that line ignored. At the end of
  // the file it is 0.
  bool Number(int64_t& value) {
    while (!AtEnd()) {
      const std::string_view line = TrimFront(Line());
      if (line.empty()) continue;
      size_t end = 0;
      while (end < line.size() && !IsBlank(line[end])) ++end;
      return ParseInteger(line.substr(0, end), value);
    }
    value = 0;
    return true;
  }

  // A whole line holding one number after optional leading blanks.
  bool WholeLineNumber(int64_t& value) {
    if (AtEnd()) return false;
    const std::string_view line = TrimFront(Line());
    return !line.empty() && ParseInteger(line, value);
  }

 private:
  TLineReader Lines;
};

// The stored font: the face on line 4 at the size on line 5, style normal.
// A size the font system cannot draw leaves the default font.
void ApplyFontSize(int64_t points) {
  if (points >= 1 && points <= MaxFontPoints)
    ScreenFont.setPointSize(int(points));
  else
    ScreenFont = DefaultScreenFont();
}

// 0, or the errno of the first folder that could not be made.
int MakeDirectories(const std::string& dir) {
  struct stat st;
  if (dir.empty()) return 0;
  if (stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
  const size_t slash = dir.find_last_of('/');
  if (slash != std::string::npos && slash > 0)
    if (const int error = MakeDirectories(dir.substr(0, slash))) return error;
  return mkdir(dir.c_str(), 0777) == 0 || errno == EEXIST ? 0 : errno;
}

}  // namespace

std::string SettingsPathFor(const std::string& title) {
  std::string dir;
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  const char* home = std::getenv("HOME");
  if (xdg && *xdg)
    dir = WithSlash(xdg);
  else if (home)
    dir = WithSlash(home) + ".config/";
  else
    dir = ".config/";
  return dir + title + ".cfg";
}

bool ReadSettings(int* unreadable) {
  if (unreadable) *unreadable = 0;
  struct stat st;
  if (stat(SettingsPath.c_str(), &st) != 0) {
    if (unreadable && errno != ENOENT) *unreadable = errno;
    return false;
  }
  if (S_ISDIR(st.st_mode)) return false;
  std::string text;
  const TTextFileRead read = ReadTextFile(SettingsPath, MaxSettingsBytes, text);
  if (unreadable) {
    // What is not a regular file is never replaced anyway (the write says so).
    const bool notRegular = read.Error == EINVAL || read.Error == EISDIR;
    *unreadable = read.Truncated ? EFBIG : read.Ok || notRegular ? 0 : read.Error;
  }
  if (!read.Ok) return false;
  TSettingsReader in(text);
  int64_t v = 0;

  if (in.Line() == FormatMark) {
    Port.LastPortName = std::string(in.Line());
    if (!in.Number(v)) return false;
    Port.LastBaud = int32_t(v);
    ScreenFont.setFamily(QString::fromStdString(std::string(in.Line())));
    if (!in.Number(v)) return false;
    ApplyFontSize(v);
    if (!in.Number(v)) return false;
    CellWidth = int(v);
    if (!in.Number(v)) return false;
    CellHeight = int(v);
    // The menus' check marks follow these records (the window syncs them).
    if (!in.Number(v)) return false;
    if (v < 1 || v > 8) v = 7;
    if (v == 8) SwapBlackWhite = true;
    ScreenState.DefaultForeColour = ScreenState.ForeColour = v == 8 ? 7 : int32_t(v);
    if (!in.Number(v)) return false;
    ScreenState.DimmableText = v >= 0 && v <= 2 ? int32_t(v) : 0;
  }
  if (!in.Number(v)) return false;
  BellVolume = uint8_t(v < 0 ? 0 : v > 100 ? 100 : v);
  for (Colour& entry : VtPalette) {
    if (!in.WholeLineNumber(v)) return false;
    entry = Colour(uint32_t(v));
  }
  if (SwapBlackWhite) InvertBlackWhite();
  return true;
}

std::string SettingsText() {
  std::string out;
  auto line = [&out](const std::string& s) { out += s + '\n'; };
  line(FormatMark);
  line(Port.LastPortName);
  line(std::to_string(Port.LastBaud));
  line(ScreenFont.family().toStdString());
  line(std::to_string(ScreenFontPoints()));
  line(std::to_string(CellWidth));
  line(std::to_string(CellHeight));
  line(std::to_string(SwapBlackWhite ? 8 : ScreenState.DefaultForeColour));
  line(std::to_string(ScreenState.DimmableText));
  line(std::to_string(int(BellVolume.load())));
  for (int i = 0; i < 16; ++i) {
    uint32_t value = VtPalette[i];
    if (SwapBlackWhite && (i == 0 || i == 15)) value = 0xFFFFFF - value;
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%06X", unsigned(value));
    line(hex);
  }
  return out;
}

void WriteSettings() {
  const size_t slash = SettingsPath.find_last_of('/');
  const std::string dir =
      slash == std::string::npos ? std::string() : SettingsPath.substr(0, slash);
  if (const int error = MakeDirectories(dir)) {
    ShowMessage(
        FramedMessage({TText::translate("SettingsFile", "Failed to create config directory"), dir,
                       std::strerror(error)}));
    return;
  }
  // A settings file that is a symbolic link stays one: the file it names is
  // replaced, when that is a regular file.
  if (const int error = WriteFileAtomically(SettingsPath, SettingsText()))
    ShowMessage(FramedMessage({TText::translate("SettingsFile", "Failed to write to config file"),
                               SettingsPath, std::strerror(error)}));
}
