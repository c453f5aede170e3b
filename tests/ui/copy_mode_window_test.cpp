// Copy mode and the keyboard on the real main window (offscreen).
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include "app/copy_mode.h"
#include "graphics/screen_font.h"
#include "support/fixtures.h"
#include "terminal/screen.h"
#include "ui/main_window.h"

namespace {

class WindowKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAllState();
    CopyMode = TCopyMode{};
    form = std::make_unique<TForm1>();
    form->show();
  }
  // The window is destroyed before the records are reset, so nothing its destructor does can touch
  // the fresh state.
  void TearDown() override {
    form.reset();
    CopyMode = TCopyMode{};
    ResetAllState();
  }
  std::unique_ptr<TForm1> form;
};

TEST_F(WindowKeys, TypedKeysEchoWhileOffline) {
  QTest::keyClick(form.get(), Qt::Key_A);
  QTest::keyClick(form.get(), Qt::Key_Up);
  QTest::keyClick(form.get(), Qt::Key_C, Qt::ControlModifier);
  QTest::keyClick(form.get(), Qt::Key_Tab);
  EXPECT_EQ(ScreenLine(1), "a esc\"[A\" <03>");
  // The visible text is 14 characters long. With a stop every eight columns from column 1 (9, 17,
  // 25), the tab takes the cursor to 17, and ScreenLine shows no trace of it.
  EXPECT_EQ(ScreenState.CursorCol, 17);  // one tab
}

TEST_F(WindowKeys, CopyModeShowsTheScreenTextAndEnterLeaves) {
  Feed("Hello, \x01world\r\nsecond line");
  form->MenuItem3->trigger();
  QPlainTextEdit* memo = form->Memo1;
  ASSERT_TRUE(CopyMode.On);
  EXPECT_TRUE(memo->isVisible());
  EXPECT_TRUE(memo->isEnabled());
  EXPECT_EQ(memo->size(), QSize(CellWidth * 80, CellHeight * 24));
  EXPECT_EQ(memo->pos(), QPoint(0, 0));
  // The view holds all 24 rows joined by 23 newlines: one after the first row and 22 after the
  // second for the empty rows. The control character \x01 is left out of the text.
  EXPECT_EQ(memo->toPlainText().toStdString(), "Hello, world\nsecond line" + std::string(22, '\n'));
  EXPECT_EQ(memo->font().family(), ScreenFont.family());
  EXPECT_FALSE(memo->font().bold());
  EXPECT_EQ(memo->palette().color(QPalette::Base), QColor(192, 192, 192));
  EXPECT_EQ(memo->palette().color(QPalette::Text), QColor(Qt::black));
  EXPECT_EQ(form->PopupMenu, nullptr);

  // The release of the Enter that chose the menu entry keeps the view.
  QTest::keyRelease(memo, Qt::Key_Return);
  EXPECT_TRUE(CopyMode.On);
  // Keys belong to the view: nothing is echoed, Enter's press does nothing.
  QTest::keyClick(memo, Qt::Key_X);
  QTest::keyPress(memo, Qt::Key_Return);
  EXPECT_TRUE(CopyMode.On);
  Feed("!");  // output goes on behind the view
  EXPECT_EQ(memo->toPlainText().count('!'), 0);
  // This release follows a press made in the view, unlike the first release above, and so it ends
  // copy mode.
  QTest::keyRelease(memo, Qt::Key_Return);
  EXPECT_FALSE(CopyMode.On);
  EXPECT_TRUE(memo->isHidden());
  EXPECT_FALSE(memo->isEnabled());
  EXPECT_EQ(memo->size(), QSize(94, 90));
  EXPECT_TRUE(memo->toPlainText().isEmpty());
  EXPECT_EQ(form->PopupMenu, form->PopupMenu1);
  EXPECT_EQ(ScreenLine(2), "second line!");
  EXPECT_EQ(ScreenState.CursorRow, 2);  // no CR reached the screen

  // A second round shows that leaving by Enter left the menu entry usable, and that Escape leaves
  // too.
  form->MenuItem3->trigger();
  QTest::keyClick(memo, Qt::Key_Escape);
  EXPECT_FALSE(CopyMode.On);
}

TEST_F(WindowKeys, SelectAllAndCopyAreTheViewsOwn) {
  Feed("copy me");
  form->MenuItem3->trigger();
  QTest::keyClick(form->Memo1, Qt::Key_A, Qt::ControlModifier);
  QTest::keyClick(form->Memo1, Qt::Key_C, Qt::ControlModifier);
  // Select all also takes the line breaks of the empty rows, so only the first seven characters
  // are compared.
  EXPECT_EQ(form->Memo1->textCursor().selectedText().left(7), "copy me");
  EXPECT_EQ(ScreenLine(1), "copy me");  // no <01>/<03> echoed
  // Leaves copy mode with a press and its release, so that the window is torn down in its normal
  // state.
  QTest::keyClick(form->Memo1, Qt::Key_Return);
}

}  // namespace
