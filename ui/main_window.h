#pragma once
// TForm1, the main window: the status line, the framed screen with its
// layers and cursor, the popup menu and the four timers. Start-up, the
// housekeeping tick and shut-down run here; the work itself lives in the
// core units the handlers call.
#include <QActionGroup>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/file_transfer.h"
#include "app/new_device_wait.h"
#include "app/options_file.h"
#include "app/tick_schedule.h"
#include "bell/bell_thread.h"
#include "decoders/console_decoder.h"
#include "link/auto_reconnect.h"
#include "link/screen_stamps.h"
#include "link/traffic_monitor.h"
#include "terminal/scroll_history.h"
#include "ui/ui_controls.h"
#include "ui/ui_status_label.h"

class QKeyEvent;
class TKeysAboutBox;
class QMouseEvent;
class QSocketNotifier;
class QWheelEvent;
class TSendLineWindow;
class TTrafficMonitorWindow;
class TFileTransferWindow;
class THistoryWindow;
class TScriptEngine;
class TScriptOutputWindow;

// The groups of the OPTIONS submenu, each a small submenu of its own, in
// their order; Ungrouped entries stand in OPTIONS itself, below the groups.
enum class TOptionsGroup {
  LinkAndConsole,
  KeysAndLineEndings,
  PastePacing,
  LogChoices,
  MonitorAndViews,
  Files,
  Ungrouped
};
inline constexpr int OptionsGroupCount = int(TOptionsGroup::Ungrouped);
// A group's submenu caption ("link and console", "keys and line endings" ...).
const char* OptionsGroupCaption(TOptionsGroup group);

class TForm1 : public QWidget {
  Q_OBJECT

 public:
  // forThisRun: options-file values the command line gave, for this run only.
  explicit TForm1(const std::vector<std::pair<std::string, std::string>>& forThisRun = {});
  ~TForm1() override;

  // The options file (Vantrel64.options beside the settings file): read at
  // start-up, written at shut-down. The OPTIONS entries read and set it.
  TOptionsFile Options;
  // Waits for a device that went away and reconnects it ("auto-reconnect").
  TAutoReconnect AutoReconnect;
  // Waits for the next serial device to appear and connects to it (--new).
  TNewDeviceWait NewDeviceWait;
  // The traffic monitor's recorder; the port feeds it while MonitorWindow is open.
  TTrafficMonitor Monitor;
  TTrafficMonitorWindow* MonitorWindow = nullptr;  // made at its first opening
  TSendLineWindow* SendLineWindow = nullptr;       // likewise

  // Status line.
  TStatusLabel* Label1;   // last byte, cursor position, last key
  TStatusLabel* Label2;   // time since last Rx
  TStatusLabel* Label3;   // time since last Tx
  TStatusLabel* Label4;   // Rx buffer usage
  TStatusLabel* Label5;   // "online"
  TStatusLabel* Label6;   // "logging"
  TStatusLabel* Label7;   // size of paste buffer
  TStatusLabel* Label8;   // modem lines
  TShape* Shape1;         // frame around the screen
  QWidget* Panel1;        // holds the screen layers
  TImageControl* Image1;  // the screen: text layer with the graphics layer composed over it
  TImageControl* Image2;  // graphics layer: shown and hidden with it (its pixels are in Image1)
  TImageControl* Image3;  // keyboard-inactive picture (black transparent)
  QLabel* VTcursor;       // the text cursor block
  QPlainTextEdit* Memo1;  // copy view
  QWidget* Panel2;        // bell-volume panel
  QLabel* Label9;         // bell-volume text
  QTimer* Timer1;         // 15 ms housekeeping
  QTimer* Timer2;         // 30 ms receive processing
  QTimer* Timer3;         // 300 ms paste pacing
  QTimer* Timer4;         // 500 ms link supervision
  std::unique_ptr<TCheckThread> BellThread;  // the bell worker, from the end of start-up
  std::string PaletteFileRead;     // the palette file read at start-up; empty: none was found
  bool PaletteFileFailed = false;  // it could not be read, so the default colours are in use
  int SettingsUnread = 0;          // why the settings file was not read whole: it is kept as it is
  TKeysAboutBox* KeysAboutBox = nullptr;  // the keys and about box, made when first asked for

