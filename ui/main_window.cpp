// Lifecycle of the main window: construction, start-up, activation and
// shut-down.
#include "ui/main_window.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QSocketNotifier>
#include <QThread>
#include <cstdio>
#include <cstring>

#include "app/command_line.h"
#include "app/log_file.h"
#include "app/script_engine.h"
#include "app/settings_file.h"
#include "common/app_flags.h"
#include "common/clock.h"
#include "common/message_box.h"
#include "common/ring_state.h"
#include "decoders/vt_decoder.h"
#include "graphics/graphics_layer.h"
#include "graphics/palette.h"
#include "graphics/screen_font.h"
#include "link/hang_up_report.h"
#include "link/housekeeping.h"
#include "link/serial_port.h"
#include "link/status_line.h"
#include "terminal/screen.h"
#include "terminal/text_layer.h"
#include "ui/file_transfer_window.h"
#include "ui/script_output_window.h"
#include "ui/send_line_window.h"
#include "ui/traffic_monitor_window.h"
#include "ui/ui_application_title.h"
#include "ui/ui_window_opacity.h"

TForm1::TForm1(const std::vector<std::pair<std::string, std::string>>& forThisRun)
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                           Qt::WindowCloseButtonHint),
      OptionsForThisRun(forThisRun) {
  CreateComponents();
  CreatePopupMenu();
  Port.BeforeClose = [this] {
    DropPortNotifier();
    Transfer.PortClosing();
  };
  FormCreate();
}

TForm1::~TForm1() {
  RxRing.Console = nullptr;  // the decoder goes with the window
  RxRing.Stamps = nullptr;   // so do the stamps
  if (!ShutDownDone) FormDestroy();
  Port.BeforeClose = nullptr;
  SetDeviceGoneHandler({});
  // The watch lets go before AutoReconnect closes the descriptor it watches.
  delete ReconnectNotifier;
  ReconnectNotifier = nullptr;
  Script.reset();
  delete ScriptOutputWindow;
  delete NewDeviceNotifier;  // likewise for NewDeviceWait's
  NewDeviceNotifier = nullptr;
  delete MonitorWindow;
  delete SendLineWindow;
  delete TransferWindow;
  if (RxRing.Hook == &Transfer) RxRing.Hook = nullptr;
  if (ScreenState.History == &History) ScreenState.History = nullptr;
}

