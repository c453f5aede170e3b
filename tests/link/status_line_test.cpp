/*
 * Checks the text the status line shows: durations, elapsed times, modem lines, and the caption
 * with its link field. The formatters are compared by plain input and output. The caption test
 * works on the shared Port and StatusLine globals, so it resets them before and after, and its
 * steps build on each other in order.
 */
#include "link/status_line.h"

#include <gtest/gtest.h>
#include <sys/ioctl.h>

#include "link/serial_port.h"
#include "support/fixtures.h"

namespace {

TEST(StatusLine, FormatDuration) {
  // Fractions are cut, not rounded: 59999 ms gives 59 seconds. From a minute on, the smaller units
  // are padded to two digits, so 61000 ms is 1m 01s.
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
  // Each expected text is five characters wide; tenths are cut too, and a negative time shows as
  // zero.
  EXPECT_EQ(FormatSinceText(59999), "59.9s");
  EXPECT_EQ(FormatSinceText(60000), "01:00");
  EXPECT_EQ(FormatSinceText(3599999), "59:59");
  EXPECT_EQ(FormatSinceText(3600000), " >1h ");
  EXPECT_EQ(FormatSinceText(-5), "00.0s");
}

TEST(StatusLine, ModemLines) {
  // Upper case marks a set bit, lower case a clear one; the order stays fixed.
  EXPECT_EQ(ModemLinesText(0), "dtr rts cts dsr");
  EXPECT_EQ(ModemLinesText(TIOCM_DTR | TIOCM_DSR), "DTR rts cts DSR");
  EXPECT_EQ(ModemLinesText(TIOCM_RTS | TIOCM_CTS), "dtr RTS CTS dsr");
}

// The caption and the link field through offline, waiting for a device and
// online again; the line shows only when it is not plain 8N1.
TEST(StatusLine, WaitingForADeviceAndTheLineInTheCaption) {
  ResetAllState();
  const std::string design = "Vantrel (LINUX)   (build: 12-july-2021)   RC5";
  EXPECT_TRUE(StatusCaptionStep());
  EXPECT_EQ(StatusLine.Caption, design);
  EXPECT_FALSE(StatusCaptionStep(""));
  EXPECT_FALSE(StatusLabel5And6Step(false));
  EXPECT_FALSE(StatusLine.Field[5].Visible);

  EXPECT_TRUE(StatusCaptionStep("/dev/ttyACM0"));
  EXPECT_EQ(StatusLine.Caption, "waiting for /dev/ttyACM0   " + design);
  EXPECT_EQ(StatusLine.AppTitle, "waiting for /dev/ttyACM0");
  EXPECT_FALSE(StatusCaptionStep("/dev/ttyACM0"));  // only on a change
  EXPECT_TRUE(StatusLabel5And6Step(true));
  EXPECT_EQ(StatusLine.Field[5].Text, "waiting");
  EXPECT_EQ(StatusLine.Field[5].Rgb, RgbOrange);
  EXPECT_TRUE(StatusLine.Field[5].Visible);

  const struct {
    TLineSetting Line;
    const char* Caption;
  } online[] = {
      {{8, ParityNone, 1, FlowNone}, "/dev/ttyACM0:250000   "},
      {{7, ParityEven, 1, FlowRtsCts}, "/dev/ttyACM0:250000 7E1 RTS/CTS   "},
      {{8, ParityNone, 1, FlowXonXoff}, "/dev/ttyACM0:250000 8N1 XON/XOFF   "},
  };
  for (const auto& o : online) {
    // The state is written straight into Port, so no device is opened.
    Port.PortState = TPortState::Online;
    Port.PortName = "/dev/ttyACM0";
    Port.PortBaud = 250000;
    Port.PortLine = o.Line;
    EXPECT_TRUE(StatusCaptionStep("/dev/ttyACM0"));  // waiting ends with the link back
    EXPECT_EQ(StatusLine.Caption, o.Caption + design);
    // The result goes unchecked: this field is not stepped while offline, so from the second pass
    // it already reads online.
    StatusLabel5And6Step(true);
    EXPECT_EQ(StatusLine.Field[5].Text, "online");
    EXPECT_EQ(StatusLine.Field[5].Rgb, RgbLime);
    Port.PortState = TPortState::Offline;
    EXPECT_TRUE(StatusCaptionStep());
    EXPECT_EQ(StatusLine.Caption, design);
  }
  Port.PortState = TPortState::Offline;
  ResetAllState();
}

}  // namespace
