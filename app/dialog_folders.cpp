/*
 * Chooses where a file dialog opens, remembers where the last file was picked and proposes a log
 * name. The remembered folder lives in the options object under a key per dialog. It is tested
 * again at each use, since it may have been removed or become read-only meanwhile.
 */
#include "app/dialog_folders.h"

#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <cstdio>

namespace {

bool Usable(const std::string& folder, bool forSaving) {
  if (folder.empty()) return false;
  const QFileInfo info(QString::fromStdString(folder));
  if (!info.isDir()) return false;
  // access() rather than the permission bits: it knows root, ACLs and
  // read-only mounts.
  return access(folder.c_str(), forSaving ? (W_OK | X_OK) : (R_OK | X_OK)) == 0;
}

}  // namespace

std::string DialogStartFolder(const TOptionsFile& options, const std::string& key, bool forSaving) {
  for (const std::string& folder :
       {options.Text(key), QDir::homePath().toStdString(), QDir::tempPath().toStdString()})
    if (Usable(folder, forSaving))
      return QDir(QString::fromStdString(folder)).absolutePath().toStdString();
  // Reached when no candidate passed, so the caller gets a folder name even then, though not a
  // tested one.
  return QDir::tempPath().toStdString();
}

void RememberDialogFolder(TOptionsFile& options, const std::string& key,
                          const std::string& chosenFile) {
  // Without a chosen file the folder remembered earlier stays.
  if (chosenFile.empty()) return;
  options.SetText(key, QFileInfo(QString::fromStdString(chosenFile)).absolutePath().toStdString());
}

std::string ProposedLogName(int year, int month, int day) {
  char name[48];
  std::snprintf(name, sizeof name, "Vantrel64-%04d-%02d-%02d.log", year, month, day);
  return name;
}
