// The popup menu's visibility rules and entry handlers.
#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFontDialog>
#include <QGuiApplication>

#include "app/connect_state.h"
#include "app/dialog_folders.h"
#include "app/log_file.h"
#include "app/paste_engine.h"
#include "app/settings_file.h"
#include "common/app_flags.h"
#include "common/message_box.h"
#include "decoders/diagnostics.h"
#include "graphics/graphics_layer.h"
#include "graphics/palette.h"
#include "graphics/screen_font.h"
#include "graphics/terminal_reset.h"
#include "link/rx_ring.h"
#include "link/serial_port.h"
#include "link/status_line.h"
#include "terminal/screen.h"
#include "terminal/text_layer.h"
#include "ui/connect_dialog.h"
#include "ui/keys_about_box.h"
#include "ui/main_window.h"
#include "ui/palette_editor_dialog.h"
#include "ui/ui_copy_mode.h"
#include "ui/ui_file_dialog.h"
#include "ui/ui_menu_hotkeys.h"

void TForm1::PopupMenu1Popup() {
  // Waiting for a device that went away, or for a network port's connect,
  // counts as connected: DISCONNECT ends it.
  const bool connected = PortOnline() || AutoReconnect.Waiting() || PortConnecting();
  MenuItem1A->setVisible(!connected);
  MenuItem1B->setVisible(connected);
  MenuItem2A->setVisible(!Log.Logging);
  MenuItem2B->setVisible(Log.Logging);
  MenuItem4A->menuAction()->setVisible(!PasteInProgress());
  MenuItem4B->setVisible(PasteInProgress());
  for (QMenu* group : MenuOptionsGroups) group->menuAction()->setVisible(!group->isEmpty());
  MenuOptions->menuAction()->setVisible(!MenuOptions->isEmpty());
}

const char* OptionsGroupCaption(TOptionsGroup group) {
  switch (group) {
    case TOptionsGroup::LinkAndConsole: return QT_TRANSLATE_NOOP("TForm1", "link and console");
    case TOptionsGroup::KeysAndLineEndings:
      return QT_TRANSLATE_NOOP("TForm1", "keys and line endings");
    case TOptionsGroup::PastePacing: return QT_TRANSLATE_NOOP("TForm1", "paste pacing");
    case TOptionsGroup::LogChoices: return QT_TRANSLATE_NOOP("TForm1", "log");
    case TOptionsGroup::MonitorAndViews: return QT_TRANSLATE_NOOP("TForm1", "monitor and views");
    case TOptionsGroup::Files: return QT_TRANSLATE_NOOP("TForm1", "files");
    case TOptionsGroup::Ungrouped: break;
  }
  return "";
}

QAction* TForm1::AddOptionsEntry(const QString& caption, bool checkable,
                                 std::function<void(bool)> onTriggered, TOptionsGroup group) {
  QAction* a;
  if (group == TOptionsGroup::Ungrouped) {
    // Below the groups, above the line before "keys and about…" (which stays
    // the last entry).
    a = new QAction(caption, MenuOptions);
    MenuOptions->insertAction(MenuOptionsDivider, a);
  } else {
    a = MenuOptionsGroups[int(group)]->addAction(caption);
  }
  a->setCheckable(checkable);
  ShowMenuHotkey(a);
  connect(a, &QAction::triggered, this, [handler = std::move(onTriggered)](bool checked) {
    if (handler) handler(checked);
  });
  return a;
}

void TForm1::AddOptionsSeparator(TOptionsGroup group) {
  if (group == TOptionsGroup::Ungrouped)
    MenuOptions->insertSeparator(MenuOptionsDivider);
  else
    MenuOptionsGroups[int(group)]->addSeparator();
}

// Entries whose actions belong to the screen font, the palette and its
// editor. Each calls its unit's operation once that exists.
void TForm1::MenuItem1AClick() {  // "CONNECT"
  Connect(MenuItem1A);
  StoreChosenLine();
  SyncPortNotifier();
}
void TForm1::MenuItem1BClick() { DisconnectLink(); }  // "DISCONNECT"

