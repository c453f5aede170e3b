#include "common/clock.h"

#include <time.h>

namespace {
bool Driven = false;     // a test has taken over the clock
int64_t DrivenNow = 0;   // the time a driven clock shows
}  // namespace

int64_t NowMs() {
  if (Driven) return DrivenNow;
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

int64_t Elapsed(int64_t t) { return NowMs() - t; }

void DriveClock(int64_t ms) {
  Driven = true;
  DrivenNow = ms;
}
void AdvanceClock(int64_t ms) { DrivenNow += ms; }
void ReleaseClock() { Driven = false; }
