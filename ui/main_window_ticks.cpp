// The housekeeping tick's window side, the repaint and the paste tick.
#include <QGuiApplication>
#include <QSocketNotifier>
#include <algorithm>

#include "app/paste_engine.h"
#include "app/script_engine.h"
#include "common/bell_state.h"
#include "common/clock.h"
#include "graphics/graphics_layer.h"
#include "link/housekeeping.h"
#include "link/link_supervision.h"
#include "link/rx_ring.h"
#include "link/serial_port.h"
#include "link/status_line.h"
#include "terminal/text_cursor.h"
#include "terminal/text_layer.h"
#include "ui/main_window.h"
#include "ui/ui_application_title.h"
#include "ui/ui_caps_lock.h"
#include "ui/ui_window_opacity.h"

bool TForm1::LowerCaseNow() const {
  const TKeyboardLocks locks = KeyboardLocksNow();
  return LettersLowerCase(locks.CapsLock, locks.Shift);
}

void TForm1::ApplyStatusField(int field, bool textChanged) {
  TStatusLabel* label = StatusLabels[field];
  const TStatusField& f = StatusLine.Field[field];
  if (textChanged) {
    label->SetFieldText(QString::fromStdString(f.Text));
    if (label->palette().color(QPalette::Window).rgb() != RgbColour(f.Rgb).rgb())
      SetBackground(label, f.Rgb);
  }
  if (label->isHidden() == f.Visible) label->setVisible(f.Visible);
}

void TForm1::ApplyCursor() {
  if (TextCursor.BlockRgb != ShownCursorRgb) {
    ShownCursorRgb = TextCursor.BlockRgb;
    QPalette pal = VTcursor->palette();
    pal.setColor(QPalette::Window, RgbColour(ShownCursorRgb));
    pal.setColor(QPalette::WindowText, RgbColour(ShownCursorRgb));
    VTcursor->setPalette(pal);
  }
  if (VTcursor->pos() != QPoint(TextCursor.Left, TextCursor.Top))
    VTcursor->move(TextCursor.Left, TextCursor.Top);
  if (VTcursor->isHidden() == TextCursor.Shown) VTcursor->setVisible(TextCursor.Shown);
}

void TForm1::Timer1Timer() {
  // 1. Fade-in.
  if (Housekeeping.AlphaBlend) {
    FadeInStep();
    SetWindowAlpha(*this, Housekeeping.AlphaBlend ? Housekeeping.AlphaValue : 255);
  }
  // 2-3. Cursor colour and blink.
  CursorColourStep(LowerCaseNow());
  CursorBlinkStep();
  // 4. Caption and application title when the link state changed.
  if (StatusCaptionStep(AutoReconnect.WaitingFor())) {
    SetApplicationTitle(*this, QString::fromStdString(StatusLine.AppTitle));
    ShowCaption();
    if (PortOnline()) SetBackground(Label5, StatusLine.Field[5].Rgb);
    StartCommandLineScript();
  }
  // 5-11. The status fields.
  ApplyStatusField(1, StatusLabel1Step());
  ApplyStatusField(2, StatusLabel2Step());
  ApplyStatusField(3, StatusLabel3Step());
  ApplyStatusField(4, StatusLabel4Step());
  ApplyStatusField(5, StatusLabel5And6Step(AutoReconnect.Waiting() || NewDeviceWait.Waiting()));
  ApplyStatusField(6, false);
  ApplyStatusField(7, StatusLabel7Step());
  ApplyStatusField(8, StatusLabel8Step());
  // 12. Cursor position.
  CursorPositionStep();
  ApplyCursor();
  // 13. Bell-volume panel.
  if (VolumePanelStep()) {
    Panel2->hide();
    Panel2->move(0, 0);
  }
  // 14. Keyboard-inactive picture at the top right of the text layer.
  switch (KeyboardPictureStep(!Image3->isHidden())) {
    case TPictureChange::Show:
      Image3->move(Image1->width() - Image3->width(), Image3->y());
      Image3->show();
      break;
    case TPictureChange::Hide:
      Image3->move(0, Image3->y());
      Image3->hide();
      break;
    case TPictureChange::None: break;
  }
  // 15. Port read step, after the bytes waiting for a device that had no
  // room have been offered again.
  DrainTxQueue();
  PortReadAndShow();
  SyncPortNotifier();

  // Everything this tick changed (fields, cursor, screen) goes out in one
  // repaint.
  RepaintScreen();
}

