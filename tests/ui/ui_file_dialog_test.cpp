// The file dialogs guess no file's type from its contents: a file named
// without an extension that starts like a PNG picture is a plain file to
// them, while Qt's own provider reads it and calls it a picture.
#include "ui/ui_file_dialog.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFileSystemModel>
#include <QTemporaryDir>
#include <fstream>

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

}  // namespace
