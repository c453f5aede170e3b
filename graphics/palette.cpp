#include "graphics/palette.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <string_view>

#include "common/integer_text.h"
#include "common/message_box.h"
#include "common/text_file.h"
#include "common/translation.h"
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
  // One byte past the limit tells whether the last line was read whole.
  if (ReadTextFile(path, MaxPaletteBytes + 1, text).Ok &&
      ParsePaletteText(text, text.size() > MaxPaletteBytes, values)) {
    for (int i = 0; i < 16; ++i) VtPalette[i] = values[i];
    if (SwapBlackWhite) InvertBlackWhite();
    return TPaletteFileResult::Read;
  }
  InstallDefaultPalette();
  // Under swap B/W the entries in memory hold 0 and 15 inverted; the defaults
  // must too, or the screen and the stored settings would show them swapped.
  if (SwapBlackWhite) InvertBlackWhite();
  ShowMessage(FramedMessage(
      {TText::translate("Palette", "Error reading .PAL file, using default VT palette")}));
  return TPaletteFileResult::Failed;
}