namespace {
constexpr int64_t FrameMs = 16;         // one display frame
constexpr int32_t TrickleBytes = 2048;  // bytes a frame that a trickle stays below
constexpr int64_t GapMs = 3;            // left free before the next processing tick
}  // namespace

void TForm1::RepaintScreen() {
  // Only the changed part is repainted; Image1 paints the text with the
  // graphics layer over it, so Image2 itself paints nothing.
  const QRect changed = TextLayerRender() | TakeGraphicsDirty();
  if (!changed.isEmpty()) {
    if (PaintAtOnce)
      Image1->repaint(changed);
    else
      Image1->update(changed);
    LastRepaintTime = NowMs();
  }
  ShowGraphicsLayerControl();
  RepaintDeferred = false;
  if (!changed.isEmpty()) {
    BytesLastFrame = BytesThisFrame;
    BytesThisFrame = 0;
  }
  // A frame is painted: the readable watch that waited for it resumes.
  if (WatchWaitsForFrame) {
    WatchWaitsForFrame = false;
    SyncPortNotifier();
  }
}

void TForm1::FrameDue() {
  // What a paused watch left in the kernel comes into this frame.
  if (WatchWaitsForFrame && PortOnline()) PortReadAndShow();
  RepaintScreen();
}

void TForm1::ShowGraphicsLayerControl() {
  if (Image2->isHidden() == GraphicsLayer.Visible) Image2->setVisible(GraphicsLayer.Visible);
}

bool TForm1::HousekeepingTickSoon(int64_t now) const {
  if (Timer1->isActive()) return true;  // ticking: the next tick is at most an interval away
  const TTickTimer& t = Ticks.Timer[int(TTick::Timer1)];
  return t.Running && t.Asleep && t.WakeAt != NoWake && t.WakeAt - now < FrameMs;
}

void TForm1::RequestRepaint() {
  // Under a flood bytes arrive far more often than a screen can show them:
  // one repaint per frame keeps the window system's share small. Output that
  // keeps coming is shown by the housekeeping tick's repaint, together with
  // the fields and the cursor it changes.
  ShowGraphicsLayerControl();
  const int64_t now = NowMs();
  const int64_t since = now - LastRepaintTime;
  if (since >= FrameMs || since < 0) {
    FrameTimer->stop();
    PaintAtOnce = true;  // no frame is waiting: paint now, not after the queued events
    RepaintScreen();
    PaintAtOnce = false;
  } else if (HousekeepingTickSoon(now)) {
    FrameTimer->stop();
    RepaintDeferred = true;
  } else if (!FrameTimer->isActive()) {
    FrameTimer->start(int(FrameMs - since));
    RepaintDeferred = true;
  }
}

void TForm1::PortReadable() {
  if (!PortOnline() || Port.PortHandle != PortNotifierHandle) {
    SyncPortNotifier();
    return;
  }
  if (PortReadAndShow(false)) {
    // A board printing at an ordinary rate wakes the watch for every few
    // bytes, and what they bring waits for the next frame's repaint anyway:
    // until that frame the rest stays in the kernel and comes in one read.
    // A flood (a frame's worth of bytes above TrickleBytes) keeps the watch
    // on, since the kernel's buffer would fill within a frame.
    // Not while a paste runs: its lines are paced by their echoes, taken
    // the moment they come. Nor while a script waits in expect: it hears
    // every byte as it comes.
    if (RepaintDeferred && BytesThisFrame < TrickleBytes && BytesLastFrame < TrickleBytes &&
        PortNotifier && !PasteInProgress() && !Script->Expecting()) {
      WatchWaitsForFrame = true;
      PortNotifier->setEnabled(false);
    }
    return;
  }
  // Nothing came. Often the housekeeping tick took it first, which is no
  // reason to stop watching. But a hung-up descriptor stays readable with
  // nothing to read, and a full ring leaves the rest in the kernel: the
  // watch then pauses until the next housekeeping tick, so neither turns
  // into a busy loop.
  if (PortNotifier && (PortHungUp() || ReceiveRoom() == 0)) PortNotifier->setEnabled(false);
}

