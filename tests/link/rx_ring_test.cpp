// The receive ring, the processing tick's limits, the plain-text fast lane,
// and draw suppression.
#include "link/rx_ring.h"

#include <gtest/gtest.h>

#include <random>

#include "app/paste_engine.h"
#include "common/clock.h"
#include "decoders/graphics_decoder.h"
#include "decoders/vt_decoder.h"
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

TEST_F(Ring, TickScrollsAsFarAsItsBudgetAllows) {
  MoveCursor(1, 24);
  Store(std::string(100, '\n'));
  Timer2Timer();
  EXPECT_EQ(ScrollCount, 100) << "no cap on the scrolls of one tick";
  EXPECT_EQ(RingFill(), 0);

  std::string lines;
  for (int i = 0; i < 30; ++i) lines += "\x1b[Lx";
  Store(lines);
  Timer2Timer();
  EXPECT_EQ(ScrollCount, 30);
  EXPECT_EQ(RingFill(), 0);
}

TEST_F(Ring, TickDrainsEverythingWithoutScrolling) {
  Store("hello\r\nworld");
  Timer2Timer();
  EXPECT_EQ(RingFill(), 0);
  EXPECT_EQ(ScreenLine(1), "hello");
  EXPECT_EQ(ScreenLine(2), "world");
}

TEST_F(Ring, EnqNeverReachesTheScreenOffline) {
  Store(
      "a\x05"
      "b");
  Timer2Timer();
  EXPECT_EQ(ScreenLine(1), "ab");
  EXPECT_EQ(ScreenState.LastByte, 'b');
}

// The lanes for plain-text runs and whole escape sequences must leave exactly
// the state that handing every byte on its own gives, also where the ring's
// storage wraps round in the middle of a sequence.
TEST_F(Ring, TextRunsAndSequencesMatchByteByByteProcessing) {
  std::mt19937 rng(99);
  const char alphabet[] = "abcdefghij   ,.;:\r\n\t\b\a\x05\x1b[1;31m\x10PLOT 1 2\r\x7f\xc4";
  const char* sequences[] = {"\x1b[33;44m",
                             "\x1b[0m",
                             "\x1b[7;2;1m",
                             "\x1b[12;40H",
                             "\x1b[24;1H",
                             "\x1b[2L",
                             "\x1b[M",
                             "\x1b[5;20r",
                             "\x1b[r",
                             "\x1b[3@",
                             "\x1b[2P",
                             "\x1b[K",
                             "\x1b[?25l",
                             "\x1b[1;2;3H",
                             "\x1b[9z",
                             "\x1b[5\r",
                             "\x1b[4h",
                             "\x1b[4l",
                             "\x1b"
                             "7",
                             "\x1b"
                             "8"};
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
    const std::string want = ReceivePathState();

    for (int32_t start : {0, RxRingSize - 2501}) {
      ResetAllState();
      ScreenState.InsertMode = insert;
      RxRing.ReadIndex = RxRing.WriteIndex = start;
      for (size_t pos = 0; pos < stream.size(); pos += 4096) {
        Store(std::string_view(stream).substr(pos, 4096));
        while (ProcessRingStep() > 0) {
        }
      }
      EXPECT_TRUE(ReceivePathState() == want)
          << "insert mode " << insert << ", ring from " << start;
    }
  }
}

