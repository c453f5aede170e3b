/*
 * Decides for each timer whether it keeps ticking or sleeps, and until when. The owner reports
 * starts and stops, and calls TickRan after each handler; that asks WorkTime for the next moment
 * with work and rounds it up to the timer's own rhythm. Before the event loop waits, WakeForEvents
 * brings wake times forward for timers that events gave work, and NextWake gives the earliest one.
 * When that time comes, TickWoken ends the sleep. The schedule holds only times and flags; the
 * work itself is read from the program's global state and the window's inputs.
 */
#include "app/tick_schedule.h"

#include <algorithm>

#include "app/paste_engine.h"
#include "common/app_flags.h"
#include "common/log_sink.h"
#include "common/paste_state.h"
#include "common/ring_state.h"
#include "common/screen_font_state.h"
#include "graphics/graphics_layer.h"
#include "link/housekeeping.h"
#include "link/link_supervision.h"
#include "link/rx_ring.h"
#include "link/serial_port.h"
#include "link/status_line.h"
#include "terminal/screen.h"
#include "terminal/text_cursor.h"

// Taken after each housekeeping tick and compared again in WakeForEvents. A field added to the
// struct must be filled here too, or its changes never wake the timer.
THousekeepingInputs HousekeepingInputsNow(const TWindowInputs& window) {
  THousekeepingInputs in;
  in.Online = PortOnline();
  in.PortHandle = Port.PortHandle;
  in.LastRxTime = Port.LastRxTime;
  in.LastTxTime = Port.LastTxTime;
  in.RingFill = RingFill();
  in.DrawSuppressed = DrawSuppressed;
  in.LastByte = ScreenState.LastByte;
  in.LastKeyCode = ScreenState.LastKeyCode;
  in.CursorCol = ScreenState.CursorCol;
  in.CursorRow = ScreenState.CursorRow;
  in.CursorVisible = ScreenState.CursorVisible;
  in.CursorMoved = TextCursor.CursorMoved;
  in.CursorShown = TextCursor.Shown;
  in.CapsLockGuess = TextCursor.CapsLockGuess;
  in.CellWidth = CellWidth;
  in.CellHeight = CellHeight;
  in.PastePos = Paste.PastePos;
  in.PasteLength = Paste.PasteLength;
  in.Logging = Log.Logging;
  in.LampTest = LampTest;
  in.AppActive = AppFlags.AppActive;
  in.ModalDialogOpen = AppFlags.ModalDialogOpen;
  in.AlphaBlend = Housekeeping.AlphaBlend;
  in.VolumePanelTime = Housekeeping.VolumePanelTime;
  in.KeyboardStale = window.KeyboardStale;
  in.WatchPaused = window.WatchPaused;
  in.ReconnectWaiting = window.ReconnectWaiting;
  return in;
}

int64_t NextSinceTextChange(int64_t stamp, int64_t now) {
  const int64_t e = now - stamp;
  if (e < 0) return stamp + 100;  // shown as "00.0s" until a tenth has passed
  // Rounds the elapsed time up to the next whole step, past now even when it is exactly on one:
  // with stamp 1000 and now 1250 the result is 1300, and with now 1300 it is 1400.
  if (e < 60000) return stamp + (e / 100 + 1) * 100;
  if (e < 3600000) return stamp + (e / 1000 + 1) * 1000;
  return NoWake;  // " >1h " from then on
}

// With Anchor 1000, Interval 50 and LastTick 1100, a t of 1120 gives k = 3 and so 1150; a t of
// 1100 gives 1150 too, as the tick already run is not returned again. Do not pass NoWake as t: the
// rounding would overflow.
int64_t TickAtOrAfter(const TTickTimer& timer, int64_t t) {
  const int64_t from = std::max(t, timer.LastTick + 1);
  // An interval of 0 would divide by zero below.
  const int64_t interval = std::max<int64_t>(1, timer.Interval);
  // A timer started at Anchor first fires one interval later.
  const int64_t k = std::max<int64_t>(1, (from - timer.Anchor + interval - 1) / interval);
  return timer.Anchor + k * interval;
}

