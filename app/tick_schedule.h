#pragma once
// When each of the window's four timers next has work. A timer whose tick
// finds nothing to do sleeps, until the first tick of its own rhythm at
// which something can change by itself (the cursor's blink phase, the next
// step of a "time since" field), or until an event brings it work (bytes in
// the ring, a key that moved the cursor, a paste, a connection). Woken, it
// ticks at exactly the moments it would have ticked had it never slept, so
// everything shown and sent keeps its timing while an idle window costs
// almost nothing. The window owns one schedule and drives its timers by it;
// tests drive one on the clock they set.
#include <cstdint>
#include <limits>

// The window's four timers: housekeeping, processing, paste pacing, supervision.
enum class TTick { Timer1, Timer2, Timer3, Timer4 };
constexpr int TickCount = 4;

// Asleep until an event brings work.
constexpr int64_t NoWake = std::numeric_limits<int64_t>::max();

struct TTickTimer {
  bool Running = false;  // started and not stopped by its owner
  int32_t Interval = 0;  // ms between ticks while awake
  int64_t Anchor = 0;    // when it was started: its ticks fall on Anchor + k * Interval
  int64_t LastTick = 0;  // when its handler last ran (Anchor before the first tick)
  bool Asleep = false;   // its timer is stopped until WakeAt
  int64_t WakeAt = 0;    // while asleep: the tick at which it runs next, or NoWake
};

// What the housekeeping tick reads that events change. While it sleeps, a
// difference from what it saw at its last tick wakes it for its next tick.
struct THousekeepingInputs {
  bool Online = false;
  int PortHandle = -1;
  int64_t LastRxTime = 0;
  int64_t LastTxTime = 0;
  int32_t RingFill = 0;
  bool DrawSuppressed = false;
  uint8_t LastByte = 0;
  uint8_t LastKeyCode = 0;
  int32_t CursorCol = 0;
  int32_t CursorRow = 0;
  bool CursorVisible = false;
  bool CursorMoved = false;
  bool CursorShown = false;
  bool CapsLockGuess = false;
  int CellWidth = 0;
  int CellHeight = 0;
  int32_t PastePos = 0;
  int32_t PasteLength = 0;
  bool Logging = false;
  bool LampTest = false;
  bool AppActive = false;
  bool ModalDialogOpen = false;
  bool AlphaBlend = false;
  int32_t VolumePanelTime = 0;
  bool KeyboardStale = false;     // the window's kept Caps Lock and Shift may be out of date
  bool WatchPaused = false;       // the readable watch waits for the tick to re-arm it
  bool ReconnectWaiting = false;  // auto-reconnect waits for the device (caption, "waiting")
  bool operator==(const THousekeepingInputs&) const = default;
};

// The window-side parts of those inputs.
struct TWindowInputs {
  bool KeyboardStale = false;
  bool WatchPaused = false;
  bool ReconnectWaiting = false;  // auto-reconnect waits for the device: supervision looks
};

THousekeepingInputs HousekeepingInputsNow(const TWindowInputs& window);

struct TTickSchedule {
  bool Sleeping = true;            // false: every timer ticks at its interval
  TTickTimer Timer[TickCount];     // by TTick
  THousekeepingInputs SeenInputs;  // what the housekeeping tick saw at its last tick
};

inline TTickTimer& TimerOf(TTickSchedule& s, TTick t) { return s.Timer[int(t)]; }

// The owner started (or restarted, as a new interval does) the timer at now.
void TickStarted(TTickSchedule& s, TTick t, int64_t now, int32_t interval);
// The owner stopped the timer; it stays stopped whatever happens.
void TickStopped(TTickSchedule& s, TTick t);
// The timer's handler has run at now: it keeps ticking while it has work,
// else it sleeps (Asleep, WakeAt).
void TickRan(TTickSchedule& s, TTick t, int64_t now, const TWindowInputs& window);
// Before the event loop waits, at now: wakes each sleeping timer that the
// events since its tick gave work, for its next tick. True when a WakeAt
// changed.
bool WakeForEvents(TTickSchedule& s, int64_t now, const TWindowInputs& window);
// The earliest WakeAt of the sleeping timers (NoWake when none waits for a time).
int64_t NextWake(const TTickSchedule& s);
// A sleeping timer whose WakeAt has come: awake again, ticking from now on.
void TickWoken(TTickSchedule& s, TTick t);

// When a "time since" field (FormatSinceText of now - stamp) next shows a
// different text: the next tenth of a second in the first minute, then the
// next second; never after an hour.
int64_t NextSinceTextChange(int64_t stamp, int64_t now);
// The first of the timer's ticks after its last one that falls at or after t.
int64_t TickAtOrAfter(const TTickTimer& timer, int64_t t);
