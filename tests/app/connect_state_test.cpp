/*
 * Checks that port names are trimmed, that baud rates are read from text, and that ConnectState is
 * seeded from the shared Port fields, which is why the seeding test resets all state around
 * itself.
 */
#include "app/connect_state.h"

#include <gtest/gtest.h>

#include "link/serial_port.h"
#include "support/fixtures.h"

namespace {

TEST(ConnectState, TrimRemovesControlsAndSpacesAtBothEnds) {
  EXPECT_EQ(TrimControls(" \t/dev/ttyUSB0\r\n "), "/dev/ttyUSB0");
  EXPECT_EQ(TrimControls("/dev/my port"), "/dev/my port");
  // The explicit length keeps the leading NUL, where a plain literal would end and give an empty
  // string.
  EXPECT_EQ(TrimControls(std::string("\0\x1f x", 4)), "x");
  EXPECT_EQ(TrimControls("   "), "");
  EXPECT_EQ(TrimControls(""), "");
}

TEST(ConnectState, BaudText) {
  // A leading $ or 0x marks hex: $1C200 is 65536 + 12 * 4096 + 2 * 256 = 115200. Text that is not
  // wholly a number, or is too large for 32 bits, gives 38400.
  const std::pair<const char*, int32_t> cases[] = {
      {"115200", 115200},
      {"50", 50},
      {"$1C200", 115200},
      {"0x1c200", 115200},
      {"0X9600", 0x9600},
      {"", 38400},
      {"abc", 38400},
      {"96 00", 38400},
      {"$", 38400},
      {"0x", 38400},
      {"12x", 38400},
      {"99999999999", 38400},
      {"2147483647", 2147483647},
      {"-300", -300},
  };
  for (auto [text, baud] : cases) EXPECT_EQ(BaudFromText(text), baud) << text;
}

TEST(ConnectState, SeededFromTheLastConnection) {
  ResetAllState();
  SeedConnectState();
  EXPECT_EQ(ConnectState.ConnectPortName, "");
  EXPECT_EQ(ConnectState.ConnectBaud, 0);
  Port.LastPortName = " /dev/ttyUSB0 ";
  Port.LastBaud = 115200;
  SeedConnectState();
  EXPECT_EQ(ConnectState.ConnectPortName, "/dev/ttyUSB0");
  EXPECT_EQ(ConnectState.ConnectBaud, 115200);
  Port.LastBaud = 0;  // a port without a rate is no last connection
  SeedConnectState();
  EXPECT_EQ(ConnectState.ConnectPortName, "");
  ResetAllState();
}

}  // namespace
