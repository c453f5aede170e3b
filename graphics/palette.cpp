#include "graphics/palette.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <string_view>

#include "common/integer_text.h"
#include "common/message_box.h"
#include "terminal/screen.h"

void InstallDefaultPalette() {
  for (int i = 0; i < 16; ++i) VtPalette[i] = DefaultPalette[i];
}

void InvertBlackWhite() {
  VtPalette[0] = 0xFFFFFF - VtPalette[0];
  VtPalette[15] = 0xFFFFFF - VtPalette[15];
}

void ChooseFontColour(int choice) {
  if (choice < 1 || choice > SwapBlackWhiteChoice) return;
  if (SwapBlackWhite) {
    InvertBlackWhite();
    SwapBlackWhite = false;
  }
  ScreenState.DefaultForeColour = ScreenState.ForeColour = choice < 7 ? choice : 7;
  if (choice == SwapBlackWhiteChoice) {
    InvertBlackWhite();
    SwapBlackWhite = true;
  }
}

int FontColourChoice() {
  return SwapBlackWhite ? SwapBlackWhiteChoice : ScreenState.DefaultForeColour;
}

void ChooseDimmableText(int mode) {
  if (mode >= 0 && mode <= 2) ScreenState.DimmableText = mode;
}

std::string ProgramFilePath() {
  char buf[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", buf, sizeof buf);
  if (n <= 0 || size_t(n) >= sizeof buf) return {};
  return std::string(buf, size_t(n));
}

std::string PaletteFilePath(const std::string& file) {
  const size_t nameStart = file.rfind('/') == std::string::npos ? 0 : file.rfind('/') + 1;
  const size_t dot = file.rfind('.');
  if (dot == std::string::npos || dot <= nameStart) return file + ".pal";
  return file.substr(0, dot) + ".pal";
}

namespace {

// A regular file, symbolic links followed. Anything else (a directory, a
// FIFO or device that would block or never end) counts as no file.
bool IsRegularFile(const std::string& path) {
  struct stat st;
  return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// A palette file is 16 short lines; what lies beyond this is never needed, and
// a file that holds fewer than 16 lines within it is not a palette file.
constexpr size_t MaxPaletteBytes = 1 << 20;

// Reads up to MaxPaletteBytes + 1 bytes; false on any read error.
bool ReadHead(const std::string& path, std::string& text) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st;
  bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
  text.clear();
  char buf[65536];
  while (ok && text.size() <= MaxPaletteBytes) {
    const ssize_t n = read(fd, buf, std::min(sizeof buf, MaxPaletteBytes + 1 - text.size()));
    if (n < 0) {
      ok = false;
    } else if (n == 0) {
      break;
    } else {
      text.append(buf, size_t(n));
    }
  }
  close(fd);  // a failing close changes nothing
  return ok;
}

// Lines ended by LF, CR or CR LF; past the end every line is empty.
class TLineReader {
 public:
  explicit TLineReader(std::string_view text) : Text(text) {}
  std::string_view Next() {
    const size_t start = Pos;
    while (Pos < Text.size() && Text[Pos] != '\n' && Text[Pos] != '\r') ++Pos;
    const std::string_view line = Text.substr(start, Pos - start);
    if (Pos < Text.size()) {
      if (Text[Pos] == '\r' && Pos + 1 < Text.size() && Text[Pos + 1] == '\n') ++Pos;
      ++Pos;
    }
    return line;
  }
  size_t Position() const { return Pos; }

 private:
  std::string_view Text;
  size_t Pos = 0;
};

bool ParsePaletteText(std::string_view text, bool truncated, Colour (&out)[16]) {
  TLineReader lines(text);
  for (int i = 0; i < 16; ++i) {
    std::string_view line = lines.Next();
    if (line.empty()) line = lines.Next();
    // A line that runs into the read limit was not read whole.
    if (truncated && lines.Position() >= text.size()) return false;
    line = line.substr(0, line.find(' '));
    line = line.substr(0, line.find('\b'));
    int64_t value;
    if (!ParseInteger(line, value)) return false;
    out[i] = Colour(value);  // taken as it is, no range check
  }
  return true;
}

}  // namespace

std::string FindPaletteFile(const std::string& programFile, const std::string& settingsFile) {
  for (const std::string* file : {&programFile, &settingsFile}) {
    if (file->empty()) continue;
    const std::string path = PaletteFilePath(*file);
    if (IsRegularFile(path)) return path;
  }
  return {};
}

TPaletteFileResult ReadPaletteFile(const std::string& path) {
  if (!IsRegularFile(path)) return TPaletteFileResult::Absent;
  std::string text;
  Colour values[16];
  if (ReadHead(path, text) && ParsePaletteText(text, text.size() > MaxPaletteBytes, values)) {
    for (int i = 0; i < 16; ++i) VtPalette[i] = values[i];
    if (SwapBlackWhite) InvertBlackWhite();
    return TPaletteFileResult::Read;
  }
  InstallDefaultPalette();
  // Under swap B/W the entries in memory hold 0 and 15 inverted; the defaults
  // must too, or the screen and the stored settings would show them swapped.
  if (SwapBlackWhite) InvertBlackWhite();
  ShowMessage(FramedMessage({"Error reading .PAL file, using default VT palette"}));
  return TPaletteFileResult::Failed;
}
