#pragma once
// The settings file: the last connection, the screen font and cell size, the
// colour choices, the bell volume and the palette, kept from one run to the
// next. Read once at start-up, written once at shut-down.
#include <string>

extern std::string SettingsPath;  // the file, computed at start-up by SettingsPathFor

// DIR + title + ".cfg", where DIR is $XDG_CONFIG_HOME when set and not
// empty, else $HOME + "/.config", else the relative ".config"; a "/" is
// added wherever one is missing.
std::string SettingsPathFor(const std::string& title);

// Applies the file's values as they are read; values read before an error
// stay in effect. True only when the whole file was read without error.
// A missing file, a directory or anything but a regular file gives false
// with nothing changed. unreadable, when given, gets why a regular file that
// exists could not be read whole (its errno, EFBIG when larger than the read
// takes), else 0: such a file must not be replaced by WriteSettings.
bool ReadSettings(int* unreadable = nullptr);

// Writes the current values. The new file is written beside the old one,
// flushed to disk and then renamed over it, so a failure leaves the old file
// whole. Failures are reported by message box.
void WriteSettings();

// The settings file's 26 lines for the current values.
std::string SettingsText();
