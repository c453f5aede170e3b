#include "ui/main_window.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QTemporaryDir>
#include <QtTest/QTest>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "app/log_file.h"
#include "app/options_file.h"
#include "app/paste_engine.h"
#include "app/settings_file.h"
#include "common/app_flags.h"
#include "common/bell_state.h"
#include "common/clock.h"
#include "common/message_box.h"
#include "decoders/diagnostics.h"
#include "decoders/vt_decoder.h"
#include "graphics/graphics_layer.h"
#include "graphics/screen_font.h"
#include "link/housekeeping.h"
#include "link/rx_ring.h"
#include "link/serial_port.h"
#include "link/status_line.h"
#include "support/fixtures.h"
#include "support/pty_pair.h"
#include "support/window_test.h"
#include "terminal/screen.h"
#include "terminal/text_cursor.h"
#include "terminal/text_layer.h"
#include "ui/ui_application_title.h"
#include "ui/ui_caps_lock.h"
#include "ui/ui_window_opacity.h"

namespace {

const char* const Caption = "Vantrel (LINUX)   (build: 12-july-2021)   RC5";

uint32_t Background(const QWidget* w) {
  return w->palette().color(QPalette::Window).rgb() & 0xFFFFFF;
}

class MainWindow : public WindowTest {
 protected:
  void Tick(int times = 1) {
    for (int i = 0; i < times; ++i) {
      AdvanceClock(HousekeepingInterval);
      Form->Timer1Timer();
    }
  }
  // Runs one tick at the given clock time.
  void TickAt(int64_t ms) {
    DriveClock(ms);
    Form->Timer1Timer();
  }
  // Opens a pseudo-terminal as the serial device.
  void Connect() {
    OpenPort(Device.SlavePath, 115200, 8, 0, 1);
    ASSERT_TRUE(PortOnline());
  }
  MessageCapture Messages;
  PtyPair Device;
};

TEST_F(MainWindow, FirstRunStartUpState) {
  TForm1& f = *Form;
  EXPECT_EQ(f.windowTitle(), "Vantrel64");
  EXPECT_EQ(f.windowIconText(), "Vantrel64");
  EXPECT_EQ(ApplicationTitle(), "Vantrel64");
  EXPECT_FALSE(f.windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_EQ(Background(&f), 0xC0C0C0u);

  // Timers: all running, precise, at their intervals.
  const std::pair<QTimer*, int> timers[] = {
      {f.Timer1, 15}, {f.Timer2, 30}, {f.Timer3, 300}, {f.Timer4, 500}};
  for (auto [timer, interval] : timers) {
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), interval);
    EXPECT_EQ(timer->timerType(), Qt::PreciseTimer);
  }

  // Layout follows the cell size: the framed screen under the status line.
  const int w = 80 * CellWidth, h = 24 * CellHeight;
  EXPECT_EQ(f.Shape1->geometry(), QRect(0, 16, w + 4, h + 4));
  EXPECT_EQ(f.Panel1->geometry(), QRect(2, 18, w, h));
  EXPECT_EQ(f.Image1->geometry(), QRect(0, 0, w, h));
  EXPECT_EQ(f.Image2->geometry(), QRect(0, 0, w, h));
  EXPECT_EQ(f.size(), QSize(w + 4, h + 4 + 16));
  EXPECT_EQ(f.Label1->geometry(), QRect(2, 0, 161, 14));
  EXPECT_EQ(f.Label8->geometry(), QRect(535, 0, 105, 14));
  EXPECT_EQ(f.Label1->font().family(), "Courier 10 Pitch");
  EXPECT_EQ(f.Label1->font().pixelSize(), 11);
  EXPECT_EQ(f.Label4->toolTip(), "Rx buffer usage");
  // Every field says what it shows.
  for (QLabel* l : {f.Label1, f.Label2, f.Label3, f.Label4, f.Label5, f.Label6, f.Label7, f.Label8})
    EXPECT_FALSE(l->toolTip().isEmpty()) << l->objectName().toStdString();
  EXPECT_EQ(f.Label8->toolTip().toStdString().rfind("modem lines", 0), 0u);
  EXPECT_EQ(Background(f.Label4), 0x808080u);
  EXPECT_EQ(Background(f.Label5), 0x00FF00u);
  EXPECT_EQ(Background(f.Label6), 0xFFFF00u);
  EXPECT_EQ(Background(f.Label7), 0x00FFFFu);

