// A full ring leaves the device's bytes in the kernel; they still count as
// received for the status line's time since the last receipt.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "common/clock.h"
#include "link/rx_ring.h"
#include "link/serial_port.h"
#include "support/fixtures.h"
#include "support/pty_pair.h"

namespace {

class FullRing : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAllState();
    OpenPort(device.SlavePath, 115200, 8, 0, 1);
    ASSERT_TRUE(PortOnline());
    const std::string filler(size_t(RingRoom()), 'f');
    ASSERT_EQ(RingStore(reinterpret_cast<const uint8_t*>(filler.data()), int32_t(filler.size())),
              int32_t(filler.size()));
  }
  void TearDown() override { ResetAllState(); }
  PtyPair device;
};

TEST_F(FullRing, WaitingBytesKeepTheReceiveTimeCurrent) {
  const int64_t opened = Port.LastRxTime;
  AdvanceClock(700);
  PortReadStep();
  EXPECT_EQ(Port.LastRxTime, opened) << "nothing waits: the time stands";

  device.Write("more");
  usleep(20000);
  AdvanceClock(700);
  PortReadStep();
  EXPECT_EQ(Port.LastRxTime, NowMs());
  EXPECT_EQ(RingRoom(), 0);
  AdvanceClock(700);
  PortReadStep();
  EXPECT_EQ(Port.LastRxTime, NowMs()) << "still waiting, still current";

  // Once there is room the bytes come in, and the time stands again.
  RxRing.ReadIndex = (RxRing.ReadIndex + 100) & RxRingMask;
  PortReadStep();
  EXPECT_EQ(RingFill(), RxRingSize - 1 - 100 + 4);
  const int64_t last = Port.LastRxTime;
  AdvanceClock(700);
  PortReadStep();
  EXPECT_EQ(Port.LastRxTime, last);
}

}  // namespace
