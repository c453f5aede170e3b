// The DLE graphics command decoder: rows of (bytes, commands executed,
// bytes handed on), each also fed through the receive path split at every
// offset; numbers; diagnostics; bounded cost of command bursts.
#include "decoders/graphics_decoder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "app/paste_engine.h"
#include "common/clock.h"
#include "common/device_reply.h"
#include "decoders/diagnostics.h"
#include "graphics/graphics_layer.h"
#include "link/rx_ring.h"
#include "link/serial_port.h"
#include "support/fixtures.h"
#include "support/pty_pair.h"

namespace {

std::string Calls;  // every executed command as "L(0,0,100,50)"

void Record(uint8_t letter, const int32_t* args, int count) {
  Calls += char(letter);
  Calls += '(';
  for (int i = 0; i < count; ++i) Calls += (i ? "," : "") + std::to_string(args[i]);
  Calls += ')';
}

class GraphicsDecoderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAllState();
    Calls.clear();
    GraphicsCommandObserver = Record;
  }
  void TearDown() override { GraphicsCommandObserver = nullptr; }
};

// All bytes the decoder hands on for `in`, fed one byte at a time.
std::string Decode(std::string_view in) {
  std::string out;
  ByteString chunk;
  for (char c : in) {
    GraphicsDecodeByte(uint8_t(c), chunk);
    out += chunk.Str();
  }
  return out;
}

struct Row {
  std::string in;     // received bytes
  std::string calls;  // commands executed, in order
  std::string out;    // bytes handed on to the screen
};

const std::string DLE = "\x10";
const std::string Long250 = DLE + std::string(250, 'x');  // 251 bytes of command

const Row Rows[] = {
    {DLE + "LINE 0,0,100,50\r\n", "L(0,0,100,50)", ""},
    {DLE + "l 0 0 100 50\r", "L(0,0,100,50)", ""},
    {DLE + "line\t0;0;100;50\r", "L(0,0,100,50)", ""},
    {DLE + "Line,0,0,100,50\r", "L(0,0,100,50)", ""},
    {DLE + "MOVETO-10,-20\r", "M(-10,-20)", ""},
    {DLE + "PLOT+5 6\r", "P(5,6)", ""},
    {DLE + "PLOT 5\r", "", DLE + "PLOT 5\r"},
    {DLE + "PLOT 5 6 7\r", "P(5,6)", ""},
    {DLE + "PLOT 2.9 -2.9\r", "P(2,-2)", ""},
    {DLE + "PLOT 1e1 5\r", "P(10,5)", ""},
    {DLE + "PLOT 0x10 5\r", "", DLE + "PLOT 0x10 5\r"},
    {DLE + "\r", "", DLE + "\r"},
    {DLE + " , ; \r", "", DLE + " , ; \r"},
    {DLE + "C\r", "", DLE + "C\r"},
    {DLE + "c\r", "", DLE + "c\r"},
    {DLE + "PLOT 1 2\r\n\nA", "P(1,2)", "A"},
    {DLE + "FOO\r\n", "", DLE + "FOO\r\n"},
    {Long250 + "Z", "", Long250 + "Z"},
    {DLE + std::string(247, ' ') + "?\r", "?()", ""},  // 250 bytes: the longest that works
    {DLE + std::string(248, ' ') + "?\r", "", DLE + std::string(248, ' ') + "?\r"},
    {DLE + "PLOT 1" + DLE + "2\r", "P(1,2)", ""},
    // The words and letters.
    {DLE + "clear 1 2 3 4\r", "C(1,2,3,4)", ""},
    {DLE + "INK 300 -5 128 3\r", "I(300,-5,128,3)", ""},
    {DLE + "ARC 0 0 100 100 0 90\r", "A(0,0,100,100,0,90)", ""},
    {DLE + "fill 7 8\r", "F(7,8)", ""},
    {DLE + "DrawTo 7 8\r", "D(7,8)", ""},
    {DLE + "SCROLL 0 0 99 99 10 0\r", "S(0,0,99,99,10,0)", ""},
    {DLE + "s 0 0 99 99 -10 0\r", "S(0,0,99,99,-10,0)", ""},
    {DLE + "? 5 6\r", "?()", ""},
    {DLE + "?\r", "?()", ""},
    {DLE + "PLOT\r", "", DLE + "PLOT\r"},  // no TAB: the word stays "PLOT", no arguments
    {DLE + "plot\r", "", DLE + "plot\r"},  // no TAB: not put into capitals
    {DLE + "CLR 1 2 3 4\r", "", DLE + "CLR 1 2 3 4\r"},
    {DLE + "MOVE 1 2\r", "", DLE + "MOVE 1 2\r"},
    {DLE + "DRAWTO5 6\r", "", DLE + "DRAWTO5 6\r"},
    {DLE + "-5 6\r", "", DLE + "-5 6\r"},  // empty word
    {DLE + "X 1 2\r", "", DLE + "X 1 2\r"},
    {DLE + "P 1 x\r", "", DLE + "P 1 x\r"},
    {DLE + "P 1,,;  2\r", "P(1,2)", ""},
    {DLE + "P-1-2\r", "", DLE + "P-1-2\r"},  // "-1-2" is one token
    {DLE + "P 4294967306 -4294967306\r", "P(10,-10)", ""},
    {DLE + "P inf -NaN\r", "P(0,0)", ""},
    // Line feeds: dropped only straight after an executed command.
    {DLE + "P 1 2\r" + DLE + "P 3 4\r\n\n", "P(1,2)P(3,4)", ""},
    {DLE + "P 1 2\r\n" + DLE + "P 3 4\r", "P(1,2)P(3,4)", ""},
    {DLE + "P 1 2\r\r\n", "P(1,2)", "\r\n"},
    {"ab\ncd", "", "ab\ncd"},
    {DLE + "P 1 2\r\x1b[2J", "P(1,2)", "\x1b[2J"},
    {DLE + "PLOT 5\r\n" + DLE + "P 1 2\r\n", "P(1,2)", DLE + "PLOT 5\r\n"},
};