  // Layers, pictures and the cursor.
  EXPECT_TRUE(f.Image2->isHidden());
  EXPECT_FALSE(GraphicsLayer.Visible);
  EXPECT_TRUE(f.Image3->isHidden());
  EXPECT_EQ(f.Image3->size(), QSize(150, 150));
  EXPECT_EQ(f.VTcursor->geometry(), QRect(0, 0, CellWidth, CellHeight));
  EXPECT_EQ(Background(f.VTcursor), 0xFF0000u);
  EXPECT_EQ(f.VTcursor->palette().color(QPalette::WindowText).rgb() & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(f.VTcursor->font(), ScreenFont);
  EXPECT_TRUE(f.Memo1->isHidden());
  EXPECT_FALSE(f.Memo1->isEnabled());
  EXPECT_TRUE(
      f.Memo1->toolTip().startsWith("Select the text you want to copy using the mouse,\nthen"));
  EXPECT_FALSE(f.Panel2->isHidden());  // hidden at the first activation
  EXPECT_EQ(f.Panel2->pos(), QPoint(0, 0));
  // Stacking, top first: the panel and the copy view over the cursor and pictures.
  QList<QWidget*> order;
  for (QObject* child : f.Panel1->children())
    if (child->isWidgetType()) order.prepend(static_cast<QWidget*>(child));
  const QList<QWidget*> expected = {f.Panel2, f.Memo1, f.VTcursor, f.Image3, f.Image2, f.Image1};
  EXPECT_EQ(order, expected);

  EXPECT_EQ(ScreenLine(1), "");
  EXPECT_EQ(ScreenState.CursorCol, 1);
  EXPECT_EQ(ScreenState.CursorRow, 1);
  EXPECT_EQ(VtDecoder.LastSequenceTime, NowMs());
  EXPECT_EQ(Port.LastRxTime, NowMs());
  EXPECT_TRUE(f.MenuItem6G->isChecked());
  EXPECT_TRUE(f.MenuItem7A->isChecked());
  EXPECT_TRUE(f.MenuItem10A->isChecked());

  // Fully transparent until the tick fades it in (where the window system
  // can show it: offscreen cannot).
  EXPECT_TRUE(Housekeeping.AlphaBlend);
  EXPECT_EQ(Housekeeping.AlphaValue, 0);
  EXPECT_EQ(f.windowOpacity(), WindowOpacityAvailable() ? 0.0 : 1.0);

  // The first tick shows the offline caption though the link never changed.
  Tick();
  EXPECT_EQ(f.windowTitle(), Caption);
  EXPECT_EQ(f.windowIconText(), "offline");
  EXPECT_FALSE(f.Label1->isHidden());
  for (QLabel* l : {f.Label2, f.Label3, f.Label4, f.Label5, f.Label6, f.Label7, f.Label8})
    EXPECT_TRUE(l->isHidden()) << l->objectName().toStdString();
  EXPECT_EQ(f.Label8->text(), "### ### ### ###");
}

TEST_F(MainWindow, FadesInFrom90msInFifteenSteps) {
  Tick(6);  // 90 ms: not yet
  EXPECT_EQ(Housekeeping.AlphaValue, 0);
  for (int step = 1; step <= 15; ++step) {
    Tick();
    EXPECT_EQ(Housekeeping.AlphaValue, 17 * step);
  }
  EXPECT_FALSE(Housekeeping.AlphaBlend);
  EXPECT_EQ(Form->windowOpacity(), 1.0);
}

TEST_F(MainWindow, FirstActivationFixesSizeAndHidesVolumePanel) {
  Form->ApplicationPropertiesActivate();
  EXPECT_FALSE(AppFlags.FirstActivation);
  EXPECT_TRUE(AppFlags.AppActive);
  EXPECT_TRUE(Form->Panel2->isHidden());
  EXPECT_EQ(Form->minimumSize(), Form->size());
  EXPECT_EQ(Form->maximumSize(), Form->size());
  Form->ApplicationPropertiesDeactivate();
  EXPECT_FALSE(AppFlags.AppActive);
}

TEST_F(MainWindow, MenuVisibilityFollowsLinkLogAndPaste) {
  TForm1& f = *Form;
  emit f.PopupMenu1->aboutToShow();
  EXPECT_TRUE(f.MenuItem1A->isVisible());
  EXPECT_FALSE(f.MenuItem1B->isVisible());
  EXPECT_TRUE(f.MenuItem2A->isVisible());
  EXPECT_FALSE(f.MenuItem2B->isVisible());
  EXPECT_TRUE(f.MenuItem4A->menuAction()->isVisible());
  EXPECT_FALSE(f.MenuItem4B->isVisible());

  Port.PortState = TPortState::Online;
  Log.Logging = true;
  Paste.PastePos = 1;
  Paste.PasteLength = 5;
  emit f.PopupMenu1->aboutToShow();
  EXPECT_FALSE(f.MenuItem1A->isVisible());
  EXPECT_TRUE(f.MenuItem1B->isVisible());
  EXPECT_FALSE(f.MenuItem2A->isVisible());
  EXPECT_TRUE(f.MenuItem2B->isVisible());
  EXPECT_FALSE(f.MenuItem4A->menuAction()->isVisible());
  EXPECT_TRUE(f.MenuItem4B->isVisible());
  for (QAction* a : {f.MenuItem3, f.MenuItem5, f.MenuItem8, f.MenuItem11, f.MenuItem12})
    EXPECT_TRUE(a->isVisible() && a->isEnabled());
  Port.PortState = TPortState::Offline;
}

TEST_F(MainWindow, PasteAndLogHotkeysReachTheirUnits) {
  MessageCapture messages;
  Connect();
  AdvanceClock(5000);
  QGuiApplication::clipboard()->setText("ab  \ncd");
  auto altUp = [this](Qt::Key key) {
    QKeyEvent release(QEvent::KeyRelease, key, Qt::AltModifier);
    Form->FormKeyUp(&release);
  };
  altUp(Qt::Key_P);
  WaitPastePrepared();
  EXPECT_EQ(Paste.PasteText, "ab\rcd");
  Form->Timer3Timer();  // the paste tick sets its own pace
  EXPECT_EQ(Form->Timer3->interval(), 15);
  EXPECT_EQ(Device.Read(1), "a");
  altUp(Qt::Key_Z);
  EXPECT_EQ(Paste.PastePos, 0);
  Form->Timer3Timer();
  EXPECT_EQ(Form->Timer3->interval(), 300);
  altUp(Qt::Key_L);  // no log file chosen yet
  ASSERT_EQ(messages.Texts.size(), 1u);
  EXPECT_EQ(messages.Texts[0], "\r      Failed to append to log file      \r");
}

// OPTIONS sits after "diagnostics" and before "exit", hidden while it holds
// nothing; its entries act, and the options file is written at shut-down
// beside the settings file, without the command line's values for this run.
TEST_F(MainWindow, OptionsSubmenuAndOptionsFile) {
  TForm1& f = *Form;
  const QList<QAction*> top = f.PopupMenu1->actions();
  const qsizetype at = top.indexOf(f.MenuOptions->menuAction());
  ASSERT_GT(at, 0);
  EXPECT_EQ(top[at - 1], f.MenuItem10->menuAction());
  EXPECT_EQ(top[at + 1], f.MenuItem11);
  // "auto-reconnect", off by default, first (in the first group) and "keys
  // and about…" last.
  const QList<QAction*> entries = f.MenuOptions->actions();
  ASSERT_GE(entries.size(), 2);
  ASSERT_TRUE(entries.first()->menu());
  EXPECT_EQ(entries.first()->menu()->actions().first(), f.MenuAutoReconnect);
  EXPECT_EQ(entries.last(), f.MenuKeysAndAbout);
  EXPECT_EQ(f.MenuAutoReconnect->text(), "auto-reconnect");
  EXPECT_TRUE(f.MenuAutoReconnect->isCheckable());
  EXPECT_FALSE(f.MenuAutoReconnect->isChecked());
  // Without any entry the submenu is hidden.
  for (QAction* a : entries) f.MenuOptions->removeAction(a);
  emit f.PopupMenu1->aboutToShow();
  EXPECT_FALSE(f.MenuOptions->menuAction()->isVisible());
  for (QAction* a : entries) f.MenuOptions->addAction(a);

  bool state = false;
  QAction* entry = f.AddOptionsEntry("a switch", true, [&](bool on) {
    state = on;
    f.Options.SetFlag("switch", on);
  });
  EXPECT_EQ(f.MenuOptions->actions().last(), f.MenuKeysAndAbout) << "new entries go above it";
  emit f.PopupMenu1->aboutToShow();
  EXPECT_TRUE(f.MenuOptions->menuAction()->isVisible());
  entry->trigger();
  EXPECT_TRUE(state && entry->isChecked());
  f.Options.SetForThisRun("from.command.line", "1");
  const std::string path = f.Options.Path();
  EXPECT_EQ(path, OptionsPathFor(SettingsPath));
  Form.reset();
  TOptionsFile stored;
  ASSERT_EQ(stored.Read(path), 0);
  EXPECT_TRUE(stored.Flag("switch", false));
  EXPECT_EQ(stored.Text("from.command.line", "absent"), "absent");
  std::remove(path.c_str());
}

// --log FILE: the log starts when the port connects, before its first byte.
TEST(MainWindowCommandLine, TheLogStartsWhenThePortConnects) {
  ResetAllState();
  char dir[] = "/tmp/vantrel_cmdlog_XXXXXX";
  ASSERT_TRUE(mkdtemp(dir));
  const std::string path = std::string(dir) + "/board.log";
  {
    PtyPair device;
    TForm1 form({{"log.file", path}});
    form.PortReadAndShow();
    EXPECT_FALSE(Log.Logging);  // offline: it waits
    OpenPort(device.SlavePath, 115200, 8, 0, 1);
    ASSERT_TRUE(PortOnline());
    device.Write("boot\r\n");
    for (int i = 0; i < 100 && ScreenState.CursorRow < 2; ++i) {  // boot CR LF shown
      form.PortReadAndShow();
      usleep(2000);
    }
    while (RingFill() > 0) Timer2Timer();
    EXPECT_TRUE(Log.Logging);
  }
  std::FILE* f = std::fopen(path.c_str(), "rb");
  ASSERT_NE(f, nullptr);
  char text[16] = {};
  EXPECT_EQ(std::fread(text, 1, sizeof text, f), 6u);
  std::fclose(f);
  EXPECT_EQ(std::string(text), "boot\r\n");
  std::remove(path.c_str());
  rmdir(dir);
  ResetAllState();
}

// A settings or options file that could not be read whole (here: larger
// than either read takes) is kept byte for byte at exit whatever changed;
// the options file's is said once, at start, and both on standard error at
// exit, where no box may hold the exit up. The settings file's defaults at
// start stay silent.
TEST(MainWindowFiles, FilesNotReadWholeAreKeptAsTheyAre) {
  ResetAllState();
  const std::string settingsPath = SettingsPathFor("Vantrel64");
  const std::string optionsPath = OptionsPathFor(settingsPath);
  const std::string settings = "v3\n30\n" + std::string(2 << 20, '\n');
  std::string options = "monitor.gap-ms = 250\n";
  while (options.size() <= MaxOptionsBytes) options += "filler = " + std::string(1000, 'f') + "\n";
  const auto write = [](const std::string& path, const std::string& text) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(std::fwrite(text.data(), 1, text.size(), f), text.size());
    std::fclose(f);
  };
  const auto read = [](const std::string& path) {
    std::string text;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return text;
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
    std::fclose(f);
    return text;
  };
  write(settingsPath, settings);
  write(optionsPath, options);
  MessageCapture messages;
  testing::internal::CaptureStderr();
  {
    TForm1 form;
    EXPECT_EQ(form.Options.Integer("monitor.gap-ms", 0, 0, 60000), 250);  // what was read counts
    EXPECT_EQ(messages.Texts,
              std::vector<std::string>{FramedMessage(
                  {"Failed to read options file", optionsPath, std::strerror(EFBIG),
                   "It is kept as it is: this run's changes to it will not be saved"})});
    form.Options.SetFlag("changed", true);
    BellVolume = 77;
  }
  const std::string errors = testing::internal::GetCapturedStderr();
  EXPECT_EQ(messages.Texts.size(), 1u);
  EXPECT_TRUE(read(settingsPath) == settings) << read(settingsPath).size() << " bytes";
  EXPECT_TRUE(read(optionsPath) == options) << read(optionsPath).size() << " bytes";
  for (const std::string& path : {settingsPath, optionsPath})
    EXPECT_NE(errors.find(path + " was not read whole (" + std::strerror(EFBIG) +
                          "): kept as it is, not saved\n"),
              std::string::npos)
        << errors;
  std::remove(settingsPath.c_str());
  std::remove(optionsPath.c_str());
  ResetAllState();
}

