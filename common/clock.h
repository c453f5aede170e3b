#pragma once
// The program's one monotonic millisecond clock, safe to read from any
// thread. Tests may drive it by hand.
#include <cstdint>

int64_t NowMs();
// The clock as NowMs last read it, for free: for stamps taken per received
// sequence. The processing tick reads the clock at least every 32 bytes, so
// there it is at most microseconds behind; a stale value only ever makes a
// stamp look older.
int64_t RecentNowMs();
// The time of day: milliseconds since the epoch (for stamps people read).
// While the clock is driven it shows the driven time, taken as such.
int64_t WallMs();
// Elapsed(t) = now - t, in milliseconds.
int64_t Elapsed(int64_t t);

// Test seam: while driven, NowMs() returns the value set here instead of
// reading the system clock.
void DriveClock(int64_t ms);
void AdvanceClock(int64_t ms);
// While driven, every `readings` readings of NowMs() advance the clock by
// 1 ms (0 stops it): work that reads the clock as it goes sees time pass.
void AdvanceClockEvery(int32_t readings);
void ReleaseClock();
