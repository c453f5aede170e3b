// The history view, the line-ending choices and the screen picture on the
// real main window (offscreen): the OPTIONS entries, the keys, the options
// file and the command line's values.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <cstdio>
#include <filesystem>

#include "app/options_file.h"
#include "app/settings_file.h"
#include "common/copy_mode_state.h"
#include "common/ring_state.h"
#include "common/screen_font_state.h"
#include "graphics/graphics_layer.h"
#include "graphics/screen_picture.h"
#include "link/rx_ring.h"
#include "support/fixtures.h"
#include "support/window_test.h"
#include "terminal/screen.h"
#include "terminal/text_layer.h"
#include "ui/history_window.h"
#include "ui/main_window.h"

namespace {

class Scrollback : public OpenedWindowTest {
 protected:
  // Keys as the window system delivers them, so that a modal window blocks them.
  void KeyToWindow(QWidget* w, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(w->windowHandle(), key, mods);
    QApplication::processEvents();
  }
};

TEST_F(Scrollback, EntriesOfTheOptionsSubmenu) {
  Open();
  // A group's captions, the keys column apart.
  const auto captionsOf = [](QMenu* group) {
    QStringList captions;
    for (QAction* a : group->actions())
      if (!a->isSeparator()) captions << a->text().section('\t', 0, 0);
    return captions;
  };
  EXPECT_EQ(Form->MenuHistoryView->text(), QString::fromUtf8("history view\u2026\tShift+F11"));
  // The history's and pictures' entries in "monitor and views", the line
  // endings' in "keys and line endings", each together and in order.
  const struct {
    TOptionsGroup Group;
    QStringList Own;
  } groups[] = {
      {TOptionsGroup::MonitorAndViews,
       {QString::fromUtf8("history view\u2026"), "clear history",
        QString::fromUtf8("save screen as PNG\u2026"), "copy screen picture"}},
      {TOptionsGroup::KeysAndLineEndings,
       {"Enter sends CR", "Enter sends LF", "Enter sends CR LF", "LF as CR LF", "CR as CR LF"}},
  };
  for (const auto& [group, own] : groups) {
    const QStringList captions = captionsOf(Form->MenuOptionsGroups[int(group)]);
    const qsizetype first = captions.indexOf(own.first());
    ASSERT_GE(first, 0) << captions.join(", ").toStdString();
    EXPECT_EQ(captions.mid(first, own.size()), own) << captions.join(", ").toStdString();
  }
  // The defaults are the keyboard's and the screen's own behaviour.
  EXPECT_FALSE(Form->MenuMapLfCrLf->isChecked());
  EXPECT_FALSE(Form->MenuMapCrCrLf->isChecked());
  EXPECT_TRUE(Form->MenuEnter[0]->isChecked());
  EXPECT_EQ(Form->EnterSends, "\r");
  EXPECT_EQ(Form->History.Capacity(), TScrollHistory::DefaultRows);
  EXPECT_EQ(ScreenState.History, &Form->History);

  // The choices act at once and are stored.
  Form->MenuMapLfCrLf->trigger();
  Feed("a\nb");
  EXPECT_EQ(ScreenLine(2), "b");
  Form->MenuEnter[2]->trigger();
  EXPECT_EQ(Form->EnterSends, "\r\n");
  EXPECT_FALSE(Form->MenuEnter[0]->isChecked());
  const std::string path = Form->Options.Path();
  Form.reset();
  EXPECT_EQ(ScreenState.History, nullptr);
  TOptionsFile stored;
  ASSERT_EQ(stored.Read(path), 0);
  EXPECT_TRUE(stored.Flag("map.in.lf-crlf", false));
  EXPECT_EQ(stored.Text("map.in.cr-crlf", "never set"), "never set");
  EXPECT_EQ(stored.Text("keys.enter"), "crlf");
}

TEST_F(Scrollback, StoredChoicesAndTheCommandLine) {
  TOptionsFile file;
  file.SetInteger("history.rows", 5);
  file.SetFlag("map.in.cr-crlf", true);
  file.SetText("keys.enter", "lf");
  ASSERT_EQ(file.Write(OptionsPathFor(SettingsPath)), 0);
  Open();
  EXPECT_EQ(Form->History.Capacity(), 5);
  EXPECT_TRUE(RxRing.MapIn.CrAsCrLf && !RxRing.MapIn.LfAsCrLf);
  EXPECT_TRUE(Form->MenuMapCrCrLf->isChecked());
  EXPECT_EQ(Form->EnterSends, "\n");
  EXPECT_TRUE(Form->MenuEnter[1]->isChecked());
  Form.reset();
  // "--map-in lf-crlf --enter crlf" for this run win over the stored ones.
  Open({{"map.in", "lf-crlf"}, {"keys.enter", "crlf"}});
  EXPECT_TRUE(RxRing.MapIn.LfAsCrLf && !RxRing.MapIn.CrAsCrLf);
  EXPECT_EQ(Form->EnterSends, "\r\n");
}

TEST_F(Scrollback, HistoryViewKeepsTheKeysFromTheDevice) {
  Open();
  Feed("first line\r\n\x1b[24;1H");
  for (int i = 0; i < 30; ++i) Feed("line " + std::to_string(i) + "\r\n");
  KeyToWindow(Form.get(), Qt::Key_F11, Qt::ShiftModifier);
  ASSERT_NE(Form->HistoryWindow, nullptr);
  THistoryWindow* h = Form->HistoryWindow;
  ASSERT_TRUE(h->isVisible());
  EXPECT_TRUE(h->isModal());
  // History rows, then the screen as it is: scrolled to the end.
  const THistorySnapshot& s = h->Snapshot();
  EXPECT_EQ(s.LineText(0), "first line");
  EXPECT_EQ(s.LineCount(), Form->History.Count() + ScreenRows);
  EXPECT_EQ(s.LineText(s.LineCount() - 2), "line 29");
  EXPECT_EQ(h->View->verticalScrollBar()->value(), h->View->verticalScrollBar()->maximum());

  // Typing at the main window reaches neither the device nor the screen
  // (offline the keys would echo); received data goes on being processed.
  KeyToWindow(Form.get(), Qt::Key_X);
  EXPECT_EQ(ScreenLine(24), "");
  const std::string more = "arrived\r\n";
  RingStore(reinterpret_cast<const uint8_t*>(more.data()), int32_t(more.size()));
  EXPECT_TRUE(QTest::qWaitFor([] { return ScreenLine(23) == "arrived"; }, 10000));
  EXPECT_EQ(s.LineText(s.LineCount() - 2), "line 29");  // the view keeps its snapshot

  // Page Up and the wheel scroll it back, Page Down forward.
  QScrollBar* bar = h->View->verticalScrollBar();
  const int end = bar->value();
  KeyToWindow(h, Qt::Key_PageUp);
  EXPECT_EQ(bar->value(), end - h->View->VisibleLines());
  KeyToWindow(h, Qt::Key_PageDown);
  EXPECT_EQ(bar->value(), end);
  QWheelEvent wheel(QPointF(10, 10), h->View->mapToGlobal(QPointF(10, 10)), QPoint(),
                    QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(h->View->viewport(), &wheel);
  EXPECT_LT(bar->value(), end);

  // Ctrl+F, a word, Enter: found and selected; Ctrl+C copies it, at once
  // from the find field, which keeps the focus, and from the view.
  KeyToWindow(h, Qt::Key_F, Qt::ControlModifier);
  EXPECT_TRUE(h->FindText->hasFocus());
  QTest::keyClicks(h->FindText, "FIRST");
  KeyToWindow(h, Qt::Key_Return);
  EXPECT_EQ(h->View->SelectionStart(), (THistoryPosition{0, 0}));
  EXPECT_EQ(h->View->verticalScrollBar()->value(), 0);
  QGuiApplication::clipboard()->clear();
  ASSERT_TRUE(h->FindText->hasFocus());
  KeyToWindow(h, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "first");
  QGuiApplication::clipboard()->clear();
  h->View->setFocus();
  KeyToWindow(h, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "first");
  // Escape closes it, from the find field too, and the keys are the main
  // window's again.
  h->FindText->setFocus();
  KeyToWindow(h, Qt::Key_Escape);
  EXPECT_FALSE(h->isVisible());
  EXPECT_EQ(h->Snapshot().LineCount(), 0);  // released
  KeyToWindow(Form.get(), Qt::Key_Y);
  EXPECT_EQ(ScreenLine(24), "y");

  // "clear history" empties it; "RESET terminal" does not.
  const int32_t kept = Form->History.Count();
  Form->MenuItem9D->trigger();
  EXPECT_EQ(Form->History.Count(), kept);
  Form->MenuClearHistory->trigger();
  EXPECT_EQ(Form->History.Count(), 0);
}

// The view lays its text on the screen's cells: at columns 1, 40 and 80 a
// glyph covers the same pixels of its cell as on the screen, the find's
// highlight covers exactly that cell, and the mouse selects the character
// under it. (Drawn as one string, the text would drift by the font's
// fractional advance: two columns late by column 45.)
TEST_F(Scrollback, HistoryViewTextHighlightAndMouseShareTheScreensCells) {
  Open();
  Feed("\x1b[1;1HM\x1b[1;40HM\x1b[1;80HM");
  Form->RepaintScreen();
  const QImage screen = TextLayerImage().convertToFormat(QImage::Format_RGB32);
  KeyToWindow(Form.get(), Qt::Key_F11, Qt::ShiftModifier);
  THistoryWindow* h = Form->HistoryWindow;
  ASSERT_NE(h, nullptr);
  THistoryView* v = h->View;
  const int32_t line = h->Snapshot().HistoryLines();  // the screen's first row
  ASSERT_EQ(h->Snapshot().LineText(line).size(), 80);
  const QColor highlight = v->palette().color(QPalette::Highlight);
  const uint64_t cell = TextLayerKeyAt(1, 1);  // background, then text colour
  const uint32_t back = ColourToRgb(Colour(cell & 0xFFFFFF));
  const uint32_t ink = ColourToRgb(Colour(cell >> 24 & 0xFFFFFF));
  // A pixel's glyph coverage, 0..1: on the screen between the cell's
  // background and text colours, in the view black over the highlight.
  const auto screenCover = [&](QRgb p) {
    return double(qGreen(p) - qGreen(back)) / (qGreen(ink) - qGreen(back));
  };
  const auto viewCover = [&](QRgb p) { return 1.0 - double(qGreen(p)) / highlight.green(); };
  for (const int col : {1, 40, 80}) {
    SCOPED_TRACE(col);
    const int x0 = (col - 1) * CellWidth;
    v->Select({line, col - 1}, {line, col});
    ASSERT_EQ(v->horizontalScrollBar()->value(), 0);
    const int y0 = (line - v->FirstVisibleLine()) * CellHeight;
    const QImage view = v->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_GE(view.width(), ScreenCols * CellWidth);
    int inked = 0, differ = 0;
    for (int y = 0; y < CellHeight; ++y) {
      for (int x = 0; x < CellWidth; ++x) {
        const double s = screenCover(screen.pixel(x0 + x, y));
        const double w = viewCover(view.pixel(x0 + x, y0 + y));
        inked += s > 0.5;
        differ += std::abs(s - w) > 0.1;
      }
      // The highlight ends at the cell's edges.
      for (const int x : {x0 - 1, x0 + CellWidth}) {
        if (x >= 0 && x < view.width()) {
          EXPECT_NE(view.pixel(x, y0 + y), highlight.rgb()) << x << "," << y;
        }
      }
    }
    EXPECT_GT(inked, 10);
    EXPECT_EQ(differ, 0) << "the glyph is not where the screen has it";
    // Dragged across the left and right parts of the cell: its character.
    const int ym = y0 + CellHeight / 2;
    QTest::mousePress(v->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(x0 + 1, ym));
    QMouseEvent drag(QEvent::MouseMove, QPointF(x0 + CellWidth - 1, ym),
                     v->viewport()->mapToGlobal(QPointF(x0 + CellWidth - 1, ym)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(v->viewport(), &drag);
    QTest::mouseRelease(v->viewport(), Qt::LeftButton, Qt::NoModifier,
                        QPoint(x0 + CellWidth - 1, ym));
    EXPECT_EQ(v->SelectionStart(), (THistoryPosition{line, col - 1}));
    EXPECT_EQ(v->SelectedText(), "M");
  }
}

// Console mode's characters beyond the code page reach the copy view, the
// history view (its find, its copy, and its cells, drawn as the screen draws
// them: a wide character's halves too) as the screen shows them.
TEST_F(Scrollback, ConsoleCharactersInCopyModeTheHistoryAndItsFind) {
  Open({{"vt.mode", "console"}});
  ASSERT_NE(Form->Console, nullptr);
  const std::string bytes =
      "\xe2\x97\x8f sshd \xe2\x9c\x93 \xce\xa9 \xe2\x86\x92 up\r\n\x1b[24;1H\n"
      "\x1b[1;1H\xe2\x97\x8f cron \xe2\x9c\x93 \xe4\xb8\xad\xe6\x96\x87 \xe2\x86\x92 ok";
  RingStore(reinterpret_cast<const uint8_t*>(bytes.data()), int32_t(bytes.size()));
  while (ProcessRingStep() > 0) {
  }
  const QString cron = QString::fromUtf8("● cron ✓ 中文 → ok");
  Form->MenuItem3->trigger();
  ASSERT_TRUE(CopyMode.On);
  EXPECT_EQ(Form->Memo1->toPlainText().section('\n', 0, 0), cron);
  QTest::keyClick(Form->Memo1, Qt::Key_Escape);
  ASSERT_FALSE(CopyMode.On);

  Form->RepaintScreen();
  const QImage screen = TextLayerImage().convertToFormat(QImage::Format_RGB32);
  KeyToWindow(Form.get(), Qt::Key_F11, Qt::ShiftModifier);
  THistoryWindow* h = Form->HistoryWindow;
  ASSERT_NE(h, nullptr);
  const THistorySnapshot& s = h->Snapshot();
  const int32_t line = s.HistoryLines();  // the screen's first row
  ASSERT_GE(line, 1);
  EXPECT_EQ(s.LineText(line - 1), QString::fromUtf8("● sshd ✓ Ω → up"));
  EXPECT_EQ(s.LineText(line), cron);

  // Find in another case, the match selected over its cells, copied as Unicode.
  const struct {
    const char* Text;
    THistoryPosition From, To;
    const char* Copied;
  } finds[] = {
      {"ω →", {line - 1, 9}, {line - 1, 12}, "Ω →"},
      {"中文 →", {line, 9}, {line, 15}, "中文 →"},
      {"● C", {line, 0}, {line, 3}, "● c"},
  };
  KeyToWindow(h, Qt::Key_F, Qt::ControlModifier);
  ASSERT_TRUE(h->FindText->hasFocus());
  for (const auto& f : finds) {
    h->FindText->setText(QString::fromUtf8(f.Text));
    KeyToWindow(h, Qt::Key_Return);
    EXPECT_EQ(h->View->SelectionStart(), f.From) << f.Text;
    EXPECT_EQ(h->View->SelectionEnd(), f.To) << f.Text;
    QGuiApplication::clipboard()->clear();
    KeyToWindow(h, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8(f.Copied)) << f.Text;
  }

  // Each cell's ink where the screen has it: ●, ✓ and both halves of 中
  // (whatever the fonts draw of them, with nothing selected).
  THistoryView* v = h->View;
  v->Select({0, 0}, {0, 0});
  const uint64_t key = TextLayerKeyAt(1, 1);
  const uint32_t back = ColourToRgb(Colour(key & 0xFFFFFF));
  const uint32_t ink = ColourToRgb(Colour(key >> 24 & 0xFFFFFF));
  const int y0 = (line - v->FirstVisibleLine()) * CellHeight;
  const QImage view = v->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QColor viewBack(192, 192, 192);
  for (const int col : {1, 8, 10, 11}) {
    int inked = 0, differ = 0;
    for (int y = 0; y < CellHeight; ++y) {
      for (int x = 0; x < CellWidth; ++x) {
        const int sx = (col - 1) * CellWidth + x;
        const double sc =
            double(qGreen(screen.pixel(sx, y)) - qGreen(back)) / (qGreen(ink) - qGreen(back));
        const double vc = 1.0 - double(qGreen(view.pixel(sx, y0 + y))) / viewBack.green();
        inked += sc > 0.5;
        differ += std::abs(sc - vc) > 0.1;
      }
    }
    if (col <= 8) {
      EXPECT_GT(inked, 5) << col;
    }
    EXPECT_EQ(differ, 0) << "column " << col << " is not drawn as the screen draws it";
  }
  KeyToWindow(h, Qt::Key_Escape);
}

TEST_F(Scrollback, ThePictureIsTheScreenWithoutTheCursor) {
  const std::string file = (std::filesystem::temp_directory_path() /
                            ("vantrel_picture_" + std::to_string(getpid()) + ".png"))
                               .string();
  Open({{"screenshot.on-exit", file}});
  Feed("\x1b[31mred \x1b[44mon blue\x10INK 0 255 0 3\r\x10LINE 0,0,799,455\r");
  Form->RepaintScreen();
  QImage expected;
  ComposeGraphicsOver(expected, TextLayerImage(), TextLayerImage().rect());
  ASSERT_TRUE(GraphicsLayer.Visible);
  EXPECT_EQ(ScreenPicture(), expected);
  EXPECT_EQ(ScreenPicture().size(), QSize(ScreenCols * CellWidth, ScreenRows * CellHeight));
  Form->MenuCopyPicture->trigger();
  EXPECT_EQ(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32), expected);
  // "--screenshot-on-exit FILE": written at shut-down.
  Form.reset();
  EXPECT_EQ(QImage(QString::fromStdString(file)).convertToFormat(QImage::Format_RGB32), expected);
  std::remove(file.c_str());

  // "--exit-after 1": the window closes by itself, the picture with it.
  Open({{"screenshot.on-exit", file}, {"exit.after", "1"}});
  Feed("after a second");
  EXPECT_TRUE(Form->isVisible());
  // The application's loop ends, as main's does (cut off here if it did not).
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(99); });
  guard.start(30000);
  EXPECT_EQ(QCoreApplication::exec(), 0);
  QCoreApplication::removePostedEvents(qApp, QEvent::Quit);  // the later tests' loops run
  EXPECT_FALSE(Form->isVisible());
  ComposeGraphicsOver(expected, TextLayerImage(), TextLayerImage().rect());
  EXPECT_EQ(QImage(QString::fromStdString(file)).convertToFormat(QImage::Format_RGB32), expected);
  EXPECT_EQ(ScreenLine(1), "after a second");
  std::remove(file.c_str());
}

TEST(ScreenPictureFile, NameAndFailure) {
  EXPECT_EQ(ScreenPictureName(QDateTime(QDate(2026, 12, 25), QTime(12, 0, 5))),
            "Vantrel64-2026-12-25-120005.png");
  std::string why;
  EXPECT_FALSE(SaveScreenPicture("/nonexistent-folder/x.png", ScreenPicture(), why));
  EXPECT_FALSE(why.empty());
}

}  // namespace