bool TForm1::PortReadAndShow(bool whole) {
  if (CommandLineLogPending && PortOnline()) StartCommandLineLog();  // before the first byte
  if (SendFilePending && PortOnline()) {
    SendFilePending = false;
    QMetaObject::invokeMethod(this, &TForm1::StartCommandLineSend, Qt::QueuedConnection);
  }
  const int32_t before = RingFill();
  // The readable watch takes one read at a time and processes it before the
  // next: a flood's next piece arrives in the kernel meanwhile.
  const auto read = whole ? PortReadStep : PortReadOnce;
  read();
  SyncPortNotifier();  // a read error closes the port
  const bool came = RingFill() != before;
  if (RingFill() > before) BytesThisFrame += RingFill() - before;
  if (came) TimePasteTick();
  // Nothing was waiting: what came (a key's echo, the start of a burst) is
  // processed and shown now, not at the next ticks. A backlog stays with the
  // processing tick and its budget. What the device sent meanwhile is taken
  // too, for a millisecond or two: a flood then costs one turn of the event
  // loop per few reads instead of one per read.
  if (came && before == 0) {
    const int64_t start = NowMs();
    for (;;) {
      Timer2Timer();
      if (RingFill() > 0 || !PortOnline() || NowMs() - start >= 2) break;
      const int32_t more = RingFill();
      read();
      if (RingFill() == more) break;
      BytesThisFrame += RingFill() - more;
    }
    SyncPortNotifier();
    CursorPositionStep();
    ApplyCursor();
    RequestRepaint();
  }
  return came;
}

void TForm1::DropPortNotifier() {
  if (PortNotifier) {
    // Unwatched at once; deleted later, since this may run inside its signal.
    PortNotifier->setEnabled(false);
    PortNotifier->deleteLater();
    PortNotifier = nullptr;
  }
  PortNotifierHandle = -1;
}

bool TForm1::PortWatched() const { return PortNotifier && PortNotifier->isEnabled(); }

void TForm1::SyncPortNotifier() {
  // A network connect in progress is heard from when it ends or its far port
  // answers, not only at the supervision tick.
  const int connecting = PortConnectHandle();
  if (connecting != ConnectNotifierHandle) {
    if (ConnectNotifier) {
      ConnectNotifier->setEnabled(false);
      ConnectNotifier->deleteLater();
      ConnectNotifier = nullptr;
    }
    ConnectNotifierHandle = connecting;
    if (connecting >= 0) {
      ConnectNotifier = new QSocketNotifier(qintptr(connecting), QSocketNotifier::Read, this);
      connect(ConnectNotifier, &QSocketNotifier::activated, this, [this] {
        PortConnectStep();
        SyncPortNotifier();
      });
    }
  }
  const int handle = PortOnline() ? Port.PortHandle : -1;
  if (handle != PortNotifierHandle) {
    DropPortNotifier();
    PortNotifierHandle = handle;
    WatchWaitsForFrame = false;
    if (handle >= 0) {
      PortNotifier = new QSocketNotifier(qintptr(handle), QSocketNotifier::Read, this);
      connect(PortNotifier, &QSocketNotifier::activated, this, &TForm1::PortReadable);
    }
  } else if (PortNotifier && !PortNotifier->isEnabled() && !WatchWaitsForFrame) {
    PortNotifier->setEnabled(true);
  }
}

// Paste pacing: 300 ms while idle, 15 ms while a paste is sending.
void TForm1::Timer3Timer() {
  int32_t interval = Timer3->interval();
  PasteTick(interval);
  if (interval != Timer3->interval()) {
    Timer3->setInterval(interval);  // restarts it: the new rhythm counts from now
    if (TimerOf(Ticks, TTick::Timer3).Running) TickStarted(Ticks, TTick::Timer3, NowMs(), interval);
  }
}

void TForm1::TimePasteTick() {
  const int64_t end = PasteLineWaitEnd();
  if (end == 0 || end == PasteTickTimedFor || !TimerOf(Ticks, TTick::Timer3).Running) return;
  PasteTickTimedFor = end;
  const int64_t now = NowMs();
  const int32_t wait = int32_t(std::max<int64_t>(0, end - now));
  Timer3->start(wait);  // the tick sets its interval back once the line is sent
  TickStarted(Ticks, TTick::Timer3, now, wait);
  ArmWakeTimer();
}

