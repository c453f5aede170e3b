// The receive ring, the processing tick's limits, the plain-text fast lane,
// and draw suppression.
#include <gtest/gtest.h>

#include <random>

#include "app/paste_engine.h"
#include "link/rx_ring.h"
#include "support/fixtures.h"
#include "terminal/screen.h"
#include "terminal/text_layer.h"

namespace {

class Ring : public ::testing::Test {
 protected:
  void SetUp() override { ResetAllState(); }
  static int32_t Store(std::string_view s) {
    return RingStore(reinterpret_cast<const uint8_t*>(s.data()), int32_t(s.size()));
  }
};

TEST_F(Ring, HoldsAtMost262143BytesAndRefusesTheRest) {
  RxRing.ReadIndex = RxRing.WriteIndex = 1000;  // wrap around the end
  const std::string big(RxRingSize - 1, 'x');
  EXPECT_EQ(Store(big), RxRingSize - 1);
  EXPECT_EQ(RingFill(), RxRingSize - 1);
  EXPECT_EQ(RingRoom(), 0);
  EXPECT_EQ(Store("y"), 0) << "a full ring takes nothing";
  EXPECT_EQ(UsageUpdate(), 99);
  EmptyRing();
  EXPECT_EQ(RingFill(), 0);
  EXPECT_EQ(UsageUpdate(), 0);
}

TEST_F(Ring, StoredLineFeedsCountAsEchoesRefusedOnesDoNot) {
  Paste.PendingLineEchoes = 5;
  Store("a\nb\n");
  EXPECT_EQ(Paste.PendingLineEchoes, 3);
  Store(std::string(RingRoom(), 'z'));
  Store("\n\n");
  EXPECT_EQ(Paste.PendingLineEchoes, 3) << "line feeds that did not fit";
  EmptyRing();
  Paste.PendingLineEchoes = 1;
  Store("\n\n\n");
  EXPECT_EQ(Paste.PendingLineEchoes, 0) << "never below zero";
}

TEST_F(Ring, DrawSuppressionHasHysteresis) {
  auto fillTo = [](int percent) {
    RxRing.WriteIndex = int32_t(int64_t(RxRingSize) * percent / 100 + 1) & RxRingMask;
    return UsageUpdate();
  };
  EXPECT_EQ(fillTo(99), 99);
  EXPECT_TRUE(DrawSuppressed);
  EXPECT_EQ(fillTo(96), 96);
  EXPECT_TRUE(DrawSuppressed) << "95..98 keeps the flag";
  EXPECT_EQ(fillTo(94), 94);
  EXPECT_FALSE(DrawSuppressed);
  EXPECT_EQ(fillTo(97), 97);
  EXPECT_FALSE(DrawSuppressed);
}

TEST_F(Ring, EmptyTickDoesNothing) {
  const std::string before = ScreenDump();
  Timer2Timer();
  EXPECT_EQ(ScreenDump(), before);
  EXPECT_EQ(ScrollCount, 0);
}

TEST_F(Ring, TickStopsAfter25Scrolls) {
  MoveCursor(1, 24);
  Store(std::string(100, '\n'));
  Timer2Timer();
  EXPECT_EQ(ScrollCount, 25);
  EXPECT_EQ(RingFill(), 75);
  Timer2Timer();
  EXPECT_EQ(RingFill(), 50);
}

TEST_F(Ring, TickDrainsEverythingWithoutScrolling) {
  Store("hello\r\nworld");
  Timer2Timer();
  EXPECT_EQ(RingFill(), 0);
  EXPECT_EQ(ScreenLine(1), "hello");
  EXPECT_EQ(ScreenLine(2), "world");
}

TEST_F(Ring, EnqNeverReachesTheScreenOffline) {
  Store("a\x05" "b");
  Timer2Timer();
  EXPECT_EQ(ScreenLine(1), "ab");
  EXPECT_EQ(ScreenState.LastByte, 'b');
}

// Screen text, cursor, last byte and every cell picture.
std::string Snapshot() {
  std::string out = ScreenDump() + char(ScreenState.LastByte);
  for (int r = 1; r <= 24; ++r)
    for (int c = 1; c <= 80; ++c) {
      const TCellPicture p = TextLayerCell(c, r);
      out += std::to_string(p.Glyph) + "/" + std::to_string(p.Text) + "/" +
             std::to_string(p.Background) + "/" + std::to_string(p.Style) + " ";
    }
  return out;
}

// The fast lane for plain-text runs must leave exactly the state that
// handing every byte on its own gives.
TEST_F(Ring, PlainTextRunsMatchByteByByteProcessing) {
  std::mt19937 rng(99);
  const char alphabet[] = "abcdefghij   ,.;:\r\n\t\b\a\x05\x1b[1;31m\x10PLOT 1 2\r\x7f\xc4";
  std::string stream;
  for (int i = 0; i < 50000; ++i) {
    if (rng() % 10 == 0)
      stream += std::string(rng() % 120, char('A' + rng() % 26));
    else
      stream += alphabet[rng() % (sizeof alphabet - 1)];
  }
  for (bool insert : {false, true}) {
    ResetAllState();
    ScreenState.InsertMode = insert;
    for (char c : stream) ProcessRingByte(uint8_t(c));
    const std::string want = Snapshot();

    ResetAllState();
    ScreenState.InsertMode = insert;
    for (size_t pos = 0; pos < stream.size(); pos += 4096) {
      Store(std::string_view(stream).substr(pos, 4096));
      while (ProcessRingStep() > 0) {
      }
    }
    EXPECT_TRUE(Snapshot() == want) << "insert mode " << insert;
  }
}

}  // namespace
