// The file dialogs guess no file's type from its contents: a file named
// without an extension that starts like a PNG picture is a plain file to
// them, while Qt's own provider reads it and calls it a picture.
#include "ui/ui_file_dialog.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileSystemModel>
#include <QTemporaryDir>
#include <fstream>
#include <set>
#include <string>

namespace {

class FileDialogTypes : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Dir.isValid());
    // The PNG signature and the start of its first chunk.
    std::ofstream(Path().toStdString(), std::ios::binary)
        << std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
  }
  QString Path() const { return Dir.filePath("picture"); }
  QTemporaryDir Dir;
};

TEST_F(FileDialogTypes, TypesComeFromNamesAlone) {
  const QFileInfo info(Path());
  ASSERT_TRUE(QFileIconProvider().type(info).contains("PNG")) << "the stock provider sniffs";
  const TNameOnlyFileIcons icons;
  EXPECT_FALSE(icons.type(info).contains("PNG"));
  EXPECT_EQ(icons.type(QFileInfo(Dir.path())), "Folder");
  EXPECT_FALSE(icons.icon(info).isNull());
}

TEST_F(FileDialogTypes, TheDialogsDetailViewReadsNoFile) {
  QFileDialog dialog(nullptr, QString(), Dir.path());
  dialog.setViewMode(QFileDialog::Detail);
  KeepFileDialogFromReadingFiles(dialog);
  EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
  EXPECT_NE(dynamic_cast<TNameOnlyFileIcons*>(dialog.iconProvider()), nullptr);
  dialog.show();
  auto* model = dialog.findChild<QFileSystemModel*>();
  ASSERT_NE(model, nullptr);
  QModelIndex file;
  for (int i = 0; i < 2000 && !file.isValid(); ++i) {
    QCoreApplication::processEvents();
    file = model->index(Path());
  }
  ASSERT_TRUE(file.isValid());
  EXPECT_FALSE(model->type(file).contains("PNG")) << model->type(file).toStdString();
  dialog.hide();
}

// The configuration folder's entries (the test program's own, private one).
std::set<std::string> ConfigEntries() {
  std::set<std::string> names;
  const QDir config(qEnvironmentVariable("XDG_CONFIG_HOME"));
  for (const QString& name :
       config.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
    names.insert(name.toStdString());
  return names;
}

// Qt's dialogs would keep their state in QtProject.conf (a lock file and
// temporary files with it) when they go; the program writes only its own.
TEST_F(FileDialogTypes, ADialogThatGoesLeavesNothingInTheConfigurationFolder) {
  ASSERT_FALSE(qEnvironmentVariable("XDG_CONFIG_HOME").isEmpty());
  const std::set<std::string> before = ConfigEntries();
  KeepQtSettingsUnwritten();
  for (const QFileDialog::AcceptMode mode : {QFileDialog::AcceptOpen, QFileDialog::AcceptSave}) {
    QFileDialog dialog(nullptr, QString(), Dir.path());
    dialog.setAcceptMode(mode);
    KeepFileDialogFromReadingFiles(dialog);
    dialog.show();
    QCoreApplication::processEvents();
    dialog.setDirectory(QDir::tempPath());  // a history to keep
    dialog.hide();
  }
  EXPECT_EQ(ConfigEntries(), before);
  EXPECT_FALSE(QFileInfo::exists(qEnvironmentVariable("XDG_CONFIG_HOME") + "/QtProject.conf"));
}

}  // namespace