namespace {

// Work the housekeeping tick has at every tick while it lasts.
bool HousekeepingBusy(const TWindowInputs& window) {
  return Housekeeping.AlphaBlend || Housekeeping.VolumePanelTime > 0 || RingFill() > 0 ||
         TxQueue.Count > 0 || PasteInProgress() || window.WatchPaused ||
         // The modem lines can change at any moment; a port that cannot
         // report them is not asked again.
         (PortOnline() && !Port.ModemLinesUnsupported);
}

// Both TickRan and WakeForEvents ask this, so the condition that keeps a timer awake is also the
// one that wakes it.
bool Busy(const TTickSchedule& s, TTick t, const TWindowInputs& window) {
  switch (t) {
    case TTick::Timer1: return HousekeepingBusy(window);
    case TTick::Timer2: return RingFill() > 0 || LayerFillPending();
    case TTick::Timer3:
      // An idle tick after a paste puts the interval back.
      return PastePreparing() || Paste.PastePos != 0 ||
             s.Timer[int(TTick::Timer3)].Interval != PasteIdleInterval;
    case TTick::Timer4:
      return PortOnline() || !LinkSupervision.HungUpPath.empty() || window.ReconnectWaiting;
  }
  return true;
}

// When the tick that ran at now has work next: now means at its next tick.
int64_t WorkTime(const TTickSchedule& s, TTick t, int64_t now, const TWindowInputs& window) {
  if (Busy(s, t, window)) return now;
  // The other three timers have nothing that falls due by the clock; only an event can bring them
  // work.
  if (t != TTick::Timer1) return NoWake;
  // The cursor's blink phase changes every half second of the clock.
  int64_t at = (now / 500 + 1) * 500;
  // The earliest change wins: at 1250, with bytes received at 1180 and sent at 0, the candidates
  // are 1500, 1280 and 1300, so 1280 is returned.
  if (PortOnline() || LampTest)
    at = std::min(
        {at, NextSinceTextChange(Port.LastRxTime, now), NextSinceTextChange(Port.LastTxTime, now)});
  return at;
}

}  // namespace

void TickStarted(TTickSchedule& s, TTick t, int64_t now, int32_t interval) {
  TTickTimer& timer = TimerOf(s, t);
  timer.Running = true;
  timer.Interval = interval;
  // Setting both to now puts the first tick one interval later; a restart therefore also shifts
  // the rhythm.
  timer.Anchor = timer.LastTick = now;
  timer.Asleep = false;
  timer.WakeAt = 0;
}

void TickStopped(TTickSchedule& s, TTick t) {
  TTickTimer& timer = TimerOf(s, t);
  timer.Running = false;
  timer.Asleep = false;
}

void TickRan(TTickSchedule& s, TTick t, int64_t now, const TWindowInputs& window) {
  TTickTimer& timer = TimerOf(s, t);
  timer.LastTick = now;
  // Taken after the handler ran, so changes it made itself do not count as events.
  if (t == TTick::Timer1) s.SeenInputs = HousekeepingInputsNow(window);
  timer.Asleep = false;
  if (!s.Sleeping || !timer.Running) return;
  const int64_t at = WorkTime(s, t, now, window);
  if (at <= now) return;
  // NoWake is kept out of the rounding, where it would overflow.
  const int64_t wake = at == NoWake ? NoWake : TickAtOrAfter(timer, at);
  if (wake == TickAtOrAfter(timer, now)) return;  // due at its next tick anyway
  timer.Asleep = true;
  timer.WakeAt = wake;
}

bool WakeForEvents(TTickSchedule& s, int64_t now, const TWindowInputs& window) {
  if (!s.Sleeping) return false;
  bool changed = false;
  for (int i = 0; i < TickCount; ++i) {
    TTickTimer& timer = s.Timer[i];
    if (!timer.Running || !timer.Asleep) continue;
    const TTick t = TTick(i);
    bool work = Busy(s, t, window);
    // Housekeeping also wakes for a changed input that is no lasting work, such as a moved cursor;
    // one tick then shows it and renews SeenInputs.
    if (t == TTick::Timer1 && !work) work = HousekeepingInputsNow(window) != s.SeenInputs;
    if (!work) continue;
    const int64_t wake = TickAtOrAfter(timer, now);
    // A wake time only moves earlier, so repeated calls before the same tick report a change once.
    // The timer stays asleep until TickWoken.
    if (wake < timer.WakeAt) {
      timer.WakeAt = wake;
      changed = true;
    }
  }
  return changed;
}

int64_t NextWake(const TTickSchedule& s) {
  // NoWake is the largest value, so any real wake time replaces it.
  int64_t next = NoWake;
  for (const TTickTimer& timer : s.Timer)
    if (timer.Running && timer.Asleep) next = std::min(next, timer.WakeAt);
  return next;
}

// Anchor and LastTick stay as they are, which keeps the ticks on the old rhythm.
void TickWoken(TTickSchedule& s, TTick t) { TimerOf(s, t).Asleep = false; }