  // The popup menu and its entries.
  QMenu* PopupMenu1;
  QMenu* PopupMenu;      // the menu right-clicks open; null while copy mode is on
  QAction* MenuItem1A;   // "CONNECT"
  QAction* MenuItem1B;   // "DISCONNECT"
  QAction* MenuItem2A;   // "LOG to file"
  QAction* MenuItem2B;   // "STOP logging"
  QAction* MenuItem3;    // "select/copy text"
  QMenu* MenuItem4A;     // "paste" submenu
  QAction* MenuItem4A1;  // "from clipboard"
  QAction* MenuItem4A2;  // "from text file"
  QAction* MenuItem4B;   // "CANCEL paste"
  QAction* MenuItem5;    // "screen font"
  QMenu* MenuItem6;      // "font colour" submenu
  QAction* MenuItem6A;   // "Red" .. "swap B/W" (6A .. 6H)
  QAction* MenuItem6B;
  QAction* MenuItem6C;
  QAction* MenuItem6D;
  QAction* MenuItem6E;
  QAction* MenuItem6F;
  QAction* MenuItem6G;
  QAction* MenuItem6H;
  QActionGroup* FontColourGroup;
  QMenu* MenuItem7;     // "dimmable text" submenu
  QAction* MenuItem7A;  // "enabled"
  QAction* MenuItem7B;  // "bright #1"
  QAction* MenuItem7C;  // "bright #2"
  QActionGroup* DimmableGroup;
  QAction* MenuItem8;    // "palette editor"
  QMenu* MenuItem9;      // "clear/reset" submenu
  QAction* MenuItem9A;   // "graphics layer"
  QAction* MenuItem9B;   // "text layer"
  QAction* MenuItem9C;   // "ring buffer"
  QAction* MenuItem9D;   // "RESET terminal"
  QMenu* MenuItem10;     // "diagnostics" submenu
  QAction* MenuItem10A;  // "off"
  QAction* MenuItem10B;  // "Rx Data -> console"
  QAction* MenuItem10C;  // "VT and GFX codes"
  QActionGroup* DiagnosticsGroup;
  QMenu* MenuOptions;  // "OPTIONS" submenu: the additions' switches (hidden while empty)
  QMenu* MenuOptionsGroups[OptionsGroupCount];  // its groups' submenus (each hidden while empty)
  QAction* MenuOptionsDivider;                  // above "keys and about…"
  QAction* MenuAutoReconnect = nullptr;         // OPTIONS "auto-reconnect"
  QAction* MenuNewDevice = nullptr;     // OPTIONS "wait for a new device": checked while waiting
  QAction* MenuKeysAndAbout = nullptr;  // OPTIONS "keys and about…" (also Shift+F1)
  QAction* MenuItem11;                  // "exit"
  QAction* MenuItem12;                  // caption line

  // OPTIONS entries of the history, line endings and screen pictures.
  QAction* MenuHistoryView;   // "history view…"
  QAction* MenuClearHistory;  // "clear history"
  QAction* MenuMapLfCrLf;     // "LF as CR LF"
  QAction* MenuMapCrCrLf;     // "CR as CR LF"
  QAction* MenuEnter[3];      // "Enter sends CR", "... LF", "... CR LF"
  QActionGroup* EnterGroup;   // the three Enter choices, one at a time
  QAction* MenuSavePicture;   // "save screen as PNG…"
  QAction* MenuCopyPicture;   // "copy screen picture"

  // Lifecycle.
  void FormCreate();
  void FormDestroy();
  // Ends the program from outside (a signal, "--exit-after") as its close
  // does (settings written, port released, picture taken), whatever dialog
  // or message box is open: every event loop ends, a modal one's too, and a
  // message of the shut-down goes to standard error, for no one is there to
  // answer a box.
  void EndProgram();
  void ApplicationPropertiesActivate();
  void ApplicationPropertiesDeactivate();
  // Connects to the port named on the command line once the event loop runs,
  // outside any handler, so a failure's message box stops no timer.
  void ConnectAfterStart(const std::string& port, int32_t baud);
  // With --new: starts waiting for the next device to appear (at baud, 0:
  // the connect dialog's rate).
  void WaitForNewAfterStart(int32_t baud);

  // Timers.
  void Timer1Timer();
  void Timer3Timer();
  // A paste's line wait that an echo has just begun: the paste tick comes
  // the moment it ends, not at the next of its 15 ms ticks.
  void TimePasteTick();

