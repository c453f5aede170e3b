// The demo device's line pace: a writer that takes what the pacer allows,
// waking at uneven times, is never ahead of a line at the baud rate and never
// far behind it, and an idle line saves up no time.
#include "demo/demo_pacer.h"

#include <gtest/gtest.h>

#include <random>

namespace {

TEST(DemoPacer, KeepsToTheLineRate) {
  for (const long baud : {50L, 9600L, 115200L, 460800L, 4000000L}) {
    SCOPED_TRACE(baud);
    const double bytesPerUs = double(baud) / 10e6;  // ten bits a byte
    // About two seconds of the line, but at least a few bytes.
    const size_t total = size_t(std::max(10.0, 2e6 * bytesPerUs));
    std::mt19937 random{static_cast<unsigned>(baud)};
    std::uniform_int_distribution<int64_t> wake(100, 3000);  // the writer's wake-ups, us
    TDemoPacer pacer(baud);
    int64_t now = 1000000;
    pacer.Idle(now);
    const int64_t first = now;
    size_t sent = 0;
    while (sent < total) {
      const size_t n = std::min(pacer.Allowed(now), total - sent);
      pacer.Sent(n);
      sent += n;
      // The line has carried one byte at once, then the rest at its rate.
      ASSERT_LE(double(sent), 1 + double(now - first) * bytesPerUs + 1e-6) << "ahead at " << now;
      if (sent < total) now += wake(random);
    }
    // Behind by no more than one wake-up.
    EXPECT_LE(double(now - first), double(total - 1) / bytesPerUs + 3000 + 1);
  }
}

TEST(DemoPacer, AnIdleLineSavesNoTimeUp) {
  const long baud = 460800;
  const double bytesPerUs = double(baud) / 10e6;
  TDemoPacer pacer(baud);
  int64_t now = 0;
  pacer.Idle(now);
  now += 2000;
  pacer.Sent(pacer.Allowed(now));
  for (int i = 0; i < 20; ++i) pacer.Idle(now += 50000);  // a second with nothing to send
  EXPECT_EQ(pacer.Allowed(now), 1u);
  pacer.Sent(1);
  now += 2000;
  EXPECT_LE(double(pacer.Allowed(now)), 2000 * bytesPerUs + 1);
  // A writer held up long catches up at most MaxBurstUs' worth at once.
  now += 1000000;
  EXPECT_LE(double(pacer.Allowed(now)), double(TDemoPacer::MaxBurstUs) * bytesPerUs + 1);
}

}  // namespace