// Where the paste or log dialog starts: the folder it was last used in, else
// the home folder (never the program's own folder, which an installed
// program cannot write to).
QString TForm1::DialogFolder(const char* key, bool forSaving) const {
  return QString::fromStdString(DialogStartFolder(Options, key, forSaving));
}

// "LOG to file": SaveDialog1, then StartLog. The dialog asks before it lets
// an existing file be chosen, since StartLog empties it, and proposes a name
// with today's date.
void TForm1::MenuItem2AClick() {
  QFileDialog SaveDialog1(this, QString(), DialogFolder(LogFolderKey, true));
  SaveDialog1.setAcceptMode(QFileDialog::AcceptSave);
  SaveDialog1.setFileMode(QFileDialog::AnyFile);
  SaveDialog1.setViewMode(QFileDialog::Detail);
  KeepFileDialogFromReadingFiles(SaveDialog1);
  const QDate today = QDate::currentDate();
  SaveDialog1.selectFile(
      QString::fromStdString(ProposedLogName(today.year(), today.month(), today.day())));
  if (SaveDialog1.exec() != QDialog::Accepted || SaveDialog1.selectedFiles().isEmpty()) return;
  const std::string chosen = SaveDialog1.selectedFiles().first().toStdString();
  RememberDialogFolder(Options, LogFolderKey, chosen);
  StartLog(chosen);
}

void TForm1::MenuItem2BClick() { StopLog(); }  // "STOP logging"
void TForm1::MenuItem3Click() { EnterCopyMode(*this); }

// "from clipboard" (also the paste hotkey) and "from text file": PreparePaste.
void TForm1::MenuItem4A1and2Click(QAction* item) {
  if (PasteInProgress() || PastePreparing()) return;  // one paste at a time
  if (item == MenuItem4A1) {
    // The clipboard's plain text as UTF-8; the cleaning keeps 7 bits of each byte.
    PreparePasteFromText(QGuiApplication::clipboard()->text().toStdString());
    return;
  }
  QFileDialog OpenDialog1(this, QString(), DialogFolder(PasteFolderKey, false),
                          tr("Text Files (*.TXT) (*.txt);;Basic Files (*.BAS) (*.bas);;"
                             "All Files (*.*) (*)"));
  OpenDialog1.setOption(QFileDialog::HideNameFilterDetails);
  OpenDialog1.setOption(QFileDialog::ReadOnly);
  OpenDialog1.setAcceptMode(QFileDialog::AcceptOpen);
  OpenDialog1.setFileMode(QFileDialog::ExistingFile);
  OpenDialog1.setDefaultSuffix("txt");
  OpenDialog1.setViewMode(QFileDialog::Detail);
  KeepFileDialogFromReadingFiles(OpenDialog1);
  if (OpenDialog1.exec() != QDialog::Accepted || OpenDialog1.selectedFiles().isEmpty()) return;
  const std::string chosen = OpenDialog1.selectedFiles().first().toStdString();
  RememberDialogFolder(Options, PasteFolderKey, chosen);
  PreparePasteFromFile(chosen);
}

void TForm1::MenuItem4BClick() { CancelPaste(); }  // "CANCEL paste"

// "font colour": "Red" .. "WHITE" set the default text colour, "swap B/W"
// shows black text on white. Nothing on the screen is repainted.
void TForm1::MenuItem6MultiClick(QAction* item) {
  QAction* const entries[8] = {MenuItem6A, MenuItem6B, MenuItem6C, MenuItem6D,
                               MenuItem6E, MenuItem6F, MenuItem6G, MenuItem6H};
  for (int a = 1; a <= 8; ++a)
    if (item == entries[a - 1]) {
      item->setChecked(true);
      ChooseFontColour(a);
      ShowFrameColour();
    }
}