  // Menu.
  void PopupMenu1Popup();
  void MenuItem1AClick();
  void MenuItem1BClick();
  void MenuItem2AClick();
  void MenuItem2BClick();
  void MenuItem3Click();
  void MenuItem4A1and2Click(QAction* item);
  void MenuItem4BClick();
  void MenuItem5Click();
  void MenuItem6MultiClick(QAction* item);
  void MenuItem7MultiClick(QAction* item);
  void MenuItem8Click();
  void MenuItem9MultiClick(QAction* item);
  void MenuItem10MultiClick(QAction* item);
  void MenuItem11Click();
  // "keys and about…": the box with every key, the version, the licence and
  // the files in use; it stays open beside the window.
  void KeysAndAboutClick();
  // The folder a file dialog starts in (key: its options-file key).
  QString DialogFolder(const char* key, bool forSaving) const;
  // The "font colour" and "dimmable text" check marks from their records.
  void SyncColourMenus();
  // Adds an entry to the OPTIONS submenu, at the end of its group: a
  // check-marked switch when checkable (onTriggered gets its new state), else
  // a plain entry. An entry that opens a window or asks for input ends in "…".
  QAction* AddOptionsEntry(const QString& caption, bool checkable,
                           std::function<void(bool)> onTriggered,
                           TOptionsGroup group = TOptionsGroup::Ungrouped);
  // A line between the entries a group holds so far and the next ones.
  void AddOptionsSeparator(TOptionsGroup group);

  // The monitor, the send line, the macros, the log and paste choices.
  void CreateAddedEntries();
  void AddPastePacingEntry(const QString& caption, const QString& prompt, int& value, int max,
                           int step, const char* key);
  void OpenTrafficMonitor();
  void OpenSendLine();
  // Sends macro n (1..12); an empty one does nothing.
  void SendMacro(int n);
  void EditMacros();
  // Starts the log --log asked for, once the port is online; a failure's
  // message comes after the handler.
  void StartCommandLineLog();
  // File transfer: the engine's child process, its progress window, the
  // OPTIONS entries and keys, the ZMODEM offer and --send-file.
  TFileTransfer Transfer;
  TFileTransferWindow* TransferWindow = nullptr;  // made at the first transfer
  void CreateTransferEntries();
  void SendFileClick();     // "send file…": protocol, then the file
  void ReceiveFileClick();  // "receive file…": protocol, then the folder (XMODEM: the file)
  // Starts a transfer and opens the progress window; why it could not start
  // (StartTransfer shows it in a box), else empty.
  std::string BeginTransfer(TTransferProtocol protocol, bool sending, const std::string& path,
                            const std::string& xmodemName = {});
  void StartTransfer(TTransferProtocol protocol, bool sending, const std::string& path,
                     const std::string& xmodemName = {});
  void TransferFinished();
  void OfferZmodemReceive();
  void StartCommandLineSend();
  // The port read step's hook: the transfer while it runs or watches for ZMODEM.
  void SyncReceiveHook();
  // Console mode ("vt.mode", --console): its decoder while it is on
  // (RxRing.Console), the OPTIONS entry, and the caption that shows it.
  std::unique_ptr<TConsoleDecoder> Console;
  QAction* MenuConsoleMode = nullptr;
  void AddConsoleOption();
  void SetConsoleMode(bool on);
  QString ShownCaption() const;
  // ResetTerminal, and console mode's own reset while it is on.
  void ResetTerminalAndConsole();
  // Time stamps on the screen ("screen.timestamps", --time-stamps): their
  // state while they are on (RxRing.Stamps) and the OPTIONS entry.
  std::unique_ptr<TScreenStamps> Stamps;
  QAction* MenuScreenStamps = nullptr;
  void AddScreenStampsOption();
  void SetScreenStamps(bool on);
  // Scrollback, line endings and screen pictures.
  TScrollHistory History;  // the rows that left the top of the screen (ScreenState.History)
  THistoryWindow* HistoryWindow = nullptr;  // the history view, made at its first opening
  std::string EnterSends = "\r";            // what Enter sends ("keys.enter")
  // The entries and the stored choices, once the options file is read.
  void AddScrollbackOptions();
  void ShowHistoryView();
  void ClearHistory();
  void ChooseEnter(int choice);  // 0 CR, 1 LF, 2 CR LF
  void SaveScreenPictureAs();
  void CopyScreenPicture();
  // The picture "--screenshot-on-exit" asks for, at shut-down.
  void SaveScreenshotOnExit();
  // Scripts: the engine, its OPTIONS entries, --script.
  std::unique_ptr<TScriptEngine> Script;
  QAction* MenuRunScript = nullptr;                   // "run script…"
  QAction* MenuStopScript = nullptr;                  // "stop script"
  TScriptOutputWindow* ScriptOutputWindow = nullptr;  // made at a script's first line
  TScriptOutputWindow& ScriptOutput();
  // The program's exit status: a --script script's status (ScriptStopped
  // while it has not ended by itself), else 0.
  int ExitStatus = 0;
  void AddScriptOptions();
  void RunScriptClick();
  // Starts the --script script once the port is online (once).
  void StartCommandLineScript();
  void ScriptEnded(int status, const std::string& failure);
  // The window caption: the link's, and a running script's name.
  void ShowCaption();