TEST_F(MainWindow, RightClickOnTheScreenOpensThePopupMenu) {
  QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), QPoint(50, 50));
  QApplication::sendEvent(Form->Panel1, &event);
  EXPECT_TRUE(Form->PopupMenu1->isVisible());
  Form->PopupMenu1->hide();
  Form->PopupMenu = nullptr;  // copy mode takes the menu away
  QApplication::sendEvent(Form->Panel1, &event);
  EXPECT_FALSE(Form->PopupMenu1->isVisible());
}

TEST_F(MainWindow, ClearTextLayerKeepsCursorAndColours) {
  for (char c : std::string("hello")) PutChar(uint8_t(c));
  ScreenState.ForeColour = 1;
  Form->MenuItem9B->trigger();
  EXPECT_EQ(ScreenLine(1), "");
  EXPECT_EQ(ScreenState.CursorCol, 6);
  EXPECT_EQ(ScreenState.ForeColour, 1);
}

TEST_F(MainWindow, ClearGraphicsLayerHidesItUntilTheNextCommand) {
  ShowGraphicsLayer();
  Tick();
  EXPECT_FALSE(Form->Image2->isHidden());
  Form->MenuItem9A->trigger();
  EXPECT_FALSE(GraphicsLayer.Visible);
  Tick();
  EXPECT_TRUE(Form->Image2->isHidden());
}

