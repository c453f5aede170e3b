// When the timers next have work: the steps of the time-since fields and
// the timers' own rhythm.
#include "app/tick_schedule.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/clock.h"
#include "graphics/graphics_layer.h"
#include "link/rx_ring.h"
#include "link/serial_port.h"
#include "support/fixtures.h"
#include "support/pty_pair.h"
#include "terminal/screen.h"

namespace {

TEST(TickSchedule, SinceTextChangesAtItsNextTenthThenSecond) {
  const int64_t stamp = 5000000;
  const std::pair<int64_t, int64_t> cases[] = {
      {-250, 100},  // a stamp from the future reads "00.0s" for a tenth
      {0, 100},       {99, 100},      {100, 200},         {59950, 60000},
      {60000, 61000}, {60999, 61000}, {3599000, 3600000}, {3599999, 3600000},
      {3600000, -1},  {900000000, -1}};  // " >1h " for good
  for (auto [elapsed, next] : cases)
    EXPECT_EQ(NextSinceTextChange(stamp, stamp + elapsed), next < 0 ? NoWake : stamp + next)
        << elapsed;
}

TEST(TickSchedule, TicksFallOnTheTimersOwnRhythm) {
  TTickTimer t;
  t.Interval = 15;
  t.Anchor = 1000;
  t.LastTick = 1000;
  EXPECT_EQ(TickAtOrAfter(t, 1000), 1015);  // a started timer fires one interval on
  EXPECT_EQ(TickAtOrAfter(t, 1016), 1030);
  EXPECT_EQ(TickAtOrAfter(t, 1500), 1510);
  t.LastTick = 1030;
  EXPECT_EQ(TickAtOrAfter(t, 1030), 1045);  // never the tick that already ran
  EXPECT_EQ(TickAtOrAfter(t, 1020), 1045);
}

// Work that comes while a timer sleeps wakes it for its next tick, and a
// tick that still finds lasting work does not sleep; the housekeeping tick otherwise
// sleeps to the next blink, the others with no wake time at all.
TEST(TickSchedule, WorkWakesASleepingTimerAndKeepsItTicking) {
  struct TCase {
    const char* Name;
    TTick Timer;
    int32_t Interval;
    bool Lasting;                // the work is still there after one tick
    std::function<void()> Work;  // what brings the timer work
  };
  const std::vector<TCase> cases = {
      {"the cursor moved by a row alone", TTick::Timer1, 15, false,
       [] { ++ScreenState.CursorRow; }},
      {"the cursor moved by a column alone", TTick::Timer1, 15, false,
       [] { ++ScreenState.CursorCol; }},
      {"bytes queued for a port without modem lines", TTick::Timer1, 15, true,
       [] { TxQueue.Count = 3; }},
      {"bytes in the ring", TTick::Timer2, 30, true,
       [] {
         const uint8_t x = 'x';
         RingStore(&x, 1);
       }},
      {"a graphics fill cut off at the tick's deadline", TTick::Timer2, 30, true,
       [] {
         GraphicsLayer.FillDeadline = NowMs();  // already come: the fill stops at once
         LayerFill(1, 1);
         GraphicsLayer.FillDeadline = 0;
       }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    ResetAllState();
    // Online on a port whose modem lines cannot be read (a pseudo-terminal),
    // so that only the work keeps the housekeeping tick awake.
    PtyPair device;
    OpenPort(device.SlavePath, 115200, 8, 0, 1);
    ASSERT_TRUE(PortOnline());
    Port.ModemLinesUnsupported = true;
    Port.LastRxTime = Port.LastTxTime = NowMs() - 3600000;  // the time fields stand still
    TTickSchedule s;
    TickStarted(s, c.Timer, NowMs(), c.Interval);
    AdvanceClock(c.Interval);
    TickRan(s, c.Timer, NowMs(), {});
    const TTickTimer& t = TimerOf(s, c.Timer);
    ASSERT_TRUE(t.Asleep);
    EXPECT_EQ(t.WakeAt,
              c.Timer == TTick::Timer1 ? TickAtOrAfter(t, (NowMs() / 500 + 1) * 500) : NoWake);
    AdvanceClock(4);
    c.Work();
    EXPECT_TRUE(WakeForEvents(s, NowMs(), {}));
    EXPECT_EQ(t.WakeAt, TickAtOrAfter(t, NowMs()));
    // Its tick: it ticks on while the work is still there (a cursor move is
    // shown by that one tick).
    DriveClock(t.WakeAt);
    TickWoken(s, c.Timer);
    TickRan(s, c.Timer, NowMs(), {});
    EXPECT_EQ(t.Asleep, !c.Lasting);
    ClosePort();
  }
  ResetAllState();
}

}  // namespace