// ---- Sleeping timers ---------------------------------------------------------

QTimer* TForm1::TimerFor(TTick tick) const {
  switch (tick) {
    case TTick::Timer1: return Timer1;
    case TTick::Timer2: return Timer2;
    case TTick::Timer3: return Timer3;
    case TTick::Timer4: return Timer4;
  }
  return Timer1;
}

void TForm1::SetTimersSleep(bool sleep) {
  Ticks.Sleeping = sleep;
  if (sleep) return;
  // Every sleeping timer ticks again from now.
  for (int i = 0; i < TickCount; ++i)
    if (Ticks.Timer[i].Running && Ticks.Timer[i].Asleep) StartTimer(TTick(i));
  ArmWakeTimer();
}

void TForm1::StartTimer(TTick tick) {
  QTimer* timer = TimerFor(tick);
  timer->start();
  TickStarted(Ticks, tick, NowMs(), timer->interval());
  ArmWakeTimer();
}

void TForm1::StopTimer(TTick tick) {
  TimerFor(tick)->stop();
  TickStopped(Ticks, tick);
  ArmWakeTimer();
}

void TForm1::RunTick(TTick tick) {
  switch (tick) {
    case TTick::Timer1: Timer1Timer(); break;
    case TTick::Timer2: {
      // Over a few milliseconds before the next tick is due: under a backlog
      // that fills every tick, the events that came meanwhile (input, the
      // window system's requests) are handled between two ticks instead of
      // waiting behind the next one too.
      const TTickTimer& t = TimerOf(Ticks, TTick::Timer2);
      const int64_t now = NowMs(), interval = t.Interval > 0 ? t.Interval : 30;
      const int64_t due = now - ((now - t.Anchor) % interval + interval) % interval;
      Timer2Timer(std::min(now + 30, due + interval - GapMs));
      RequestRepaint();
      SyncPortNotifier();  // room again in the ring: the readable watch resumes
      break;
    }
    case TTick::Timer3: Timer3Timer(); break;
    case TTick::Timer4: SupervisionTick(); break;
  }
  TickDone(tick);
}

TWindowInputs TForm1::WindowInputs() const {
  TWindowInputs w;
  w.KeyboardStale = KeyboardStateStale();
  w.WatchPaused = PortNotifier && !PortNotifier->isEnabled() && !WatchWaitsForFrame;
  w.ReconnectWaiting = AutoReconnect.Waiting() || NewDeviceWait.Waiting();
  return w;
}

void TForm1::TickDone(TTick tick) {
  // A handler may have stopped its own timer (a font change stops them all).
  if (!TimerOf(Ticks, tick).Running) return;
  TickRan(Ticks, tick, NowMs(), WindowInputs());
  if (TimerOf(Ticks, tick).Asleep) {
    TimerFor(tick)->stop();
    ArmWakeTimer();
  }
}

void TForm1::ArmWakeTimer() {
  const int64_t next = NextWake(Ticks);
  if (next == NoWake) {
    WakeTimer->stop();
    return;
  }
  const int64_t wait = next - NowMs();
  WakeTimer->start(int(wait < 0 ? 0 : wait > 86400000 ? 86400000 : wait));
}

void TForm1::WakeTimerFired() {
  const int64_t now = NowMs();
  for (int i = 0; i < TickCount; ++i) {
    const TTickTimer& t = Ticks.Timer[i];
    if (!t.Running || !t.Asleep || t.WakeAt > now) continue;
    // Ticking again from its tick that has come, as if it had never slept.
    TickWoken(Ticks, TTick(i));
    TimerFor(TTick(i))->start();
    RunTick(TTick(i));
  }
  ArmWakeTimer();
}

void TForm1::WakeSleepingTimers() {
  // What an event drew (a key's offline echo, a cleared layer) is shown now;
  // bytes from the device are shown by the path that processed them.
  if (TextLayerDirty() || !GraphicsLayer.Dirty.isEmpty() ||
      Image2->isHidden() == GraphicsLayer.Visible)
    RequestRepaint();
  if (WakeForEvents(Ticks, NowMs(), WindowInputs())) ArmWakeTimer();
  // A bell from the device or a volume key.
  if (BellThread && PendingBells.load() > 0) BellThread->Wake();
}