TEST_F(GraphicsDecoderTest, RowsByteByByte) {
  for (const Row& row : Rows) {
    ResetAllState();
    GraphicsCommandObserver = Record;
    Calls.clear();
    EXPECT_EQ(Decode(row.in), row.out) << row.in;
    EXPECT_EQ(Calls, row.calls) << row.in;
  }
}

// Through the receive path, in two ticks split at every offset: the same
// commands and the same screen as in one piece.
TEST_F(GraphicsDecoderTest, RowsSplitAtEveryOffsetThroughTheReceivePath) {
  for (const Row& row : Rows) {
    ResetAllState();
    GraphicsCommandObserver = Record;
    Calls.clear();
    Feed(row.in);
    const std::string calls = Calls, screen = ScreenDump();
    for (size_t k = 0; k <= row.in.size(); ++k) {
      ResetAllState();
      GraphicsCommandObserver = Record;
      Calls.clear();
      RingStore(reinterpret_cast<const uint8_t*>(row.in.data()), int32_t(k));
      Timer2Timer();
      RingStore(reinterpret_cast<const uint8_t*>(row.in.data() + k), int32_t(row.in.size() - k));
      Timer2Timer();
      ASSERT_EQ(Calls, calls) << row.in << " split at " << k;
      ASSERT_EQ(ScreenDump(), screen) << row.in << " split at " << k;
    }
  }
}

TEST_F(GraphicsDecoderTest, FailedCommandReachesTheScreenAsText) {
  Feed(DLE + "PLOT 5\r\nnext");
  EXPECT_EQ(ScreenLine(1), "PLOT 5");
  EXPECT_EQ(ScreenLine(2), "next");
  EXPECT_FALSE(GraphicsLayer.Visible);
}

TEST_F(GraphicsDecoderTest, CommandsDrawAndShowTheLayer) {
  ASSERT_FALSE(GraphicsLayer.Visible);
  Feed(DLE + "INK 0 255 0 1\r\n" + DLE + "LINE 0,0,100,50\r\n" + DLE + "DRAWTO 100 0\r\n");
  EXPECT_TRUE(GraphicsLayer.Visible);
  EXPECT_EQ(LayerPixel(0, 0), 0x00FF00u);
  EXPECT_EQ(LayerPixel(100, 50), 0x00FF00u);
  EXPECT_EQ(LayerPixel(100, 25), 0x00FF00u);
  EXPECT_EQ(GraphicsLayer.CurrentPosition, QPoint(100, 0));
  EXPECT_EQ(ScreenDump(), [] {
    ResetAllState();
    GraphicsCommandObserver = Record;
    return ScreenDump();
  }());
  // Any executed command shows a hidden layer, the size query included.
  ClearGraphicsLayer();
  Feed(DLE + "?\r");
  EXPECT_TRUE(GraphicsLayer.Visible);
}