// Streams that scroll at every line: short lines at the bottom of a scroll
// region with index, reverse index and line insert/delete among them, cut
// into chunks of every size from 1 byte up; after every chunk the processing
// tick must leave exactly the state byte-at-a-time processing leaves at that
// point.
TEST_F(Ring, TicksMatchByteByByteProcessingAfterEveryChunk) {
  std::mt19937 rng(7);
  auto lines = [&](const char* setup, int count) {
    const char* extras[] = {
        "\x1b"
        "D",
        "\x1b"
        "M",
        "\x1b[L",
        "\x1b[M",
        "\x1b[3L",
        "\x1b[2M",
        "\x1b"
        "E",
        "\x1b[1;31m",
        "\x1b[0m",
        "\t"};
    std::string s = setup;
    for (int i = 0; i < count; ++i) {
      s += std::to_string(rng() % 100000) + "\r\n";
      if (rng() % 4 == 0) s += extras[rng() % std::size(extras)];
    }
    return s;
  };
  const struct {
    const char* name;
    std::string stream;
  } cases[] = {
      {"full screen", lines("\x1b[24;1H", 3000)},
      {"region 5..20", lines("\x1b[5;20r\x1b[20;1H", 3000)},
      {"one-row region", lines("\x1b[12;12r\x1b[12;1H", 1000)},
      {"below the region", lines("\x1b[3;10r\x1b[22;1H", 1000)},
      {"long lines wrapping",
       [&] {
         std::string s = "\x1b[2;23r\x1b[23;1H";
         for (int i = 0; i < 400; ++i) s += std::string(rng() % 200, char('a' + i % 26)) + "\r\n";
         return s;
       }()},
  };
  for (const auto& c : cases) {
    // Chunk sizes 1, 2, 3, ... wrapping at 97, so that cuts fall at every
    // offset of the lines and sequences.
    std::vector<size_t> cuts;
    for (size_t pos = 0, n = 1; pos < c.stream.size(); pos += n, n = n % 97 + 1)
      cuts.push_back(std::min(pos + n, c.stream.size()));
    ResetAllState();
    std::vector<std::string> want;
    size_t done = 0;
    for (size_t cut : cuts) {
      Feed(std::string_view(c.stream).substr(done, cut - done));
      done = cut;
      want.push_back(ReceivePathState());
    }
    ResetAllState();
    RxRing.ReadIndex = RxRing.WriteIndex = RxRingSize - 777;  // wrap inside the stream
    done = 0;
    for (size_t i = 0; i < cuts.size(); ++i) {
      Store(std::string_view(c.stream).substr(done, cuts[i] - done));
      done = cuts[i];
      Timer2Timer();
      ASSERT_EQ(RingFill(), 0);
      ASSERT_TRUE(ReceivePathState() == want[i]) << c.name << ": differs after byte " << cuts[i];
    }
  }
}

// The budget, whatever the way the tick reads the clock: a clock that moves
// 1 ms at every reading shows the tick its start, then 1, 2, ... ms; the
// tick goes on after every reading below 30 ms and ends at the first at 30.
// The readings before and after the tick add 1 each: 32 in all.
TEST_F(Ring, TickEndsAtItsFirstClockReadingAtOrPast30Ms) {
  std::string text, sequences, controls;
  while (text.size() < 200000) text += "line of plain text " + std::to_string(text.size()) + "\r\n";
  while (sequences.size() < 200000) sequences += "\x1b[1;31m\x1b[5;10Hx\x1b[0m";
  while (controls.size() < 200000) controls += "\r\n\b\t";
  for (const std::string* stream : {&text, &sequences, &controls}) {
    ResetAllState();
    Store(*stream);
    AdvanceClockEvery(1);
    const int64_t before = NowMs();
    Timer2Timer();
    const int64_t spent = NowMs() - before;
    AdvanceClockEvery(0);
    EXPECT_GT(RingFill(), 0) << "the stream must outlast one tick";
    EXPECT_EQ(spent, 32) << stream->substr(0, 8);
  }
}

// A tick given more short lines than it can take in its budget stops once
// 29 ms have passed, and the next tick goes on exactly where it stopped.
TEST_F(Ring, TickStopsAtItsBudgetAndTheNextGoesOnFromThere) {
  std::string stream = "\x1b[24;1H";
  for (int n = 1; stream.size() < (1u << 20); ++n) stream += std::to_string(n) + "\r\n";
  AdvanceClockEvery(200);  // 1 ms per 200 readings of the clock

  std::vector<size_t> stops;  // bytes taken after each tick
  std::vector<std::string> states;
  size_t stored = 0;
  while (stops.empty() || stops.back() < stream.size()) {
    stored += size_t(Store(std::string_view(stream).substr(stored)));
    const int64_t t0 = NowMs();
    const int32_t before = RingFill();
    Timer2Timer();
    const int64_t spent = NowMs() - t0;
    const size_t taken = size_t(before - RingFill());
    stops.push_back((stops.empty() ? 0 : stops.back()) + taken);
    states.push_back(ReceivePathState());
    if (RingFill() > 0) {
      EXPECT_GE(spent, 30) << "a tick stopped early with bytes waiting";
      EXPECT_LE(spent, 31) << "a tick overran its budget";
      EXPECT_GT(ScrollCount, 25);
    }
    ASSERT_GT(taken, 0u);
    ASSERT_LT(stops.size(), 10000u);
  }
  ASSERT_GT(stops.size(), 2u) << "the stream must need several ticks";

  ResetAllState();
  size_t done = 0;
  for (size_t i = 0; i < stops.size(); ++i) {
    Feed(std::string_view(stream).substr(done, stops[i] - done));
    done = stops[i];
    ASSERT_TRUE(ReceivePathState() == states[i]) << "tick " << i << " stopped at byte " << stops[i];
  }
}

}  // namespace
