// When the timers next have work: the steps of the time-since fields and
// the timers' own rhythm.
#include "app/tick_schedule.h"

#include <gtest/gtest.h>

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

}  // namespace