TEST_F(GraphicsDecoderTest, NumbersAreTruncatedToSixtyFourBitsThenTheLowThirtyTwo) {
  struct Case {
    const char* token;
    bool ok;
    int32_t value;
  } cases[] = {
      {"0", true, 0},
      {"17", true, 17},
      {"+17", true, 17},
      {"-17", true, -17},
      {"2.9", true, 2},
      {"-2.9", true, -2},
      {".", true, 0},
      {"e5", true, 0},
      {"-.", true, 0},
      {"+", true, 0},
      {"5.", true, 5},
      {".75e1", true, 7},
      {"1e1", true, 10},
      {"1E+2", true, 100},
      {"12345e-2", true, 123},
      {"0.0001e4", true, 1},
      {"1e-1", true, 0},
      {"0e999999999999999", true, 0},
      {"2147483647", true, 2147483647},
      {"2147483648", true, INT32_MIN},
      {"4294967306", true, 10},
      {"-4294967306", true, -10},
      {"9223372036854775807", true, -1},
      {"9223372036854775808", true, 0},
      {"-9223372036854775808", true, 0},
      {"-9223372036854775809", true, 0},
      {"4294967297e0", true, 1},
      {"42949672.97e2", true, 1},
      {"1e19", true, 0},
      {"1e999999999999", true, 0},
      {"-1e18", true, 1486618624},
      {"00000000000000000000000000000012", true, 12},
      {"2.99999999999999999999", true, 2},
      {"Inf", true, 0},
      {"-inf", true, 0},
      {"NAN", true, 0},
      {"+nan", true, 0},
      {"", false, 0},
      {"e", false, 0},
      {"1e", false, 0},
      {"1e+", false, 0},
      {"--1", false, 0},
      {"1.2.3", false, 0},
      {"0x10", false, 0},
      {"1,5", false, 0},
      {"Infinity", false, 0},
      {"in", false, 0},
      {" 1", false, 0},
      {"1-", false, 0},
      {"1e1.5", false, 0},
  };
  for (const Case& c : cases) {
    int32_t v = 12345;
    const std::string t = c.token;
    EXPECT_EQ(ParseGraphicsNumber(reinterpret_cast<const uint8_t*>(t.data()), int(t.size()), v),
              c.ok)
        << t;
    if (c.ok) {
      EXPECT_EQ(v, c.value) << t;
    }
  }
}

TEST_F(GraphicsDecoderTest, DiagnosticsLines) {
  DiagMode = 2;
  testing::internal::CaptureStdout();
  Decode(DLE + "PLOT 1\t2\r\n" + DLE + "PLOT 5\r" + Long250 + "plain");
  DiagMode = 1;
  Decode(DLE + "P 1 2\r" + DLE + "P\r");
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out,
            "PASS: <DLE>PLOT 1\t2\nFAIL: <DLE>PLOT 5\nFAIL: <DLE>" + std::string(249, 'x') + "\n");
}

TEST_F(GraphicsDecoderTest, SizeQueryAnswersOverTheLinkUnlessOfflineOrPasting) {
  PtyPair device;
  // The decoder only queues the answer; the receive path sends it.
  EXPECT_EQ(Decode(DLE + "?\r"), "");
  EXPECT_EQ(PendingReply.Str(), "800, 456\r");
  PendingReply.Clear();
  // Offline: nothing is sent; the command still counts as executed.
  Feed(DLE + "?\r\n");
  EXPECT_TRUE(PendingReply.Empty());
  EXPECT_EQ(Calls, "?()?()");
  EXPECT_TRUE(GraphicsDecoder.SkipLineFeed);

  OpenPort(device.SlavePath, 115200, 8, 0, 1);
  ASSERT_TRUE(PortOnline());
  device.Drain();
  Feed(DLE + "?\r\n");
  EXPECT_EQ(device.Read(9), "800, 456\r");
  // Another cell size, another answer; hidden layers come back.
  GraphicsLayerSetup(8, 16);
  Feed(DLE + "?\r");
  EXPECT_EQ(device.Read(9), "640, 384\r");
  EXPECT_TRUE(GraphicsLayer.Visible);
  // While a paste runs the answer is held back, not queued.
  Paste.PastePos = 1;
  Feed(DLE + "?\r");
  Paste.PastePos = 0;
  EXPECT_EQ(device.Drain(), "");
  EXPECT_EQ(Calls, "?()?()?()?()?()");
  ClosePort();
}

