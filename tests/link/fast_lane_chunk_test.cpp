// The receive path's lanes (text runs, whole escape sequences, the tick's
// limits) against handing every byte on its own, compared after every chunk
// the device sends rather than only at the end, over streams that mix text,
// escape sequences and graphics commands. Also: text that comes through the
// ring lights the cursor and reaches the log.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "app/log_file.h"
#include "app/paste_engine.h"
#include "decoders/graphics_decoder.h"
#include "decoders/vt_decoder.h"
#include "graphics/graphics_layer.h"
#include "link/rx_ring.h"
#include "support/fixtures.h"
#include "terminal/screen.h"
#include "terminal/scroll_history.h"
#include "terminal/text_cursor.h"
#include "terminal/text_layer.h"

namespace {

const std::string DLE = "\x10";

std::string Stream(uint32_t seed, size_t size) {
  std::mt19937 rng(seed);
  auto pick = [&](size_t n) { return size_t(rng() % n); };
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
                             "\x1b[1J",
                             "\x1b[?25l",
                             "\x1b[?25h",
                             "\x1b[9z",
                             "\x1b[5\r",
                             "\x1b[4h",
                             "\x1b[4l",
                             "\x1b"
                             "7",
                             "\x1b"
                             "8",
                             "\x1b[3;4f",
                             "\x1b[A",
                             "\x1b[2B",
                             "\x1b[3C",
                             "\x1b[H",
                             "\x1b[;H",
                             "\x1b[7;f",
                             "\x1b[2147483648;5H",
                             "\x1b[1;2;3H",
                             "\x1b[m",
                             "\x1b[;31m",
                             "\x1b[99999999999;44m",
                             "\x1b[1;2;3;4;5;6;7;30;31;32;33;34;35;36;37;40;41;42m",
                             "\x1b[?7m"};
  const std::string commands[] = {DLE + "LINE 10,10,300,200\r",
                                  DLE + "INK 0 255 0 4\r",
                                  DLE + "INK 255 0 0 1\r",
                                  DLE + "PLOT 1 2\r",
                                  DLE + "MOVETO 400 50\r",
                                  DLE + "DRAWTO 20 400\r",
                                  DLE + "ARC 100 100 200 180 30 300\r",
                                  DLE + "CLEAR 0 0 200 100\r",
                                  DLE + "SCROLL 0 0 400 300 5 -3\r",
                                  DLE + "FILL 790 450\r",
                                  DLE + "?\r",
                                  DLE + "FOO 1\r",
                                  DLE + "PLOT 5\r",
                                  DLE + "PLOT 3 4\r\n\n",
                                  DLE + "LINE 1 2"};
  const char controls[] = "\r\n\t\b\a\x05\x0b\x0c\x7f\xc4\xdb\x10";
  std::string s;
  while (s.size() < size) {
    switch (pick(10)) {
      case 0:
      case 1:
      case 2: {  // text
        const size_t n = pick(160);
        for (size_t i = 0; i < n; ++i) s += char(0x20 + pick(95));
        break;
      }
      case 3:
      case 4: s += sequences[pick(std::size(sequences))]; break;
      case 5: s += commands[pick(std::size(commands))]; break;
      case 6:
        s += DLE + "PLOT 1 2\r" + std::string(1 + pick(3), 'a') + "\n";
        break;  // the LF after text
      default: s += controls[pick(sizeof controls - 1)]; break;
    }
  }
  return s;
}

class FastLanes : public ::testing::Test {
 protected:
  void SetUp() override { ResetAllState(); }
  void TearDown() override { ResetAllState(); }

 public:
  // A fresh start that logs into a temporary file, with the line-ending map
  // and the history given.
  static void Start(int32_t ringStart, TLineEndingMap map = {}, TScrollHistory* history = nullptr) {
    ResetAllState();
    RxRing.ReadIndex = RxRing.WriteIndex = ringStart;
    RxRing.MapIn = map;
    ScreenState.History = history;
    Log.LogFile = std::tmpfile();
    Log.Logging = true;
  }
  static std::string LogText() {
    std::fflush(Log.LogFile);
    std::string text(size_t(std::ftell(Log.LogFile)), '\0');
    std::rewind(Log.LogFile);
    text.resize(std::fread(text.data(), 1, text.size(), Log.LogFile));
    return text;
  }
  // Before each chunk: what lights the cursor shows in that chunk's snapshot.
  static void NewChunk() {
    TextCursor.Shown = false;
    TextCursor.CursorMoved = false;
  }
};