  // Keys, seen before any control (key preview). FormKeyDown gets every key
  // press; returning true swallows it (no FormKeyPress, no control sees it).
  // FormKeyPress follows for keys that produce text; true swallows it too.
  bool FormKeyDown(QKeyEvent* event);
  bool FormKeyPress(QKeyEvent* event);
  void FormKeyUp(QKeyEvent* event);

  // Mouse.
  // The panel's handlers, for events from Panel1 or VTcursor (sender).
  void Panel1MouseDown(QObject* sender, QMouseEvent* event);
  void Panel1MouseUp(QObject* sender, QMouseEvent* event);
  void Panel1MouseMove(QObject* sender, QMouseEvent* event);
  // True when the wheel event is handled (always, except in copy mode).
  bool FormMouseWheel(QWheelEvent* event);
  void GenericMouseClick();
  // Centres Panel2 in Panel1 and shows it with Label9's new caption (CR
  // breaks the line).
  void ShowVolumePanel(const std::string& caption);

  // Places the frame, the panel and the layer controls for the current cell
  // size and sizes the window to its content (until the first activation).
  void LayoutScreen();
  // The window size that holds the status line and the framed screen for a
  // cell of the given size.
  QSize WindowSizeFor(int cellWidth, int cellHeight) const;
  // The work area of the monitor that shows the window.
  QSize WorkArea() const;
  // Shape1 takes VtPalette[0] as its pen colour.
  void ShowFrameColour();
  // Brings the screen controls up to date: the changed text cells, the
  // graphics layer and its visibility.
  void RepaintScreen();
  // RepaintScreen now, or at the start of the next display frame when the
  // screen was repainted less than a frame ago.
  void RequestRepaint();
  // The port's descriptor became readable: read it into the ring and, when
  // the ring was empty, process and show what came at once.
  void PortReadable();
  // The port read step (`whole`: everything the device has; otherwise one
  // read at a time); when the ring was empty, what came is processed and
  // shown at once. Returns whether anything came.
  bool PortReadAndShow(bool whole = true);
  // Watches the open port's descriptor (none while offline); re-arms a
  // watch that was paused.
  void SyncPortNotifier();
  // Stops watching the port's descriptor (the port calls it before closing it).
  void DropPortNotifier();
  // Whether the port's descriptor is being watched now (not paused).
  bool PortWatched() const;
  // The link's additions at start-up: auto-reconnect (its OPTIONS entry and
  // the hand-over of a device that went away) and the stored line settings.
  void SetUpLinkOptions();
  // The 500 ms supervision tick: link supervision, then a look at the path
  // auto-reconnect waits for.
  void SupervisionTick();
  // The folder of the path waited for changed.
  void ReconnectWatchReadable();
  // Watches auto-reconnect's inotify descriptor once it has one.
  void SyncReconnectWatch();
  // Disconnect: closes the link, or ends the waiting for a device.
  void DisconnectLink();
  // Starts or ends the waiting for the next new device; StartWaitingForNew
  // at the connect dialog's rate (or the command line's) and line.
  void StartWaitingForNew(int32_t baud);
  void StopWaitingForNew();
  // A look at the ports for a new one (tick, device folder event).
  void LookForNewDevice(bool folderEvent);
  // The line settings chosen in the connect dialog go to the options file.
  void StoreChosenLine();
  // Whether letters typed now would come out in lower case.
  bool LowerCaseNow() const;

