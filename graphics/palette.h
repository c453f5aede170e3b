#pragma once
// Operations on the 16-colour palette of the text screen: the font colour and
// dimmable text choices, and the optional palette file.
#include <string>

#include "common/palette_state.h"

void InstallDefaultPalette();
void InvertBlackWhite();

// The "font colour" entries by number: 1 "Red" .. 7 "WHITE", 8 "swap B/W".
constexpr int SwapBlackWhiteChoice = 8;
// Applies a font colour entry: leaves swap B/W if it is on, sets the default
// and current text colour (white for swap B/W) and enters swap B/W for entry
// 8. Other numbers change nothing. Cells already drawn keep their pixels.
void ChooseFontColour(int choice);
// The font colour entry now in effect: 8 under swap B/W, else the default
// text colour (what the settings file stores).
int FontColourChoice();
// "dimmable text": 0 "enabled", 1 "bright #1", 2 "bright #2"; other values
// change nothing.
void ChooseDimmableText(int mode);

// The running program's own file, resolved through /proc/self/exe (empty
// when it cannot be read).
std::string ProgramFilePath();
// file with its name's extension replaced by ".pal", or ".pal" appended when
// the name has none (a leading "." does not start an extension).
std::string PaletteFilePath(const std::string& file);
// The palette file to read: the one next to the program file, else the one
// beside the settings file (same directory and base name); empty when
// neither is a regular file.
std::string FindPaletteFile(const std::string& programFile, const std::string& settingsFile);

enum class TPaletteFileResult {
  Absent,  // no regular file at the path: nothing changed
  Read,    // all 16 entries taken from the file
  Failed,  // unreadable or malformed: defaults installed, message shown
};
// Reads 16 colour values, one a line (one empty line before a value is
// skipped; a space and what follows it, or a backspace and what follows it,
// are ignored). Under swap B/W entries 0 and 15 are inverted as they come in.
TPaletteFileResult ReadPaletteFile(const std::string& path);