void TForm1::MenuItem7MultiClick(QAction* item) {
  QAction* const entries[3] = {MenuItem7A, MenuItem7B, MenuItem7C};
  for (int mode = 0; mode < 3; ++mode)
    if (item == entries[mode]) {
      item->setChecked(true);
      ChooseDimmableText(mode);
    }
}

// "palette editor": the dialog edits the own values (entries 0 and 15 as
// they are without swap B/W); "Save" puts them into the palette.
void TForm1::MenuItem8Click() {
  for (int i = 0; i < 16; ++i) {
    PaletteEditor.EditorDefaults[i] = DefaultPalette[i];
    PaletteEditor.EditorColours[i] = VtPalette[i];
  }
  Colour* const edited = PaletteEditor.EditorColours;
  if (SwapBlackWhite) {
    edited[0] = 0xFFFFFF - edited[0];
    edited[15] = 0xFFFFFF - edited[15];
  }
  AppFlags.ModalDialogOpen = true;
  bool saved;
  {
    TForm2 dialog(this);
    saved = dialog.exec() == QDialog::Accepted;
  }
  if (saved) {
    if (SwapBlackWhite) {
      edited[0] = 0xFFFFFF - edited[0];
      edited[15] = 0xFFFFFF - edited[15];
    }
    for (int i = 0; i < 16; ++i) VtPalette[i] = edited[i];
    ShowFrameColour();
  }
  AppFlags.ModalDialogOpen = false;
}

void TForm1::ShowFrameColour() { Shape1->SetPen(ColourToRgb(VtPalette[0]) & 0xFFFFFF, 3); }

void TForm1::MenuItem9MultiClick(QAction* item) {
  if (item == MenuItem9A)
    ClearGraphicsLayer();
  else if (item == MenuItem9B)
    ClearTextLayer();
  else if (item == MenuItem9C)
    EmptyRing();
  else if (item == MenuItem9D)
    ResetTerminalAndConsole();
}

void TForm1::MenuItem10MultiClick(QAction* item) {
  if (item == MenuItem10A)
    DiagMode = 0;
  else if (item == MenuItem10B)
    DiagMode = 1;
  else if (item == MenuItem10C)
    DiagMode = 2;
}

void TForm1::MenuItem11Click() { close(); }

void TForm1::KeysAndAboutClick() {
  if (!KeysAboutBox) KeysAboutBox = new TKeysAboutBox(this);
  TAboutFiles files;
  files.Settings = SettingsPath;
  files.Options = Options.Path();
  files.Palette = PaletteFileRead;
  files.PaletteFailed = PaletteFileFailed;
  files.PaletteLookedFor[0] = PaletteFilePath(ProgramFilePath());
  files.PaletteLookedFor[1] = PaletteFilePath(SettingsPath);
  KeysAboutBox->ShowFor(files);
}

namespace {
// The screen font is always drawn in normal style, whatever the dialog offers.
QFont NormalStyle(QFont font) {
  font.setStyleName(QString());
  font.setWeight(QFont::Normal);
  font.setStyle(QFont::StyleNormal);
  font.setUnderline(false);
  font.setStrikeOut(false);
  return font;
}
}  // namespace

