#include "app/copy_mode.h"

#include <gtest/gtest.h>

#include "support/fixtures.h"
#include "terminal/screen.h"

namespace {

TEST(CopyModeSnapshot, TwentyFourTrimmedLinesWithoutFinalBreak) {
  ResetAllState();
  std::string empty = CopyModeSnapshot();
  EXPECT_EQ(empty, std::string(23, '\n'));  // row 24 empty: ends with row 23's break

  Feed("first line   \r\n\r\n  third\x01x");
  ShadowCell(80, 24) = 'Z';
  ShadowCell(5, 5) = 0x1F;  // anything below 32 shows as a space
  ShadowCell(6, 5) = 'k';
  std::string text = CopyModeSnapshot();
  std::string expect =
      "first line\n\n  thirdx\n\n     k" + std::string(19, '\n') + std::string(79, ' ') + "Z";
  EXPECT_EQ(text, expect);
  ResetAllState();
}

}  // namespace
