#include "common/clock.h"

#include <time.h>

namespace {
bool Driven = false;     // a test has taken over the clock
int64_t DrivenNow = 0;   // the time a driven clock shows
int64_t LatestReading = 0;  // the system clock as last read
}  // namespace

int64_t NowMs() {
  if (Driven) return DrivenNow;
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  LatestReading = int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
  return LatestReading;
}

int64_t RecentNowMs() { return Driven ? DrivenNow : LatestReading; }

int64_t Elapsed(int64_t t) { return NowMs() - t; }

void DriveClock(int64_t ms) {
  Driven = true;
  DrivenNow = ms;
}
void AdvanceClock(int64_t ms) { DrivenNow += ms; }
void ReleaseClock() { Driven = false; }