// The stream in chunks, byte at a time and then through the ring and the
// processing tick, with the line-ending map `map` on: the states after every
// chunk, the logs and the rows kept in the history must agree.
void ExpectLanesAgree(uint32_t seed, size_t chunk, TLineEndingMap map, const char* what) {
  const std::string stream = Stream(seed, 160 * 1024);
  TScrollHistory wantHistory(TScrollHistory::MaxRows);
  FastLanes::Start(0, map, &wantHistory);
  std::vector<std::string> want;
  for (size_t pos = 0; pos < stream.size(); pos += chunk) {
    FastLanes::NewChunk();
    for (char c : stream.substr(pos, chunk)) ProcessRingByte(uint8_t(c));
    want.push_back(ReceivePathState());
  }
  const std::string wantLog = FastLanes::LogText();

  for (const int32_t ringStart : {0, RxRingSize - 2501}) {  // the storage wraps mid-stream
    TScrollHistory history(TScrollHistory::MaxRows);
    FastLanes::Start(ringStart, map, &history);
    size_t n = 0;
    for (size_t pos = 0; pos < stream.size(); pos += chunk, ++n) {
      FastLanes::NewChunk();
      const std::string part = stream.substr(pos, chunk);
      ASSERT_EQ(RingStore(reinterpret_cast<const uint8_t*>(part.data()), int32_t(part.size())),
                int32_t(part.size()));
      while (RingFill() > 0) Timer2Timer();
      ASSERT_TRUE(ReceivePathState() == want[n])
          << what << ", seed " << seed << ", chunks of " << chunk << ", ring from " << ringStart
          << ": differs after chunk " << n << " (bytes " << pos << ".." << pos + part.size()
          << ")\n"
          << ScreenDump();
    }
    EXPECT_TRUE(FastLanes::LogText() == wantLog) << what << ", seed " << seed;
    ASSERT_EQ(history.Count(), wantHistory.Count()) << what << ", seed " << seed;
    for (int32_t i = 0; i < history.Count(); ++i)
      ASSERT_EQ(std::memcmp(history.Row(i), wantHistory.Row(i), ScreenCols), 0)
          << what << ", seed " << seed << ": history row " << i;
  }
  ScreenState.History = nullptr;
}

TEST_F(FastLanes, EveryChunkLeavesTheStateOfByteAtATime) {
  for (const uint32_t seed : {1u, 2u})
    for (const size_t chunk : {size_t(4096), size_t(4093)})
      ExpectLanesAgree(seed, chunk, {}, "no line-ending map");
}

// The line-ending map sits before the decoders on every lane: a CR or LF
// that ends or breaks an escape sequence or a graphics command, or stands
// alone, becomes CR LF alike.
TEST_F(FastLanes, EachLineEndingMapKeepsTheLanesEqual) {
  const struct {
    const char* What;
    TLineEndingMap Map;
  } maps[] = {
      {"LF as CR LF", {true, false}},
      {"CR as CR LF", {false, true}},
      {"both", {true, true}},
  };
  for (const auto& m : maps) ExpectLanesAgree(3, 4093, m.Map, m.What);
}

// Received text through the ring, each case from a fresh start: the cursor
// is lit (unless hidden or a paste runs) and the log holds exactly the text.
TEST_F(FastLanes, TextThroughTheRingLightsTheCursorAndReachesTheLog) {
  const struct {
    const char* What;
    std::string Bytes;
    bool Hidden, Pasting, Lit;
    std::string Logged;
  } cases[] = {
      {"a text run", "hello", false, false, true, "hello"},
      {"text after a sequence", "\x1b[31mred", false, false, true, "red"},
      {"a line of text", "ab\r\n", false, false, true, "ab\r\n"},
      {"text with the cursor hidden", "\x1b[?25lhidden", true, false, false, "hidden"},
      {"text during a paste", "echo", false, true, false, "echo"},
      {"a graphics command", DLE + "PLOT 1 2\r", false, false, false, ""},
      {"bytes that are not logged", "\x07\x0b\xc4", false, false, false, ""},
  };
  for (const auto& c : cases) {
    Start(0);
    MoveCursor(1, 1);
    ScreenState.CursorVisible = !c.Hidden;
    if (c.Pasting) Paste.PastePos = 1;
    TextCursor.Shown = false;
    RingStore(reinterpret_cast<const uint8_t*>(c.Bytes.data()), int32_t(c.Bytes.size()));
    Timer2Timer();
    EXPECT_EQ(RingFill(), 0) << c.What;
    EXPECT_EQ(TextCursor.Shown, c.Lit) << c.What;
    EXPECT_EQ(LogText(), c.Logged) << c.What;
  }
}

}  // namespace