TEST_F(GraphicsDecoderTest, StateSurvivesBetweenCallsAndIdleAgainAfterwards) {
  Decode(DLE + "LINE 1 2");
  EXPECT_TRUE(GraphicsDecoder.CommandActive);
  EXPECT_EQ(GraphicsDecoder.CommandBuffer.Len, 9);
  Decode(" 3 4\r");
  EXPECT_FALSE(GraphicsDecoder.CommandActive);
  EXPECT_EQ(GraphicsDecoder.CommandBuffer.Len, 0);
  EXPECT_EQ(Calls, "L(1,2,3,4)");
}

// ---- Bounded cost ----------------------------------------------------------

// Fills the ring with whole-layer fills (alternating colours, so each one
// repaints everything) and whole-layer scrolls, and runs real processing
// ticks: each tick ends near its budget, and the burst drains.
TEST_F(GraphicsDecoderTest, BurstsOfFillsAndScrollsKeepTheTickBudget) {
  GraphicsCommandObserver = nullptr;
  std::string burst;
  for (int i = 0; burst.size() < 200000; ++i) {
    burst += DLE + (i % 2 ? "INK 0 255 0 2147483647\r" : "INK 255 0 255 1\r");
    burst += DLE + "FILL 0 0\r\n";
    burst += DLE + "SCROLL 0 0 799 455 " + std::to_string(i % 7 - 3) + " 2147483647\r";
    burst += DLE + "SCROLL -2147483647 -1 2147483647 2147483647 -2147483647 1\r";
    burst += DLE + "ARC -2147483647 -2147483647 2147483647 2147483647 0 " +
             std::to_string(i % 360) + "\r";
    burst += DLE + "LINE -2147483647 -1 2147483647 455\r";
  }
  ASSERT_EQ(RingStore(reinterpret_cast<const uint8_t*>(burst.data()), int32_t(burst.size())),
            int32_t(burst.size()));
  ReleaseClock();
  int ticks = 0;
  int64_t longest = 0;
  while (RingFill() > 0 && ticks < 100000) {
    const auto t0 = std::chrono::steady_clock::now();
    Timer2Timer();
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0)
            .count();
    longest = std::max<int64_t>(longest, ms);
    ++ticks;
  }
  RecordProperty("ticks", ticks);
  RecordProperty("longest_tick_ms", int(longest));
  EXPECT_EQ(RingFill(), 0);
  EXPECT_GT(ticks, 1);           // the budget cut the burst into several ticks
  EXPECT_LT(longest, 29 + 50);   // one command's work past the budget at most (generous for CI)
  EXPECT_EQ(ScreenLine(1), "");  // nothing reached the screen
}

// A fill through a layer of narrow corridors takes longer than a tick: it
// stops at the tick's deadline and goes on at the next ticks, the bytes
// after it waiting, and ends with the pixels of a fill done in one go.
TEST_F(GraphicsDecoderTest, AFillThatRunsOutOfTimeGoesOnAtTheNextTicks) {
  GraphicsCommandObserver = nullptr;
  const int h = LayerHeight();
  std::string stream = DLE + "INK 0 0 255 1\r";
  for (int k = 0; 2 * k + 1 < LayerWidth(); ++k) {  // walls with the gap at alternate ends
    const int x = 2 * k + 1;
    stream += DLE + "LINE " + std::to_string(x) + " " + (k % 2 ? "1 " : "0 ") + std::to_string(x) +
              " " + std::to_string(k % 2 ? h - 1 : h - 2) + "\r";
  }
  stream += DLE + "FILL 0 0\rX";  // one corridor snaking through the whole layer

  Feed(stream);  // the reference: every byte at once, the fill in one go
  const QImage reference = GraphicsLayer.Bitmap.copy();
  ASSERT_EQ(ScreenLine(1), "X");
  ResetAllState();
  GraphicsCommandObserver = nullptr;

  ASSERT_EQ(RingStore(reinterpret_cast<const uint8_t*>(stream.data()), int32_t(stream.size())),
            int32_t(stream.size()));
  AdvanceClockEvery(1);  // every reading of the clock, a millisecond more
  int ticks = 0, waited = 0;
  while ((RingFill() > 0 || LayerFillPending()) && ticks < 10000) {
    Timer2Timer();
    ++ticks;
    if (LayerFillPending()) {
      ++waited;
      EXPECT_EQ(ScreenLine(1), "") << "the byte after the fill waits for it";
    }
  }
  AdvanceClockEvery(0);
  EXPECT_GT(waited, 1) << "the fill went on over several ticks";
  EXPECT_FALSE(LayerFillPending());
  EXPECT_EQ(ScreenLine(1), "X");
  EXPECT_TRUE(GraphicsLayer.Bitmap == reference);
}

}  // namespace
