/*
 * Turns the main window's text view into a copy view over the screen and back again. Entering
 * sizes, styles and fills Memo1 before showing it, then sets CopyMode.On; leaving empties and
 * hides it and puts the popup menu back. Both clear LeaveKeyPressed, so a press noted in one mode
 * does not carry over into the other.
 */
#include "ui/ui_copy_mode.h"

#include "app/copy_mode.h"
#include "graphics/screen_font.h"
#include "terminal/screen.h"
#include "ui/main_window.h"

void EnterCopyMode(TForm1& form) {
  QPlainTextEdit* memo = form.Memo1;
  memo->resize(CellWidth * ScreenCols, CellHeight * ScreenRows);
  QFont font = ScreenFont;
  font.setBold(false);
  font.setItalic(false);
  font.setUnderline(false);
  font.setStrikeOut(false);
  memo->setFont(font);
  QPalette pal = memo->palette();
  pal.setColor(QPalette::Text, Qt::black);
  pal.setColor(QPalette::Base, QColor(192, 192, 192));
  memo->setPalette(pal);
  // The view lies flush over the screen: no margin, no scroll bars.
  memo->document()->setDocumentMargin(0);
  memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Console text comes as UTF-32 code points; the other snapshot is read as Latin-1, one character
  // per byte.
  if (form.Console) {
    const std::u32string text = CopyModeCharacters();
    memo->setPlainText(QString::fromUcs4(text.data(), qsizetype(text.size())));
  } else {
    memo->setPlainText(QString::fromLatin1(CopyModeSnapshot()));
  }
  form.PopupMenu = nullptr;
  memo->setEnabled(true);
  memo->show();
  memo->raise();
  memo->setFocus();  // selection keys and Ctrl+C are the view's own
  CopyMode.On = true;
  CopyMode.LeaveKeyPressed = false;
}

void LeaveCopyMode(TForm1& form) {
  QPlainTextEdit* memo = form.Memo1;
  memo->clear();
  memo->setEnabled(false);
  memo->hide();
  memo->resize(94, 90);
  form.PopupMenu = form.PopupMenu1;
  CopyMode.On = false;
  CopyMode.LeaveKeyPressed = false;
  form.setFocus();  // keys belong to the window again
}
