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

  // Scrolls by escape sequences count too, and the tick stops right after
  // the one that reached the cap, before the text that follows it.
  EmptyRing();
  std::string lines;
  for (int i = 0; i < 30; ++i) lines += "\x1b[Lx";
  Store(lines);
  Timer2Timer();
  EXPECT_EQ(ScrollCount, 25);
  EXPECT_EQ(RingFill(), 5 * 4 + 1) << "the last x and five more";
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

// The lanes for plain-text runs and whole escape sequences must leave exactly
// the state that handing every byte on its own gives, also where the ring's
// storage wraps round in the middle of a sequence.
TEST_F(Ring, TextRunsAndSequencesMatchByteByByteProcessing) {
  std::mt19937 rng(99);
  const char alphabet[] = "abcdefghij   ,.;:\r\n\t\b\a\x05\x1b[1;31m\x10PLOT 1 2\r\x7f\xc4";
  const char* sequences[] = {"\x1b[33;44m", "\x1b[0m",    "\x1b[7;2;1m", "\x1b[12;40H",
                             "\x1b[24;1H",  "\x1b[2L",    "\x1b[M",      "\x1b[5;20r",
                             "\x1b[r",      "\x1b[3@",    "\x1b[2P",     "\x1b[K",
                             "\x1b[?25l",   "\x1b[1;2;3H", "\x1b[9z",    "\x1b[5\r",
                             "\x1b[4h",     "\x1b[4l",    "\x1b" "7",     "\x1b" "8"};
  std::string stream;
  for (int i = 0; i < 50000; ++i) {
    const unsigned pick = rng() % 10;
    if (pick == 0)
      stream += std::string(rng() % 120, char('A' + rng() % 26));
    else if (pick < 4)
      stream += sequences[rng() % std::size(sequences)];
    else
      stream += alphabet[rng() % (sizeof alphabet - 1)];
  }
  for (bool insert : {false, true}) {
    ResetAllState();
    ScreenState.InsertMode = insert;
    for (char c : stream) ProcessRingByte(uint8_t(c));
    const std::string want = Snapshot();

    for (int32_t start : {0, RxRingSize - 2501}) {
      ResetAllState();
      ScreenState.InsertMode = insert;
      RxRing.ReadIndex = RxRing.WriteIndex = start;
      for (size_t pos = 0; pos < stream.size(); pos += 4096) {
        Store(std::string_view(stream).substr(pos, 4096));
        while (ProcessRingStep() > 0) {
        }
      }
      EXPECT_TRUE(Snapshot() == want) << "insert mode " << insert << ", ring from " << start;
    }
  }
}

}  // namespace