TEST_F(MainWindow, RingBufferAndResetEntries) {
  const uint8_t bytes[] = {'a', 'b', 'c'};
  RingStore(bytes, 3);
  Form->MenuItem9C->trigger();
  EXPECT_EQ(RingFill(), 0);

  RingStore(bytes, 3);
  Log.LogFile = std::tmpfile();
  Log.Logging = true;
  Paste.PasteText = "xyz";
  Paste.PasteLength = 3;
  Paste.PastePos = 2;
  ScreenState.Reverse = ScreenState.Dim = ScreenState.InsertMode = true;
  ScreenState.CursorVisible = false;
  ScreenState.ScrollTop = 3;
  ScreenState.ForeColour = 2;
  MouseMode = 0x10;
  ShowGraphicsLayer();
  for (char c : std::string("text")) PutChar(uint8_t(c));
  Form->MenuItem9D->trigger();
  EXPECT_FALSE(Log.Logging);
  EXPECT_EQ(Log.LogFile, nullptr);
  EXPECT_EQ(RingFill(), 0);
  EXPECT_EQ(Paste.PastePos, 0);
  EXPECT_EQ(Paste.PasteLength, 0);
  EXPECT_TRUE(Paste.PasteText.empty());
  EXPECT_FALSE(ScreenState.Reverse || ScreenState.Dim || ScreenState.InsertMode);
  EXPECT_TRUE(ScreenState.CursorVisible);
  EXPECT_EQ(ScreenState.ScrollTop, 1);
  EXPECT_EQ(ScreenState.ForeColour, ScreenState.DefaultForeColour);
  EXPECT_EQ(MouseMode, 0u);
  EXPECT_FALSE(GraphicsLayer.Visible);
  EXPECT_EQ(ScreenLine(1), "");
  EXPECT_EQ(ScreenState.CursorCol, 1);
}

