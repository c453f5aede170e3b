// What scrolled away and what the screen shows: the history view, the line
// endings received and sent, and the screen saved as a picture. Reached
// through the OPTIONS submenu, three keys and the options file.
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStandardPaths>
#include <QTimer>
#include <chrono>
#include <cstdio>

#include "common/message_box.h"
#include "common/ring_state.h"
#include "common/screen_font_state.h"
#include "graphics/screen_picture.h"
#include "terminal/screen.h"
#include "ui/history_window.h"
#include "ui/main_window.h"
#include "ui/ui_added_window.h"

namespace {

// "keys.enter" values, by ChooseEnter's choice.
const char* const EnterNames[3] = {"cr", "lf", "crlf"};
const char* const EnterBytes[3] = {"\r", "\n", "\r\n"};

int EnterChoice(const std::string& name) {
  for (int i = 0; i < 3; ++i)
    if (name == EnterNames[i]) return i;
  return 0;  // the keyboard's own CR
}

}  // namespace

void TForm1::AddScrollbackOptions() {
  History.SetCapacity(int32_t(
      Options.Integer("history.rows", TScrollHistory::DefaultRows, 0, TScrollHistory::MaxRows)));
  ScreenState.History = &History;

  // "--map-in" gives both choices for this run; else each is stored.
  const std::string mapIn = Options.Text("map.in");
  TLineEndingMap& map = RxRing.MapIn;
  if (!mapIn.empty()) {
    map.LfAsCrLf = mapIn.find("lf-crlf") != std::string::npos;
    map.CrAsCrLf = mapIn.find("cr-crlf") != std::string::npos;
  } else {
    map.LfAsCrLf = Options.Flag("map.in.lf-crlf", false);
    map.CrAsCrLf = Options.Flag("map.in.cr-crlf", false);
  }

  const TOptionsGroup views = TOptionsGroup::MonitorAndViews;
  const TOptionsGroup keys = TOptionsGroup::KeysAndLineEndings;
  MenuHistoryView = AddOptionsEntry(
      tr("history view\u2026"), false, [this](bool) { ShowHistoryView(); }, views);
  MenuClearHistory = AddOptionsEntry(
      tr("clear history"), false, [this](bool) { ClearHistory(); }, views);
  // What Enter sends: one of three, a radio group.
  AddOptionsSeparator(keys);
  EnterGroup = new QActionGroup(this);
  EnterGroup->setExclusive(true);
  const char* const enterCaptions[3] = {QT_TR_NOOP("Enter sends CR"), QT_TR_NOOP("Enter sends LF"),
                                        QT_TR_NOOP("Enter sends CR LF")};
  for (int i = 0; i < 3; ++i) {
    MenuEnter[i] = AddOptionsEntry(
        tr(enterCaptions[i]), true,
        [this, i](bool) {
          ChooseEnter(i);
          Options.SetText("keys.enter", EnterNames[i]);
        },
        keys);
    EnterGroup->addAction(MenuEnter[i]);
  }
  ChooseEnter(EnterChoice(Options.Text("keys.enter", "cr")));
  AddOptionsSeparator(keys);
  MenuMapLfCrLf = AddOptionsEntry(
      tr("LF as CR LF"), true,
      [this](bool on) {
        RxRing.MapIn.LfAsCrLf = on;
        Options.SetFlag("map.in.lf-crlf", on);
      },
      keys);
  MenuMapCrCrLf = AddOptionsEntry(
      tr("CR as CR LF"), true,
      [this](bool on) {
        RxRing.MapIn.CrAsCrLf = on;
        Options.SetFlag("map.in.cr-crlf", on);
      },
      keys);
  MenuMapLfCrLf->setChecked(map.LfAsCrLf);
  MenuMapCrCrLf->setChecked(map.CrAsCrLf);
  AddOptionsSeparator(views);
  MenuSavePicture = AddOptionsEntry(
      tr("save screen as PNG\u2026"), false, [this](bool) { SaveScreenPictureAs(); }, views);
  MenuCopyPicture = AddOptionsEntry(
      tr("copy screen picture"), false, [this](bool) { CopyScreenPicture(); }, views);

  // "--exit-after SECONDS": ends as "exit" does (the picture at exit with
  // it), also while a dialog or a message box waits for an answer.
  if (const int64_t seconds = Options.Integer("exit.after", 0, 1, 86400); seconds > 0)
    QTimer::singleShot(std::chrono::seconds(seconds), this, [this] { EndProgram(); });
}

void TForm1::ChooseEnter(int choice) {
  EnterSends = EnterBytes[choice];
  for (int i = 0; i < 3; ++i) MenuEnter[i]->setChecked(i == choice);
}

void TForm1::ShowHistoryView() {
  if (!HistoryWindow) HistoryWindow = new THistoryWindow(this);
  if (HistoryWindow->isVisible()) return;
  HistoryWindow->Open(&History, ScreenFont, QSize(CellWidth, CellHeight));
}

void TForm1::ClearHistory() { History.Clear(); }

void TForm1::SaveScreenPictureAs() {
  // The last folder a picture went to, else the pictures folder, else home.
  QString folder = QString::fromStdString(Options.Text("dialogs.picture.folder"));
  if (folder.isEmpty() || !QFileInfo(folder).isDir())
    folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QDir::homePath();
  // The picture is taken when asked for, not when the dialog closes.
  RepaintScreen();
  const QImage picture = ScreenPicture();
  const QString name = ScreenPictureName(QDateTime::currentDateTime());
  const QString path =
      QFileDialog::getSaveFileName(this, AddedWindowTitle(tr("save screen as PNG")),
                                   folder + "/" + name, tr("PNG pictures (*.png)"));
  if (path.isEmpty()) return;
  std::string why;
  if (!SaveScreenPicture(path, picture, why)) {
    ShowMessage(FramedMessage(
        {tr("Failed to save the screen picture").toStdString(), path.toStdString(), why}));
    return;
  }
  Options.SetText("dialogs.picture.folder", QFileInfo(path).absolutePath().toStdString());
}

void TForm1::CopyScreenPicture() {
  RepaintScreen();
  QGuiApplication::clipboard()->setImage(ScreenPicture());
}

void TForm1::SaveScreenshotOnExit() {
  const std::string path = Options.Text("screenshot.on-exit");
  if (path.empty()) return;
  RepaintScreen();
  std::string why;
  if (!SaveScreenPicture(QString::fromStdString(path), ScreenPicture(), why))
    std::fputs(tr("Vantrel64: could not save the screen picture %1: %2\n")
                   .arg(QString::fromStdString(path), QString::fromStdString(why))
                   .toLocal8Bit()
                   .constData(),
               stderr);
}
