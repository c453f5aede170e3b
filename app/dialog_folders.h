#pragma once
// The folders the paste and log file dialogs start in: the folder last used
// for that dialog, kept in the options file, else the home folder. The
// program's own folder is never offered: once installed, nobody can write
// there.
#include <string>

#include "app/options_file.h"

// Options-file keys of the remembered folders.
inline constexpr const char* PasteFolderKey = "dialogs.paste.folder";
inline constexpr const char* LogFolderKey = "dialogs.log.folder";
inline constexpr const char* ScriptFolderKey = "dialogs.script.folder";

// The first of the remembered folder, the home folder and the temporary
// folder that is a folder (for saving: one the user may write to).
std::string DialogStartFolder(const TOptionsFile& options, const std::string& key, bool forSaving);
// Keeps the folder of the file chosen in the dialog under key.
void RememberDialogFolder(TOptionsFile& options, const std::string& key,
                          const std::string& chosenFile);
// The log file name the save dialog proposes for a date: Vantrel64-YYYY-MM-DD.log.
std::string ProposedLogName(int year, int month, int day);
