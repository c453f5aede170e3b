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