TEST_F(MainWindow, DiagnosticsEntriesSetTheMode) {
  Form->MenuItem10C->trigger();
  EXPECT_EQ(DiagMode, 2);
  EXPECT_TRUE(Form->MenuItem10C->isChecked());
  EXPECT_FALSE(Form->MenuItem10A->isChecked());
  Form->MenuItem10B->trigger();
  EXPECT_EQ(DiagMode, 1);
  Form->MenuItem10A->trigger();
  EXPECT_EQ(DiagMode, 0);
}

TEST_F(MainWindow, DeviceOutputReachesTheScreen) {
  Connect();
  ASSERT_EQ(write(Device.Master, "hello", 5), 5);
  Form->Timer1Timer();  // port read step
  Timer2Timer();
  EXPECT_EQ(ScreenLine(1), "hello");
  EXPECT_EQ(ScreenState.CursorCol, 6);
}

// With every timer stopped only the port's readable-watch can bring device
// output in: what comes while the ring is empty is on the screen (and the
// cursor past it) at once; what comes behind a backlog waits in the ring for
// the processing tick.
TEST_F(MainWindow, DeviceOutputShowsAtOnceWhenTheRingWasEmpty) {
  Connect();
  for (QTimer* t : {Form->Timer1, Form->Timer2, Form->Timer3, Form->Timer4}) t->stop();
  Form->SyncPortNotifier();
  auto processFor = [](int ms, auto done) {
    for (int i = 0; i < ms && !done(); ++i) {
      QCoreApplication::processEvents();
      usleep(1000);
    }
  };
  AdvanceClock(100);  // the last repaint was frames ago
  ASSERT_EQ(write(Device.Master, "hi", 2), 2);
  processFor(2000, [] { return ScreenLine(1) == "hi"; });
  EXPECT_EQ(ScreenLine(1), "hi");
  EXPECT_EQ(RingFill(), 0);
  EXPECT_EQ(TextCursor.Left, 2 * CellWidth) << "the cursor moved off the new glyphs";
  const QImage& picture = TextLayerImage();
  bool drawn = false;
  for (int y = 0; y < CellHeight; ++y)
    for (int x = 0; x < CellWidth; ++x) drawn |= (picture.pixel(x, y) & 0xFFFFFF) != 0;
  EXPECT_TRUE(drawn) << "the glyph's pixels are in the picture";

  const uint8_t backlog[] = {'x'};
  RingStore(backlog, 1);
  ASSERT_EQ(write(Device.Master, "yz", 2), 2);
  processFor(2000, [] { return RingFill() == 3; });
  processFor(50, [] { return false; });
  EXPECT_EQ(RingFill(), 3);
  EXPECT_EQ(ScreenLine(1), "hi");
}

// A readable descriptor that gives nothing would wake the window at once
// again and again: behind a full ring, and on a hung-up device while a read
// is still running under a message box. The watch then pauses until the
// next housekeeping tick.
TEST_F(MainWindow, TheReadableWatchPausesWhenNothingCanBeRead) {
  Connect();
  for (QTimer* t : {Form->Timer1, Form->Timer2, Form->Timer3, Form->Timer4}) t->stop();
  Form->SyncPortNotifier();
  ASSERT_TRUE(Form->PortWatched());
  auto processFor = [](int ms, auto done) {
    for (int i = 0; i < ms && !done(); ++i) {
      QCoreApplication::processEvents();
      usleep(1000);
    }
  };
  const std::string full(size_t(RingRoom()), 'f');
  RingStore(reinterpret_cast<const uint8_t*>(full.data()), int32_t(full.size()));
  ASSERT_EQ(write(Device.Master, "w", 1), 1);
  processFor(2000, [&] { return !Form->PortWatched(); });
  EXPECT_FALSE(Form->PortWatched()) << "behind a full ring";
  EmptyRing();
  Form->Timer1Timer();
  EXPECT_TRUE(Form->PortWatched()) << "the housekeeping tick re-arms the watch";
  EXPECT_EQ(ScreenLine(1), "w") << "what waited behind the full ring";

  Port.ReadBusy = true;  // a read's message box is open
  Device.HangUp();
  processFor(2000, [&] { return !Form->PortWatched(); });
  EXPECT_FALSE(Form->PortWatched()) << "on a hung-up device";
  EXPECT_TRUE(PortOnline());
  Port.ReadBusy = false;
}