  // The four timers' rhythm. A timer whose tick finds nothing to do sleeps
  // until its next tick that can change something (TTickSchedule); false
  // keeps every timer ticking at its interval (--every-tick).
  void SetTimersSleep(bool sleep);
  // Starts or stops one of Timer1..Timer4 (started: at its interval from now).
  void StartTimer(TTick tick);
  void StopTimer(TTick tick);
  // The timer behind a tick, and the tick's full handler (with what the
  // window does after it).
  QTimer* TimerFor(TTick tick) const;
  void RunTick(TTick tick);
  // Before the event loop waits: wakes the timers that events gave work and
  // shows what events changed on the screen.
  void WakeSleepingTimers();
  TTickSchedule Ticks;  // when each timer next has work

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

 private:
  void CreateComponents();
  void CreatePopupMenu();
  void ApplyStatusField(int field, bool textChanged);
  void ApplyCursor();
  void ShowGraphicsLayerControl();  // Image2 shown exactly while the layer is visible
  bool KeyPreview(QObject* watched, QKeyEvent* event);
  bool IsClickLabel(QObject* watched) const;

  TStatusLabel* StatusLabels[9];       // Label1..Label8 by number (0 unused)
  bool SizeToContent = true;           // the window follows its content's size
  bool ShutDownDone = false;           // FormDestroy has run
  bool CommandLineLogPending = false;  // --log waits for the port to come online
  bool SendFilePending = false;        // --send-file waits for the port to come online
  bool ZmodemOfferOpen = false;        // the ZMODEM offer's box is open
  bool ChooseProtocol(bool sending, TTransferProtocol& protocol);
  bool TransferRefused();              // a transfer cannot start now (shows why)
  std::string CommandLineScript;       // --script's file, until the port is online
  bool CommandLineScriptRuns = false;  // the running script came from --script
  bool ScriptUnattended = false;       // --script with --exit-after: ends the program
  std::vector<std::pair<std::string, std::string>> OptionsForThisRun;  // from the command line
  bool Panel1DoubleBuffered = true;              // Panel1's double buffering (Ctrl+1 switches it)
  uint32_t ShownCursorRgb = 0;                   // the colour VTcursor shows now
  QSocketNotifier* PortNotifier = nullptr;       // readable-watch on the open port
  QSocketNotifier* ReconnectNotifier = nullptr;  // watch on AutoReconnect's folder events
  QSocketNotifier* NewDeviceNotifier = nullptr;  // watch on NewDeviceWait's device folder
  int PortNotifierHandle = -1;                   // the descriptor PortNotifier watches
  QSocketNotifier* ConnectNotifier = nullptr;    // watch on a network connect in progress
  int ConnectNotifierHandle = -1;                // the descriptor ConnectNotifier watches
  bool PaintAtOnce = false;                      // RepaintScreen paints synchronously
  QTimer* FrameTimer = nullptr;     // single-shot: the repaint deferred to the next frame
  QTimer* WakeTimer = nullptr;      // single-shot: the earliest sleeping timer's next tick
  QTimer* GlyphTimer = nullptr;     // single-shot: the next few glyphs drawn ahead of use
  bool WatchWaitsForFrame = false;  // the readable watch is off until the next frame
  bool RepaintDeferred = false;     // a repaint waits for the next frame or tick
  int32_t BytesThisFrame = 0;       // read from the port since the last repaint
  int32_t BytesLastFrame = 0;       // read in the frame before
  int64_t PasteTickTimedFor = 0;    // the line wait's end the paste tick was last timed for
  bool HousekeepingTickSoon(int64_t now) const;  // Timer1 runs within a frame from now
  void FrameDue();                               // the deferred frame: read what waits, repaint
  void TickDone(TTick tick);                     // after a tick's handler: ticks on, or sleeps
  void WakeTimerFired();                         // the sleeping timers whose tick has come run it
  void ArmWakeTimer();                           // WakeTimer for the earliest sleeping timer
  TWindowInputs WindowInputs() const;            // the window's part of the housekeeping inputs
  int64_t LastRepaintTime = -1000;  // clock time of the last repaint that changed pixels
};
