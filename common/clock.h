#pragma once
// The program's one monotonic millisecond clock. Tests may drive it by hand.
#include <cstdint>

int64_t NowMs();
// Elapsed(t) = now - t, in milliseconds.
int64_t Elapsed(int64_t t);

// Test seam: while driven, NowMs() returns the value set here instead of
// reading the system clock.
void DriveClock(int64_t ms);
void AdvanceClock(int64_t ms);
void ReleaseClock();
