// The window with its timers sleeping and with every tick running, through
// the same events on the driven clock: everything observable keeps its
// timeline, and an idle window wakes only for what it shows.
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <QKeyEvent>
#include <QTemporaryDir>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/paste_engine.h"
#include "app/tick_schedule.h"
#include "bell/bell_volume.h"
#include "common/app_flags.h"
#include "common/clock.h"
#include "common/message_box.h"
#include "graphics/graphics_layer.h"
#include "link/housekeeping.h"
#include "link/rx_ring.h"
#include "link/serial_port.h"
#include "link/status_line.h"
#include "support/fixtures.h"
#include "support/pty_pair.h"
#include "terminal/text_cursor.h"
#include "ui/main_window.h"
#include "ui/ui_application_title.h"
#include "ui/ui_caps_lock.h"

namespace {

// The window run tick by tick on the driven clock, with the timers sleeping
// and with every tick running, through the same events. Everything it
// shows, sends and reports is recorded whenever it changes; the two records
// must be the same.
class SleepingTimers : public ::testing::Test {
 protected:
  struct TEvent {
    int64_t At;  // ms after start-up
    std::function<void()> Do;
  };

  // Everything a user or the device can observe, as one line (a hidden
  // field's text is not seen).
  std::string Observed() const {
    const TForm1& f = *Form;
    std::string s = f.windowTitle().toStdString() + "|" + ApplicationTitle().toStdString();
    for (const TStatusLabel* l :
         {f.Label1, f.Label2, f.Label3, f.Label4, f.Label5, f.Label6, f.Label7, f.Label8})
      s += "|" + (l->isHidden()
                      ? std::string("hidden")
                      : l->text().toStdString() + " " +
                            std::to_string(l->palette().color(QPalette::Window).rgb() & 0xFFFFFF));
    s += "|cursor " + std::string(f.VTcursor->isHidden() ? "dark " : "lit ") +
         std::to_string(f.VTcursor->x()) + "," + std::to_string(f.VTcursor->y()) + " " +
         std::to_string(f.VTcursor->palette().color(QPalette::Window).rgb() & 0xFFFFFF);
    s += "|alpha " + std::to_string(Housekeeping.AlphaBlend ? Housekeeping.AlphaValue : 255);
    s += "|picture " + std::string(f.Image3->isHidden() ? "hidden" : "shown");
    s += "|volume " + std::string(f.Panel2->isHidden() ? "hidden" : "shown");
    s += "|online " + std::to_string(PortOnline()) + " messages " + std::to_string(Boxes.size());
    s += "|sent at " + std::to_string(Port.LastTxTime) + " paste " +
         std::to_string(Paste.PastePos) + "|" + ScreenLine(1) + "|" + ScreenLine(2);
    return s;
  }

  // Runs the events through a fresh window for `ms` and returns the record;
  // runs counts each timer's ticks from `countFrom` on.
  std::string Run(bool sleeping, const std::vector<TEvent>& events, int64_t ms, int64_t countFrom,
                  int (&runs)[TickCount]) {
    ResetAllState();
    const int64_t start = NowMs();
    Form = std::make_unique<TForm1>();
    Form->SetTimersSleep(sleeping);
    std::string record, last;
    size_t next = 0;
    for (auto& r : runs) r = 0;
    for (int64_t t = start; t <= start + ms; ++t) {
      DriveClock(t);
      RunDueTicks(t, t - start >= countFrom ? runs : nullptr);
      for (; next < events.size() && events[next].At == t - start; ++next) {
        events[next].Do();
        Form->WakeSleepingTimers();
      }
      const std::string now = Observed();
      if (now != last) record += std::to_string(t - start) + ": " + now + "\n";
      last = now;
    }
    Form.reset();
    ResetAllState();
    return record;
  }

  // The ticks due at t (the clock at t), as the timers would run them;
  // counted in runs when given.
  void RunDueTicks(int64_t t, int* runs = nullptr) {
    for (int i = 0; i < TickCount; ++i) {
      TTickTimer& timer = Form->Ticks.Timer[i];
      if (!timer.Running) continue;
      const bool due = timer.Asleep ? timer.WakeAt <= t : TickAtOrAfter(timer, t) == t;
      if (!due) continue;
      if (timer.Asleep) TickWoken(Form->Ticks, TTick(i));
      Form->RunTick(TTick(i));
      Form->WakeSleepingTimers();  // the loop is about to wait again
      if (runs) ++runs[i];
    }
  }

