#include "link/status_line.h"

#include <gtest/gtest.h>
#include <sys/ioctl.h>

namespace {

TEST(StatusLine, FormatDuration) {
  const std::pair<int64_t, const char*> cases[] = {
      {0, "0 ms"},
      {999, "999 ms"},
      {1500, "1 second"},
      {2000, "2 seconds"},
      {59999, "59 seconds"},
      {61000, "1m 01s"},
      {3600000, "1h 00m 00s"},
      {3600000 + 61000, "1h 01m 01s"},
      {25 * 3600000LL, "1 day, 01h 00m 00s"},
      {48 * 3600000LL, "2 days, 00h 00m 00s"},
  };
  for (auto [ms, text] : cases) EXPECT_EQ(FormatDuration(ms), text) << ms;
}

TEST(StatusLine, SinceTextAtTheUnitBoundaries) {
  EXPECT_EQ(FormatSinceText(59999), "59.9s");
  EXPECT_EQ(FormatSinceText(60000), "01:00");
  EXPECT_EQ(FormatSinceText(3599999), "59:59");
  EXPECT_EQ(FormatSinceText(3600000), " >1h ");
  EXPECT_EQ(FormatSinceText(-5), "00.0s");
}

TEST(StatusLine, ModemLines) {
  EXPECT_EQ(ModemLinesText(0), "dtr rts cts dsr");
  EXPECT_EQ(ModemLinesText(TIOCM_DTR | TIOCM_DSR), "DTR rts cts DSR");
  EXPECT_EQ(ModemLinesText(TIOCM_RTS | TIOCM_CTS), "dtr RTS CTS dsr");
}

}  // namespace
