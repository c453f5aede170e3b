#include "common/clock.h"

#include <time.h>

#include <atomic>

namespace {
// Any thread may read the clock. Relaxed atomics: each value stands alone,
// and on this hardware they cost what plain loads and stores do.
std::atomic<bool> Driven{false};        // a test has taken over the clock
std::atomic<int64_t> DrivenNow{0};      // the time a driven clock shows
std::atomic<int64_t> LatestReading{0};  // the system clock as last read
std::atomic<int32_t> ReadingsPerMs{0};  // a driven clock's readings per 1 ms step (0: it stands)
std::atomic<int32_t> ReadingsLeft{0};   // readings until the next step
constexpr auto Relaxed = std::memory_order_relaxed;
}  // namespace

int64_t NowMs() {
  if (Driven.load(Relaxed)) {
    const int32_t per = ReadingsPerMs.load(Relaxed);
    if (per > 0 && ReadingsLeft.fetch_sub(1, Relaxed) <= 1) {
      ReadingsLeft.store(per, Relaxed);
      DrivenNow.fetch_add(1, Relaxed);
    }
    return DrivenNow.load(Relaxed);
  }
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  const int64_t now = int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
  LatestReading.store(now, Relaxed);
  return now;
}

int64_t RecentNowMs() {
  return Driven.load(Relaxed) ? DrivenNow.load(Relaxed) : LatestReading.load(Relaxed);
}

int64_t WallMs() {
  if (Driven.load(Relaxed)) return DrivenNow.load(Relaxed);
  timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  return int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

int64_t Elapsed(int64_t t) { return NowMs() - t; }

void DriveClock(int64_t ms) {
  DrivenNow.store(ms, Relaxed);
  ReadingsPerMs.store(0, Relaxed);
  Driven.store(true, Relaxed);
}
void AdvanceClock(int64_t ms) { DrivenNow.fetch_add(ms, Relaxed); }
void AdvanceClockEvery(int32_t readings) {
  ReadingsLeft.store(readings, Relaxed);
  ReadingsPerMs.store(readings, Relaxed);
}
void ReleaseClock() {
  Driven.store(false, Relaxed);
  ReadingsPerMs.store(0, Relaxed);
}
