#include "ui/ui_file_dialog.h"

#include <QCoreApplication>
#include <QMimeDatabase>
#include <QSettings>

namespace {

// Owned by the dialog, so it lives exactly as long as the dialog's model.
class TIconsHolder : public QObject {
 public:
  explicit TIconsHolder(QObject* parent) : QObject(parent) {}
  // QFileDialog does not take ownership of an icon provider, which is no QObject and so cannot be
  // the dialog's child itself.
  TNameOnlyFileIcons Icons;
};

}  // namespace

TNameOnlyFileIcons::TNameOnlyFileIcons()
    : FolderIcon(QFileIconProvider::icon(Folder)),
      FileIcon(QFileIconProvider::icon(File)),
      DriveIcon(QFileIconProvider::icon(Drive)) {}

QIcon TNameOnlyFileIcons::icon(IconType type) const { return QFileIconProvider::icon(type); }

QIcon TNameOnlyFileIcons::icon(const QFileInfo& info) const {
  // Root comes first, because it is a directory too and would otherwise get the folder icon.
  if (info.isRoot()) return DriveIcon;
  return info.isDir() ? FolderIcon : FileIcon;
}

QString TNameOnlyFileIcons::type(const QFileInfo& info) const {
  if (info.isRoot()) return QCoreApplication::translate("TNameOnlyFileIcons", "Drive");
  if (info.isDir()) return QCoreApplication::translate("TNameOnlyFileIcons", "Folder");
  const QMimeType mime =
      QMimeDatabase().mimeTypeForFile(info.fileName(), QMimeDatabase::MatchExtension);
  return mime.comment().isEmpty() ? mime.name() : mime.comment();
}

void KeepFileDialogFromReadingFiles(QFileDialog& dialog) {
  // This must precede the provider: a native dialog has no widget model to take it.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setIconProvider(&(new TIconsHolder(&dialog))->Icons);
}

void KeepQtSettingsUnwritten() {
  // A device node, never a folder: QSettings cannot make a folder there, nor
  // a file in it, so it ends with its access error and leaves no trace.
  const QString nowhere = QStringLiteral("/dev/null");
  for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
    QSettings::setPath(format, QSettings::UserScope, nowhere);
}