  // The device's bytes, read by the port as soon as they are readable (what
  // the readable watch does).
  void DeviceSends(const std::string& bytes) {
    Device->Write(bytes);
    pollfd p{Port.PortHandle, POLLIN, 0};
    poll(&p, 1, 1000);
    Form->PortReadable();
  }

  std::unique_ptr<TForm1> Form;
  std::unique_ptr<PtyPair> Device;
  std::vector<std::string> Boxes;
};

TEST_F(SleepingTimers, EverythingObservableKeepsItsTimeline) {
  QTemporaryDir dir;
  const std::string link = dir.path().toStdString() + "/ttyV0";
  const std::vector<TEvent> events = {
      {700,
       [&] {
         Device = std::make_unique<PtyPair>();
         ASSERT_EQ(symlink(Device->SlavePath.c_str(), link.c_str()), 0);
         OpenPort(link, 115200, 8, 0, 1);
         Form->SyncPortNotifier();
       }},
      {1503, [&] { DeviceSends("hello\r\n"); }},
      {2011,
       [&] {
         KeyboardStateMayHaveChanged();
         QKeyEvent a(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a");
         if (!Form->FormKeyDown(&a)) Form->FormKeyPress(&a);
       }},
      {2222, [&] { Form->ShowVolumePanel(BellVolumeUp()); }},
      {2730, [&] { DeviceSends("\x1b[?25l"); }},  // the cursor hidden
      {3400, [&] { DeviceSends("\x1b[?25hready\r\n"); }},
      {4107,
       [&] {
         PreparePasteFromText("10 PRINT 1\n20 GOTO 10\n");
         WaitPastePrepared();
       }},
      {6000, [&] { Form->ApplicationPropertiesDeactivate(); }},
      {6444,
       [&] {
         const std::string backlog(30000, 'x');
         RingStore(reinterpret_cast<const uint8_t*>(backlog.data()), int32_t(backlog.size()));
       }},
      {7000,
       [&] {
         AppFlags.FirstActivation = false;  // its processEvents would run the real timers
         Form->ApplicationPropertiesActivate();
       }},
      {7300, [&] { LampTest = true; }},
      {7900, [&] { LampTest = false; }},
      // A minute and more without traffic: the time fields step by seconds.
      {72000, [&] { unlink(link.c_str()); }},  // the device unplugged
      {73000, [&] { Form->ApplicationPropertiesDeactivate(); }},
  };
  SetMessageHandler([this](const std::string& text) { Boxes.push_back(text); });
  int awake[TickCount], sleeping[TickCount];
  const std::string everyTick = Run(false, events, 80000, 74000, awake);
  Boxes.clear();
  Device.reset();
  const std::string asleep = Run(true, events, 80000, 74000, sleeping);
  SetMessageHandler({});
  EXPECT_EQ(asleep, everyTick);
  // Offline and idle in the last six seconds: only the blink wakes anything.
  EXPECT_EQ(awake[int(TTick::Timer1)], 400);
  EXPECT_EQ(sleeping[int(TTick::Timer1)], 12);
  for (TTick t : {TTick::Timer2, TTick::Timer3, TTick::Timer4}) {
    EXPECT_GT(awake[int(t)], 0);
    EXPECT_EQ(sleeping[int(t)], 0) << int(t);
  }
  // The scenario did what it says: a minute passed, the paste went out, the
  // unplug was reported.
  for (const char* seen : {"01:05", "paste 0|", "[000022]", "logging", "online 0 messages 1"})
    EXPECT_NE(everyTick.find(seen), std::string::npos) << seen;
}

// A graphics fill that runs out of its tick's time with nothing else to
// come: the processing tick wakes for it and the fill ends as if done in
// one go.
TEST_F(SleepingTimers, AFillCutOffWithNothingElseToComeGoesOn) {
  ResetAllState();  // the layer's size
  const std::string dle = "\x10";
  std::vector<std::string> walls = {dle + "INK 0 0 255 1\r"};  // one corridor snaking through
  const int h = LayerHeight();
  for (int k = 0; 2 * k + 1 < LayerWidth(); ++k) {
    const int x = 2 * k + 1;
    walls.push_back(dle + "LINE " + std::to_string(x) + " " + (k % 2 ? "1 " : "0 ") +
                    std::to_string(x) + " " + std::to_string(k % 2 ? h - 1 : h - 2) + "\r");
  }
  const std::string fill = dle + "FILL 0 0\r";
  for (const std::string& w : walls) Feed(w);
  Feed(fill);
  const QImage reference = GraphicsLayer.Bitmap.copy();

  ResetAllState();
  Form = std::make_unique<TForm1>();
  Form->SetTimersSleep(true);
  Device = std::make_unique<PtyPair>();
  OpenPort(Device->SlavePath, 115200, 8, 0, 1);
  Form->SyncPortNotifier();
  for (const std::string& w : walls) DeviceSends(w);
  const int64_t start = NowMs();
  for (int64_t t = start; t < start + 2000; ++t) {
    DriveClock(t);
    RunDueTicks(t);
    if (t == start + 100) {
      ASSERT_TRUE(Form->Ticks.Timer[int(TTick::Timer2)].Asleep);
      AdvanceClockEvery(1);  // the fill's work takes time: it runs out of its tick's
      DeviceSends(fill);
      AdvanceClockEvery(0);
      ASSERT_TRUE(LayerFillPending());
      Form->WakeSleepingTimers();
    }
  }
  EXPECT_FALSE(LayerFillPending());
  EXPECT_TRUE(GraphicsLayer.Bitmap == reference);
  Form.reset();
  Device.reset();
  ResetAllState();
}

// "paste pacing" > "wait after each echoed line…": from the moment a line's echo
// comes to the next line's first byte the wait is the setting, whenever in
// the paste tick's rhythm the echo comes, with the timers sleeping or not.
TEST_F(SleepingTimers, ThePasteLineWaitCountsFromTheEcho) {
  std::string program;
  for (int i = 1; i <= 40; ++i)
    program += std::to_string(i * 10) + " PRINT " + std::to_string(i) + "\n";
  for (const bool sleeping : {true, false}) {
    for (const int32_t wait : {1, 20, 30, 100}) {
      SCOPED_TRACE(std::to_string(wait) + (sleeping ? " ms, sleeping" : " ms, every tick"));
      ResetAllState();
      Form = std::make_unique<TForm1>();
      Form->SetTimersSleep(sleeping);
      Paste.LineWaitMs = wait;
      Device = std::make_unique<PtyPair>();
      OpenPort(Device->SlavePath, 115200, 8, 0, 1);
      Form->SyncPortNotifier();
      ASSERT_TRUE(PortOnline());
      PreparePasteFromText(program);
      WaitPastePrepared();
      // The board echoes each line 0..14 ms after it came, CR as CR LF. The
      // lines of the paste's first second go byte by byte, each line end
      // waiting for 300 ms of quiet: their waits are not counted.
      const int64_t start = NowMs();
      int64_t echoDue = 0, echoed = 0;
      std::string line, wire;
      std::vector<int64_t> waits;
      for (int64_t t = start; t < start + 8000 && Paste.PastePos; ++t) {
        DriveClock(t);
        RunDueTicks(t);
        const std::string came = Device->Drain(0);
        if (!came.empty() && echoed) {
          if (echoed - start > 1100) waits.push_back(t - echoed);
          echoed = 0;
        }
        line += came;
        wire += came;
        if (!line.empty() && line.back() == '\r' && !echoDue)
          echoDue = t + (7 * int64_t(waits.size() + wire.size())) % 15;
        if (echoDue && t == echoDue) {
          line.pop_back();
          DeviceSends(line + "\r\n");
          line.clear();
          echoDue = 0;
          echoed = t;
        }
      }
      EXPECT_EQ(Paste.PastePos, 0) << "the paste did not end";
      EXPECT_EQ(wire, CleanPasteText(program));
      ASSERT_GE(waits.size(), 5u);
      for (const int64_t w : waits) EXPECT_EQ(w, wait);
      Form.reset();
      Device.reset();
    }
  }
  ResetAllState();
}

}  // namespace