TEST_F(MainWindow, TimeSinceFields) {
  Connect();
  const std::pair<int64_t, const char*> cases[] = {
      {0, "00.0s"},      {7300, "07.3s"},    {59999, "59.9s"},   {60000, "01:00"},
      {125000, "02:05"}, {3599999, "59:59"}, {3600000, " >1h "}, {500000000, " >1h "}};
  for (auto [t, text] : cases) {
    Port.LastRxTime = NowMs() - t;
    Port.LastTxTime = NowMs() - t;
    Form->Timer1Timer();
    EXPECT_EQ(Form->Label2->text().toStdString(), text) << t;
    EXPECT_EQ(Form->Label3->text().toStdString(), text) << t;
  }
  EXPECT_FALSE(Form->Label2->isHidden());
}

TEST_F(MainWindow, RingUsageTextAndColour) {
  Connect();
  Form->Timer1Timer();
  EXPECT_EQ(Form->Label4->text(), "00%");
  EXPECT_EQ(Background(Form->Label4), 0x808080u);  // grey until the text first changes
  const std::pair<int, uint32_t> cases[] = {{9, 0xC0C0C0},  {10, 0x00FFFF}, {39, 0x00FFFF},
                                            {40, 0xFFFF00}, {69, 0xFFFF00}, {70, 0xFF0000},
                                            {99, 0xFF0000}};
  for (auto [percent, rgb] : cases) {
    RxRing.ReadIndex = 0;
    RxRing.WriteIndex = (RxRingSize * percent + 99) / 100;
    Form->Timer1Timer();
    EXPECT_EQ(Form->Label4->text(), QString::asprintf("%.2d%%", percent));
    EXPECT_EQ(Background(Form->Label4), rgb) << percent;
  }
  EmptyRing();
}

TEST_F(MainWindow, LastByteAndKeyField) {
  ScreenState.LastByte = 0x0D;
  ScreenState.CursorRow = 5;
  ScreenState.CursorCol = 12;
  ScreenState.LastKeyCode = 0x41;
  Form->Timer1Timer();
  EXPECT_EQ(Form->Label1->text(), "0D row=05 col=12 key=41");
  ScreenState.LastKeyCode = 0xFF;  // the key that sends CR LF
  ScreenState.CursorCol = 81;
  Form->Timer1Timer();
  EXPECT_EQ(Form->Label1->text(), "0D row=05 col=81 key=\\n");
  ScreenState.LastByte = 0xFF;
  ScreenState.LastKeyCode = 0x0A;
  Form->Timer1Timer();
  EXPECT_EQ(Form->Label1->text(), "FF row=05 col=81 key=0A");
}

TEST_F(MainWindow, PasteSizeField) {
  Paste.PasteText = "hello";
  Paste.PasteLength = 5;
  Paste.PastePos = 1;
  AdvanceClock(501);  // no sequence for a while: lime
  Form->Timer1Timer();
  EXPECT_EQ(Form->Label7->text(), "[000005]");
  EXPECT_EQ(Background(Form->Label7), 0x00FF00u);
  EXPECT_FALSE(Form->Label7->isHidden());
  VtDecoder.LastSequenceTime = NowMs();
  Paste.PastePos = 3;
  Form->Timer1Timer();
  EXPECT_EQ(Form->Label7->text(), "[000003]");
  EXPECT_EQ(Background(Form->Label7), 0x00FFFFu);
  Paste.PastePos = 0;
  Form->Timer1Timer();
  EXPECT_EQ(Form->Label7->text(), "000000");
  EXPECT_TRUE(Form->Label7->isHidden());
}