void TForm1::FormCreate() {
  // 1. Caption and application title.
  SetApplicationTitle(*this, "Vantrel64");
  setWindowTitle("Vantrel64");
  // 2-3. The stored choices. A damaged file keeps what was read before the
  // damage, but never a half-inverted palette: the defaults installed while
  // "swap B/W" is on get its inversion too. The stored font is measured and
  // must fit the monitor before any bitmap is sized from it.
  SettingsPath = SettingsPathFor("Vantrel64");
  UseDefaultScreenFont();
  if (!ReadSettings(&SettingsUnread)) {
    InstallDefaultPalette();
    if (SwapBlackWhite) InvertBlackWhite();
  }
  // The additions' choices, beside the settings; the command line's values
  // count for this run only.
  const std::string optionsPath = OptionsPathFor(SettingsPath);
  // A file that could not be read whole is kept as it is: said once, here,
  // where the choices about to be made would otherwise be lost unawares.
  if (const int error = Options.Read(optionsPath))
    ShowMessage(FramedMessage(
        {tr("Failed to read options file").toStdString(), optionsPath, std::strerror(error),
         tr("It is kept as it is: this run's changes to it will not be saved").toStdString()}));
  for (const auto& [key, value] : OptionsForThisRun) Options.SetForThisRun(key, value);
  // Each unit's OPTIONS entries go to the end of their groups, in this order.
  SetUpLinkOptions();
  AddConsoleOption();
  CreateAddedEntries();
  AddScrollbackOptions();
  AddScreenStampsOption();
  CreateTransferEntries();
  AddScriptOptions();
  SettleScreenFont(WindowSizeFor(MinCellWidth, MinCellWidth) -
                       QSize(ScreenCols * MinCellWidth, ScreenRows * MinCellWidth),
                   WorkArea());
  VTcursor->setFont(ScreenFont);
  SyncColourMenus();
  // 4. The optional palette file next to the program, else beside the
  // settings file.
  PaletteFileRead = FindPaletteFile(ProgramFilePath(), SettingsPath);
  PaletteFileFailed = ReadPaletteFile(PaletteFileRead) == TPaletteFileResult::Failed;

  // 5-7. Frame and panel; the window follows its content until activated.
  // 9-11. Layer bitmaps and controls.
  TextLayerSetup(ScreenFont, CellWidth, CellHeight);
  GlyphTimer->start(0);  // the first typed or received characters need not draw their glyphs
  GraphicsLayerSetup(CellWidth, CellHeight);
  RepaintScreen();
  Image1->SetSource(&TextLayerImage());
  Image1->PaintsGraphicsLayer = true;
  Image3->resize(Image3->Picture().size());
  Image3->move(0, 0);
  Image3->hide();
  // 8. Status fields two pixels to the right.
  for (int i = 1; i <= 8; ++i) StatusLabels[i]->move(StatusLabels[i]->x() + 2, 0);
  LayoutScreen();

  // 12. The cursor block, red on red.
  VTcursor->move(0, 0);
  ShownCursorRgb = RgbRed;
  QPalette cursor = VTcursor->palette();
  cursor.setColor(QPalette::Window, RgbColour(RgbRed));
  cursor.setColor(QPalette::WindowText, RgbColour(RgbRed));
  VTcursor->setPalette(cursor);
  VTcursor->setAutoFillBackground(true);

  // 13. The copy view's hint.
  Memo1->move(0, 0);
  Memo1->setToolTip(
      tr("Select the text you want to copy using the mouse,\nthen press control-C to copy it to "
         "the clipboard.\nWhen finished, press ENTER to exit this view."));
  // 14. Colours of "online", "logging" and the paste size.
  SetBackground(Label5, RgbLime);
  SetBackground(Label6, RgbYellow);
  SetBackground(Label7, RgbAqua);
  // 15-16. The bell-volume panel.
  QFont volumeFont = Label9->font();
  volumeFont.setPointSize(16);
  Label9->setFont(volumeFont);
  Panel2->adjustSize();
  Panel2->move(0, 0);
  // 17. The file dialogs find their start folders when they open (DialogFolder).
  // 18. The copy view waits hidden at the back.
  Memo1->setEnabled(false);
  Memo1->hide();
  Memo1->lower();
  // 19. Mouse actions over the pictures reach Panel1.
  for (TImageControl* image : {Image1, Image2, Image3}) {
    image->setEnabled(false);
    image->setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  // 20. Z-order, top to bottom: VTcursor, Image3, Image2, Image1. The panel
  // and the copy view lie above the pictures, so they can cover the screen.
  Image1->raise();
  Image2->raise();
  Image3->raise();
  VTcursor->raise();
  Memo1->raise();
  Panel2->raise();
  // 21. The drawing code reaches the layers and the cursor through their
  // state records; nothing to publish.

  // 22. A clean screen and graphics layer, the cursor home.
  ClearCells(1, 1, ScreenCols, ScreenRows);
  LayerInk(255, 0, 0, 1);
  LayerClear(0, 0, LayerWidth(), LayerHeight());
  GraphicsLayer.Visible = false;
  Image2->hide();
  MoveCursor(1, 1);

  // 23. Clock stamps.
  const int64_t now = NowMs();
  Port.LastRxTime = Port.LastTxTime = Port.ConnectTime = now;
  VtDecoder.LastSequenceTime = now;
  Housekeeping.FadeStartTime = now;

  // 24. Fully transparent; the housekeeping tick fades the window in.
  Housekeeping.AlphaBlend = true;
  Housekeeping.AlphaValue = 0;
  SetWindowAlpha(*this, 0);

  // 25. The four timers (kept ticking with nothing to do on request).
  Ticks.Sleeping = !Options.Flag(EveryTickKey, false);
  StartTimer(TTick::Timer1);
  StartTimer(TTick::Timer2);
  StartTimer(TTick::Timer3);
  StartTimer(TTick::Timer4);
  // 26. The bell thread; with sleeping timers it too sleeps until a bell
  // comes (WakeSleepingTimers wakes it).
  BellThread = std::make_unique<TCheckThread>(Ticks.Sleeping ? TCheckThread::WaitForWake
                                                             : TCheckThread::IdleWaitMs);
}

void TForm1::ApplicationPropertiesActivate() {
  if (AppFlags.FirstActivation) {
    AppFlags.FirstActivation = false;
    if (QScreen* s = screen()) {
      QRect frame = frameGeometry();
      frame.moveCenter(s->availableGeometry().center());
      move(frame.topLeft());
    }
    QCoreApplication::processEvents();
    setFixedSize(size());  // not resizable from now on
    SizeToContent = false;
    Panel2->hide();
  }
  AppFlags.AppActive = true;
}

void TForm1::ApplicationPropertiesDeactivate() { AppFlags.AppActive = false; }

void TForm1::ConnectAfterStart(const std::string& port, int32_t baud) {
  QMetaObject::invokeMethod(
      this,
      [this, port, baud] {
        ConnectFromCommandLine(port, baud);
        SyncPortNotifier();
        StartCommandLineScript();
      },
      Qt::QueuedConnection);
}

void TForm1::EndProgram() {
  SetMessageHandler({});
  close();
  QCoreApplication::exit(0);
}

void TForm1::closeEvent(QCloseEvent* event) {
  if (!ShutDownDone) FormDestroy();
  event->accept();
}

void TForm1::FormDestroy() {
  ShutDownDone = true;
  SaveScreenshotOnExit();      // the screen as it is at the end, before anything closes
  if (Script) Script->Stop();  // a script still running ends here: ScriptStopped
  // The bell worker winds down during the fade-out below.
  if (BellThread) BellThread->RequestStop();
  // 1. The settings, first: whatever fails later, the choices are kept.
  // A file that could not be read whole is never replaced; the exit never
  // waits for a box about it (the options file's was shown at start).
  const auto kept = [](const std::string& path, int error) {
    const QString line =
        tr("Vantrel64: %1 was not read whole (%2): kept as it is, not saved\n")
            .arg(QString::fromStdString(path), QString::fromLocal8Bit(std::strerror(error)));
    std::fputs(line.toLocal8Bit().constData(), stderr);
  };
  if (SettingsUnread)
    kept(SettingsPath, SettingsUnread);
  else
    WriteSettings();
  if (MonitorWindow && MonitorWindow->isVisible()) MonitorWindow->RememberGeometry();
  if (const int unread = Options.KeptUnread())
    kept(Options.Path(), unread);
  else if (const int error = Options.Write())
    ShowMessage(FramedMessage({tr("Failed to write to options file").toStdString(), Options.Path(),
                               std::strerror(error)}));
  // 2. The log file is closed; Logging itself stays as it is.
  LogClose();
  // 3. The link. (Offline there is nothing open, and a handle number kept
  // from an earlier connection may by now belong to another file.)
  if (PortOnline()) ClosePort();
  AutoReconnect.Stop();
  SetDeviceGoneHandler({});
  Port.Monitor = nullptr;
  if (MonitorWindow) MonitorWindow->hide();
  if (SendLineWindow) SendLineWindow->hide();
  if (ScriptOutputWindow) ScriptOutputWindow->hide();
  // A top-level window of its own: left shown, it would keep the program running.
  if (TransferWindow) TransferWindow->hide();
  // 4. The housekeeping tick stops; the other timers run on during the fade.
  StopTimer(TTick::Timer1);
  // 5. Fade-out from the current opacity in steps of 17 every 15 ms (the same
  // steps where the window system cannot show them).
  int32_t alpha = Housekeeping.AlphaValue;
  Housekeeping.AlphaBlend = true;
  while (alpha > 0) {
    alpha = FadeOutValue(alpha);
    Housekeeping.AlphaValue = alpha;
    SetWindowAlpha(*this, alpha);
    QCoreApplication::processEvents();
    QThread::msleep(15);
  }
  // Joined if it has ended by now, else left to end with the process.
  BellThread.reset();
}
