#pragma once
// The file dialogs (paste source, log file) must never read a file while
// the user browses: the detail view's type column and the icons would
// otherwise guess each file's type from its first bytes, and some files
// (/proc/kmsg, a FIFO on a network share) block a reader for good.
#include <QFileDialog>
#include <QFileIconProvider>

// File types and icons from names alone.
class TNameOnlyFileIcons : public QFileIconProvider {
 public:
  TNameOnlyFileIcons();
  QIcon icon(IconType type) const override;
  QIcon icon(const QFileInfo& info) const override;
  QString type(const QFileInfo& info) const override;

 private:
  QIcon FolderIcon, FileIcon, DriveIcon;  // made once here, read by the model's gatherer thread
};

// The dialog in its widget form (a desktop's own dialog guesses types from
// contents too), with types and icons from names alone.
void KeepFileDialogFromReadingFiles(QFileDialog& dialog);

// Qt's widget dialogs keep their state (a file dialog's folder, history and
// view at its destruction) in QtProject.conf of the user's configuration
// folder, with a lock file and temporary files beside it: files the user
// never chose. The program writes only its own files and the user's: Qt's
// settings are given a folder that cannot exist, so they read nothing and
// their writes end at QSettings' own access check, before any file is made.
// Called once, before the application object.
void KeepQtSettingsUnwritten();
