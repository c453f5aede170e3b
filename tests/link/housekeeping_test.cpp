/*
 * Steps the fade-out and the volume panel's countdown to zero and checks that neither goes below
 * it.
 */
#include "link/housekeeping.h"

#include <gtest/gtest.h>

namespace {

TEST(Housekeeping, FadeOutTakesFifteenStepsFromFullOpacity) {
  EXPECT_EQ(FadeOutValue(255), 238);
  EXPECT_EQ(FadeOutValue(18), 1);
  EXPECT_EQ(FadeOutValue(17), 0);
  EXPECT_EQ(FadeOutValue(16), 0);
  // 255 is 15 times 17, so steps of 17 land exactly on zero.
  int steps = 0;
  for (int alpha = 255; alpha > 0; alpha = FadeOutValue(alpha)) ++steps;
  EXPECT_EQ(steps, 15);
}

TEST(Housekeeping, VolumePanelCountsDownWithoutGoingNegative) {
  Housekeeping = THousekeeping{};
  EXPECT_FALSE(VolumePanelStep());  // nothing to count: no hide on every tick
  Housekeeping.VolumePanelTime = 20;
  // 20 less 15 leaves 5; the next step stops at 0 and returns true.
  EXPECT_FALSE(VolumePanelStep());
  EXPECT_EQ(Housekeeping.VolumePanelTime, 5);
  EXPECT_TRUE(VolumePanelStep());
  EXPECT_EQ(Housekeeping.VolumePanelTime, 0);
  EXPECT_FALSE(VolumePanelStep());
}

}  // namespace