// "screen font": a new font, and with it a new cell size for both layers,
// the panel, the frame and the window, then a terminal reset. Refused when the
// cell is too narrow or the window would not fit the monitor's work area;
// refused or cancelled, nothing changes.
void TForm1::MenuItem5Click() {
  // 1. The keyboard-inactive picture goes up before the dialog covers the
  // window (the housekeeping tick shows it while a dialog is open).
  AppFlags.ModalDialogOpen = true;
  {
    QElapsedTimer waited;
    waited.start();
    QTimer wake;  // wakes the wait even when nothing else happens
    wake.start(15);
    while (Image3->isHidden() && waited.elapsed() <= 3000)
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
  // 2. Nothing is received, pasted or supervised while the dialog is open.
  for (TTick tick : {TTick::Timer1, TTick::Timer2, TTick::Timer3, TTick::Timer4}) StopTimer(tick);
  QCoreApplication::processEvents();
  // 3. The copy view keeps the current font as the backup.
  Memo1->setFont(ScreenFont);
  const int oldWidth = CellWidth, oldHeight = CellHeight;
  QFontDialog FontDialog1(ScreenFont, this);
  FontDialog1.setObjectName("FontDialog1");
  FontDialog1.setWindowTitle(tr("Select screen font"));
  // A proportional font would be drawn clipped, one glyph to a cell.
  FontDialog1.setOption(QFontDialog::MonospacedFonts);

  bool changed = false;
  // 4. The dialog; cancelled, nothing changes.
  if (FontDialog1.exec() == QDialog::Accepted) {
    // 5. The cell is the cursor label's size for "_" in the chosen font.
    ScreenFont = NormalStyle(FontDialog1.selectedFont());
    VTcursor->move(0, 0);
    VTcursor->setFont(ScreenFont);
    ShownCursorRgb = RgbRed;  // the tick gives the block its own colour back
    QPalette red = VTcursor->palette();
    red.setColor(QPalette::Window, RgbColour(RgbRed));
    red.setColor(QPalette::WindowText, RgbColour(RgbRed));
    VTcursor->setPalette(red);
    MeasureCell(ScreenFont, CellWidth, CellHeight);
    VTcursor->resize(CellWidth, CellHeight);
    VTcursor->show();
    QCoreApplication::processEvents();
    VTcursor->hide();
    // 6-7. Too narrow, or a window larger than the work area.
    QSize need;
    const QSize have = WorkArea();
    switch (CheckCellFit(CellWidth, CellHeight, size() - Image1->size(), have, need)) {
      case TCellFit::TooSmall:
        ShowMessage(FramedMessage({tr("Selected font size is too small").toStdString()}));
        break;
      case TCellFit::TooLarge:
        ShowMessage(FramedMessage(
            {tr("Selected font size is too large").toStdString(), "",
             tr("need: %1 x %2 pixels").arg(need.width()).arg(need.height()).toStdString(),
             tr("have: %1 x %2 pixels").arg(have.width()).arg(have.height()).toStdString()}));
        break;
      case TCellFit::Fits:
        // 8. Everything follows the new cell; the window is fixed at its new size.
        setMinimumWidth(0);
        setMaximumWidth(QWIDGETSIZE_MAX);
        setMinimumHeight(0);
        setMaximumHeight(QWIDGETSIZE_MAX);
        QCoreApplication::processEvents();
        TextLayerSetup(ScreenFont, CellWidth, CellHeight);
        GlyphTimer->start(0);
        GraphicsLayerSetup(CellWidth, CellHeight);
        LayoutScreen();
        resize(need);
        setFixedSize(need);
        ResetTerminalAndConsole();
        changed = true;
        break;
    }
  }
  // 9. Refused or cancelled: the backup font and its cell come back.
  if (!changed) {
    ScreenFont = Memo1->font();
    VTcursor->setFont(ScreenFont);
    CellWidth = oldWidth;
    CellHeight = oldHeight;
    VTcursor->resize(CellWidth, CellHeight);
  }
  // 10.
  StartTimer(TTick::Timer1);
  StartTimer(TTick::Timer2);
  StartTimer(TTick::Timer3);
  StartTimer(TTick::Timer4);
  AppFlags.ModalDialogOpen = false;
}

void TForm1::SyncColourMenus() {
  QAction* const colours[8] = {MenuItem6A, MenuItem6B, MenuItem6C, MenuItem6D,
                               MenuItem6E, MenuItem6F, MenuItem6G, MenuItem6H};
  const int choice = SwapBlackWhite ? 8 : ScreenState.DefaultForeColour;
  if (choice >= 1 && choice <= 8) colours[choice - 1]->setChecked(true);
  QAction* const dimming[3] = {MenuItem7A, MenuItem7B, MenuItem7C};
  if (ScreenState.DimmableText >= 0 && ScreenState.DimmableText <= 2)
    dimming[ScreenState.DimmableText]->setChecked(true);
}