TEST_F(MainWindow, CaptionFollowsTheLink) {
  Form->Timer1Timer();
  Connect();
  Form->Timer1Timer();
  const std::string port = Device.SlavePath + ":115200";
  EXPECT_EQ(Form->windowTitle().toStdString(), port + "   " + Caption);
  EXPECT_EQ(Form->windowIconText().toStdString(), port);
  // No display name is set: Qt would append it to every window title.
  EXPECT_EQ(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
  for (QLabel* l : {Form->Label2, Form->Label3, Form->Label4, Form->Label5, Form->Label8})
    EXPECT_FALSE(l->isHidden());
  ClosePort();
  Form->Timer1Timer();
  EXPECT_EQ(Form->windowTitle(), Caption);
  EXPECT_EQ(Form->windowIconText(), "offline");
  EXPECT_TRUE(Port.PortName.empty());
  EXPECT_EQ(Port.PortBaud, 0);

  // The caption's form for a named device (a name in the test's own folder:
  // it is only shown, never opened).
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::string named = dir.filePath("ttyUSB0").toStdString();
  Port.PortState = TPortState::Online;
  Port.PortName = named;
  Port.PortBaud = 115200;
  ASSERT_TRUE(StatusCaptionStep());
  EXPECT_EQ(StatusLine.Caption, named + ":115200   Vantrel (LINUX)   (build: 12-july-2021)   RC5");
  EXPECT_EQ(StatusLine.AppTitle, named + ":115200");
  EXPECT_FALSE(StatusCaptionStep());  // only on a change of state
  Port.PortState = TPortState::Offline;
}

TEST_F(MainWindow, LampTestShowsEveryField) {
  LampTest = true;
  Form->Timer1Timer();
  for (int i = 1; i <= 8; ++i) {
    QLabel* l = Form->findChild<QLabel*>(QString("Label%1").arg(i));
    ASSERT_NE(l, nullptr);
    EXPECT_FALSE(l->isHidden()) << i;
  }
  EXPECT_EQ(Form->Label8->text(), "### ### ### ###");
}

TEST_F(MainWindow, ModemLinesUnreadableOnAPseudoTerminal) {
  Connect();
  Form->Timer1Timer();
  EXPECT_EQ(Form->Label8->text(), "??? ??? ??? ???");
  EXPECT_FALSE(Form->Label8->isHidden());
  ClosePort();
  Form->Timer1Timer();
  EXPECT_EQ(Form->Label8->text(), "### ### ### ###");
  EXPECT_TRUE(Form->Label8->isHidden());
}

TEST_F(MainWindow, CursorBlinksAndStaysLitWhileMoving) {
  // Start-up's MoveCursor lit it; phases are the halves of each second.
  TickAt(2000100);
  EXPECT_FALSE(Form->VTcursor->isHidden());
  PutChar('w');
  TickAt(2000600);  // moved during the lit half: stays lit through the dark half
  EXPECT_FALSE(Form->VTcursor->isHidden());
  TickAt(2001100);
  EXPECT_FALSE(Form->VTcursor->isHidden());
  TickAt(2001600);  // a full lit half without movement: dark
  EXPECT_TRUE(Form->VTcursor->isHidden());
  PutChar('x');  // moving in the dark half lights it at once
  TickAt(2001700);
  EXPECT_FALSE(Form->VTcursor->isHidden());
  EXPECT_EQ(Form->VTcursor->pos(), QPoint(2 * CellWidth, 0));

  // Hidden cursor: moving does not light it.
  ScreenState.CursorVisible = false;
  TickAt(2002100);
  EXPECT_TRUE(Form->VTcursor->isHidden());
  PutChar('y');
  TickAt(2002200);
  EXPECT_TRUE(Form->VTcursor->isHidden());
  ScreenState.CursorVisible = true;

  // During a paste it goes dark at the next phase change, moving or not.
  TickAt(2002600);
  TickAt(2003100);
  EXPECT_FALSE(Form->VTcursor->isHidden());
  Paste.PastePos = 1;
  Paste.PasteLength = 10;
  PutChar('z');
  TickAt(2003600);
  EXPECT_TRUE(Form->VTcursor->isHidden());
  PutChar('z');
  TickAt(2003700);
  EXPECT_TRUE(Form->VTcursor->isHidden());
  Paste = TPasteState{};
}

TEST_F(MainWindow, CursorCoversColumn80WhileAWrapIsPending) {
  MoveCursor(80, 24);
  PutChar('x');
  ASSERT_EQ(ScreenState.CursorCol, 81);
  Form->Timer1Timer();
  EXPECT_EQ(Form->VTcursor->pos(), QPoint(79 * CellWidth, 23 * CellHeight));
}

// The cursor block skips laying out its caption, which is drawn in the
// block's own colour: its pixels are those of a plain label's.
TEST_F(MainWindow, CursorBlockHasThePixelsOfALabel) {
  for (const uint32_t rgb : {0xFF0000u, 0x00FF00u}) {
    QLabel plain("_");
    TCursorLabel block("_");
    for (QLabel* l : {&plain, static_cast<QLabel*>(&block)}) {
      l->setFont(ScreenFont);
      l->resize(CellWidth, CellHeight);
      QPalette pal = l->palette();
      pal.setColor(QPalette::Window, RgbColour(rgb));
      pal.setColor(QPalette::WindowText, RgbColour(rgb));
      l->setPalette(pal);
      l->setAutoFillBackground(true);
    }
    EXPECT_EQ(block.grab().toImage(), plain.grab().toImage()) << std::hex << rgb;
    QPalette differs = block.palette();  // a caption of its own colour is drawn
    differs.setColor(QPalette::WindowText, Qt::black);
    block.setPalette(differs);
    plain.setPalette(differs);
    EXPECT_EQ(block.grab().toImage(), plain.grab().toImage());
    EXPECT_NE(block.grab().toImage(), QLabel().grab().toImage());
  }
}

TEST_F(MainWindow, CursorColourFollowsTypedCase) {
  // Offscreen there is no X11 indicator: Caps Lock is inferred from typing.
  Form->Timer1Timer();
  EXPECT_EQ(Background(Form->VTcursor), 0xFF0000u);
  QTest::keyClick(Form.get(), Qt::Key_A, Qt::NoModifier);
  Form->Timer1Timer();
  EXPECT_EQ(Background(Form->VTcursor), 0xFF0000u);
  QKeyEvent upper(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "A");  // Caps Lock on
  QApplication::sendEvent(Form.get(), &upper);
  Form->Timer1Timer();
  EXPECT_TRUE(TextCursor.CapsLockGuess);
  EXPECT_EQ(Background(Form->VTcursor), 0x00FF00u);
  EXPECT_EQ(Form->VTcursor->palette().color(QPalette::WindowText).rgb() & 0xFFFFFF, 0x00FF00u);
}

TEST_F(MainWindow, CursorColourFollowsShiftAndCapsLockKeys) {
  // Offscreen, as under Wayland, there is no X server to ask: the key events
  // tell. Red: letters come out in lower case; green: upper case.
  const auto colour = [this] {
    Form->Timer1Timer();
    return Background(Form->VTcursor);
  };
  const uint32_t red = 0xFF0000, green = 0x00FF00;
  QTest::keyPress(Form.get(), Qt::Key_Shift);
  EXPECT_EQ(colour(), green);
  QTest::keyRelease(Form.get(), Qt::Key_Shift, Qt::ShiftModifier);
  EXPECT_EQ(colour(), red);
  QTest::keyClick(Form.get(), Qt::Key_CapsLock);
  EXPECT_EQ(colour(), green);
  QTest::keyPress(Form.get(), Qt::Key_Shift);
  EXPECT_EQ(colour(), red);
  QTest::keyRelease(Form.get(), Qt::Key_Shift, Qt::ShiftModifier);
  QTest::keyClick(Form.get(), Qt::Key_CapsLock);
  EXPECT_EQ(colour(), red);

  // Wayland's key events carry the keyboard's modifier mask: its Lock bit
  // tells Caps Lock on any key, letter or not.
  QKeyEvent locked(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier, 105, 0, 0x2);
  NoteKeyForLocks(locked, true);
  EXPECT_EQ(colour(), green);
  QKeyEvent unlocked(QEvent::KeyRelease, Qt::Key_Left, Qt::NoModifier, 105, 0, 0);
  NoteKeyForLocks(unlocked, true);
  EXPECT_EQ(colour(), red);
}

TEST_F(MainWindow, VolumePanelHidesAfter3000ms) {
  Form->Panel2->move(100, 100);
  Form->Panel2->show();
  Housekeeping.VolumePanelTime = 3000;
  Tick(199);
  EXPECT_FALSE(Form->Panel2->isHidden());
  Tick();
  EXPECT_TRUE(Form->Panel2->isHidden());
  EXPECT_EQ(Form->Panel2->pos(), QPoint(0, 0));
  EXPECT_EQ(Housekeeping.VolumePanelTime, 0);
}

TEST_F(MainWindow, KeyboardInactivePicture) {
  AppFlags.AppActive = false;
  Form->Timer1Timer();
  EXPECT_FALSE(Form->Image3->isHidden());
  EXPECT_EQ(Form->Image3->pos(), QPoint(80 * CellWidth - 150, 0));
  AppFlags.AppActive = true;
  Form->Timer1Timer();
  EXPECT_TRUE(Form->Image3->isHidden());
  EXPECT_EQ(Form->Image3->pos(), QPoint(0, 0));
  AppFlags.ModalDialogOpen = true;  // e.g. the connect dialog
  Form->Timer1Timer();
  EXPECT_FALSE(Form->Image3->isHidden());
  AppFlags.ModalDialogOpen = false;
  Form->Timer1Timer();
  EXPECT_TRUE(Form->Image3->isHidden());
}

TEST_F(MainWindow, ExitClosesThePortAndFadesOut) {
  Connect();
  Log.LogFile = std::tmpfile();
  Log.Logging = true;
  Tick(25);  // faded in
  ASSERT_EQ(Housekeeping.AlphaValue, 255);
  Form->show();
  Form->MenuItem11->trigger();
  EXPECT_FALSE(Form->isVisible());
  EXPECT_FALSE(PortOnline());
  EXPECT_EQ(Log.LogFile, nullptr);
  EXPECT_TRUE(Log.Logging);  // closing the file leaves the flag alone
  EXPECT_FALSE(Form->Timer1->isActive());
  EXPECT_EQ(Housekeeping.AlphaValue, 0);
  EXPECT_EQ(Form->windowOpacity(), WindowOpacityAvailable() ? 0.0 : 1.0);
  Log.Logging = false;
}

// Offscreen, as under Wayland, a window's opacity cannot be set: the fades
// keep their steps without asking for it. And the port's readable watch lets
// go of the descriptor before the port closes it, so the event loop of the
// fade-out never polls a closed descriptor.
TEST_F(MainWindow, StartFadesAndExitWithThePortOpenPrintNothing) {
  ASSERT_FALSE(WindowOpacityAvailable());
  QtMessageCapture qt;
  Form->show();
  Connect();
  Tick(25);  // faded in, the port watched
  ASSERT_EQ(Housekeeping.AlphaValue, 255);
  Form->MenuItem11->trigger();  // "exit"
  EXPECT_FALSE(PortOnline());
  EXPECT_EQ(Housekeeping.AlphaValue, 0);
  EXPECT_FALSE(qt.Has("opacity"));
  EXPECT_FALSE(qt.Has("QSocketNotifier"));
}

}  // namespace
