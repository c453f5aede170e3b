// Time stamps on the screen: which received bytes start a line, the time a
// stamp shows (its line's first byte's arrival, not its processing), the
// stamp's dimmed colour, and that nothing else of the screen or the text
// read from it changes.
#include "link/screen_stamps.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "common/clock.h"
#include "common/device_reply.h"
#include "common/palette_state.h"
#include "common/ring_state.h"
#include "decoders/console_decoder.h"
#include "link/rx_ring.h"
#include "link/serial_port.h"
#include "support/fixtures.h"
#include "terminal/screen.h"
#include "terminal/text_layer.h"

namespace {

// 1970-01-01 12:34:56.123 UTC: the driven clock's time of day, read in UTC.
constexpr int64_t T1 = 45296123;
constexpr int64_t T2 = T1 + 1500;   // 12:34:57.623
constexpr int64_t T3 = T1 + 61877;  // 12:35:58.000

struct TPiece {
  int64_t Wall;       // when the piece arrives
  std::string Bytes;  // what arrives
};

struct TStampCase {
  const char* Name;
  std::vector<TPiece> Pieces;       // all stored, then processed later
  std::vector<std::string> Screen;  // rows 1.. as the shadow grid shows them
  int32_t Fore = 7;                 // the text colour index in force on the stamped rows
  bool Console = false;             // console mode's decoder
  bool CrAsCrLf = false;            // "CR as CR LF"
};

// What the screen's text reader is given: the received text, never a stamp.
class TTextCapture final : public TScreenTextTap {
 public:
  std::string Text;
  void TakeScreenText(const uint8_t* bytes, int32_t count) override {
    Text.append(reinterpret_cast<const char*>(bytes), size_t(count));
  }
};

class ScreenStamps : public ::testing::TestWithParam<TStampCase> {
 protected:
  void SetUp() override {
    ResetAllState();
    const char* tz = std::getenv("TZ");
    OldTz = tz ? std::optional<std::string>(tz) : std::nullopt;
    setenv("TZ", "UTC", 1);
    tzset();
  }
  void TearDown() override {
    RxRing.Stamps = nullptr;
    RxRing.Console = nullptr;
    ScreenState.TextTap = nullptr;
    if (OldTz)
      setenv("TZ", OldTz->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  std::optional<std::string> OldTz;
  static void Arrive(int64_t wall, const std::string& bytes) {
    DriveClock(wall);
    RingStore(reinterpret_cast<const uint8_t*>(bytes.data()), int32_t(bytes.size()));
  }
  static void Process() {
    AdvanceClock(5000);  // the processing tick comes later than the bytes
    while (ProcessRingStep() > 0) {
    }
  }
  static Colour TextColourAt(int col, int row) {
    return Colour((TextLayerKeyAt(col, row) >> 24) & 0xFFFFFF);
  }
};

// (A stamp's first cell may have been written over since.)
const std::regex StampPattern("\\d?\\d:\\d\\d:\\d\\d\\.\\d\\d\\d ");

TEST_P(ScreenStamps, EachLineStartsWithItsFirstBytesTime) {
  const TStampCase& c = GetParam();
  TScreenStamps stamps;
  RxRing.Stamps = &stamps;
  TConsoleDecoder console;
  if (c.Console) RxRing.Console = &console;
  RxRing.MapIn.CrAsCrLf = c.CrAsCrLf;
  TTextCapture tap;
  ScreenState.TextTap = &tap;
  for (const TPiece& p : c.Pieces) Arrive(p.Wall, p.Bytes);
  Process();
  for (size_t r = 0; r < c.Screen.size(); ++r) {
    const int row = int(r) + 1;
    ASSERT_EQ(ScreenLine(row), c.Screen[r]) << "row " << row;
    // Stamp cells in the dimmed half of the text colour, the text after
    // them in the normal half.
    std::vector<bool> inStamp(ScreenCols, false);
    for (std::sregex_iterator m(c.Screen[r].begin(), c.Screen[r].end(), StampPattern), end;
         m != end; ++m)
      for (long k = 0; k < m->length(); ++k) inStamp[size_t(m->position() + k)] = true;
    for (int col = 1; col <= int(c.Screen[r].size()); ++col) {
      if (c.Screen[r][size_t(col - 1)] == ' ') continue;
      const Colour want = inStamp[size_t(col - 1)] ? VtPalette[c.Fore] : VtPalette[c.Fore + 8];
      EXPECT_EQ(TextColourAt(col, row), want & 0xFFFFFF) << "row " << row << " col " << col;
    }
  }
  // What follows a stamp keeps its own attributes; the text reader (the
  // log's and a script's view) never sees a stamp.
  EXPECT_FALSE(ScreenState.Dim);
  EXPECT_EQ(ScreenState.FontStyle, 0);
  EXPECT_EQ(ScreenState.DimmableText, 0);
  EXPECT_FALSE(std::regex_search(tap.Text, StampPattern)) << tap.Text;
  EXPECT_FALSE(tap.Text.empty());
}

const std::string Wide(100, 'x');
const std::string DLE = "\x10";

INSTANTIATE_TEST_SUITE_P(
    Streams, ScreenStamps,
    ::testing::Values(
        TStampCase{"CrLfLines",
                   {{T1, "first\r\nsecond\r\n"}},
                   {"12:34:56.123 first", "12:34:56.123 second", ""}},
        TStampCase{"LfOnlyLinesStampWhereTheCursorIs",
                   {{T1, "ab\ncd\n"}},
                   {"12:34:56.123 ab", std::string(15, ' ') + "12:34:56.123 cd", ""}},
        TStampCase{"LineSplitOverReadsShowsItsFirstBytesTime",
                   {{T1, "hel"}, {T2, "lo\r\nwor"}, {T3, "ld\r\n"}},
                   {"12:34:56.123 hello", "12:34:57.623 world", ""}},
        TStampCase{"LineStartingInTheNextReadShowsThatReadsTime",
                   {{T1, "one\r\n"}, {T2, "two\r\n"}},
                   {"12:34:56.123 one", "12:34:57.623 two"}},
        TStampCase{"EmptyLinesAndLineEndingsAloneGetNone",
                   {{T1, "\r\n\r\n\rz\n\r"}},
                   {"", "", "12:34:56.123 z", ""}},
        TStampCase{"LongLineWrapsWithoutANewStamp",
                   {{T1, Wide + "\r\n"}},
                   {"12:34:56.123 " + std::string(67, 'x'), std::string(33, 'x'), ""}},
        TStampCase{"CarriageReturnIsNoNewLine", {{T1, "abc\rX\r\n"}}, {"X2:34:56.123 abc", ""}},
        TStampCase{"EscapeSequenceAtLineStartColoursTheStamp",
                   {{T1, "\x1b[31mred\r\nmore\r\n"}},
                   {"12:34:56.123 red", "12:34:56.123 more"},
                   1},
        TStampCase{
            "EnquiryAndGraphicsCommandPrintNothing",
            {{T1, "\x05ok\r\n" + DLE + "LINE 0,0,9,9\r\nab" + DLE + "LINE 1,1,9,9\r\ncd\r\n"}},
            {"12:34:56.123 ok", "12:34:56.123 abcd", ""}},
        TStampCase{"CrMappedToCrLfEndsLines",
                   {{T1, "a\rb\r"}},
                   {"12:34:56.123 a", "12:34:56.123 b", ""},
                   7,
                   false,
                   true},
        TStampCase{"ConsoleModeMainScreen",
                   {{T1, "boot\r\n\xc3\xa9t\xc3\xa9\r\n\x1b[1mok\x1b[m\r\n"}},
                   {"12:34:56.123 boot", "12:34:56.123 ?t?", "12:34:56.123 ok", ""},
                   7,
                   true},
        TStampCase{"ConsoleModeAlternateScreenHasNone",
                   {{T1, "\x1b[?1049h\x1b[Hvi\r\n~\r\n"}},
                   {"vi", "~", ""},
                   7,
                   true}),
    [](const ::testing::TestParamInfo<TStampCase>& p) { return p.param.Name; });

TEST_F(ScreenStamps, ConnectingStartsALine) {
  // A stamp switched on in the middle of a line waits for the next line; a
  // new connection's first printing byte starts one.
  Arrive(T1, "prompt> ");
  TScreenStamps stamps;
  stamps.Pending = false;
  RxRing.Stamps = &stamps;
  Arrive(T1, "abc");
  Process();
  EXPECT_EQ(ScreenLine(1), "prompt> abc");
  Port.ConnectTime = NowMs();  // what a successful OpenPort records
  Arrive(T2, "\rdef\r\n");
  Process();
  EXPECT_EQ(ScreenLine(1), "12:34:57.623 def");
}

TEST_F(ScreenStamps, ManyReadsBehindStillGiveEachLineItsOwnTime) {
  // More pieces than the arrivals it keeps, none of them processed yet: a
  // line's stamp may show an older time, never a later one, and once the
  // processing has caught up the times are exact again.
  TScreenStamps stamps;
  RxRing.Stamps = &stamps;
  for (int i = 0; i < 3000; ++i) Arrive(T1 + i, i % 2 ? "\r\n" : "a");
  Process();
  const std::string last = ScreenLine(ScreenRows - 1);
  ASSERT_TRUE(std::regex_search(last, StampPattern)) << last;
  EXPECT_LE(last.substr(0, 12), "12:34:59.121");
  Arrive(T3, "late\r\n");
  Process();
  EXPECT_EQ(ScreenLine(ScreenRows - 1), "12:35:58.000 late");
  // Pieces processed as they come, in a line that goes on and on, leave no
  // times behind that would crowd out the next line's.
  for (int i = 0; i < 3000; ++i) {
    Arrive(T1 + i, "y");
    Process();
  }
  Arrive(T3 + 1, "\r\nlater\r\n");
  Process();
  EXPECT_EQ(ScreenLine(ScreenRows - 1), "12:35:58.001 later");
}

// Between line starts the stamps' byte-at-a-time lane must leave exactly
// the state the fast lanes leave: a stream of text, escape sequences,
// graphics commands and control bytes, but no line feed, in both decoders'
// modes, compared after every piece.
TEST_F(ScreenStamps, WithoutALineStartTheStateIsTheFastLanes) {
  std::mt19937 rng(7);
  const char* parts[] = {"\x1b[33;44m",
                         "\x1b[0m",
                         "\x1b[7;2;1m",
                         "\x1b[12;40H",
                         "\x1b[2L",
                         "\x1b[M",
                         "\x1b[5;20r",
                         "\x1b[r",
                         "\x1b[3@",
                         "\x1b[K",
                         "\x1b[4h",
                         "\x1b[4l",
                         "\x1b[?1049h",
                         "\x1b[?1049l",
                         "\x1b[c",
                         "\x1b]0;t\x07",
                         "\xc3\xa9",
                         "\xe2\x94",
                         "\r",
                         "\t",
                         "\b",
                         "\x05",
                         "\x7f",
                         "\x10PLOT 1 2\r",
                         "\x10LINE 10,10,300,200\r"};
  std::string stream;
  while (stream.size() < 64 * 1024) {
    if (rng() % 3 == 0) {
      stream += std::string(rng() % 120, char(0x20 + rng() % 95));
    } else {
      stream += parts[rng() % std::size(parts)];
    }
  }
  for (const bool consoleMode : {false, true}) {
    std::vector<std::string> want;
    for (const bool stamped : {false, true}) {
      ResetAllState();
      TConsoleDecoder console;
      if (consoleMode) RxRing.Console = &console;
      TScreenStamps stamps;
      stamps.Pending = false;
      if (stamped) RxRing.Stamps = &stamps;
      size_t n = 0;
      for (size_t pos = 0; pos < stream.size(); pos += 4093, ++n) {
        const std::string part = stream.substr(pos, 4093);
        RingStore(reinterpret_cast<const uint8_t*>(part.data()), int32_t(part.size()));
        while (RingFill() > 0) Timer2Timer();
        // Replies still owed count too (offline they are dropped when due).
        const std::string state = ReceivePathState() + "owed=" + std::string(PendingReply.View());
        if (!stamped) {
          want.push_back(state);
        } else {
          ASSERT_TRUE(state == want[n]) << (consoleMode ? "console mode" : "the design's decoders")
                                        << ", after piece " << n << "\n"
                                        << ScreenDump();
        }
      }
      RxRing.Stamps = nullptr;
      RxRing.Console = nullptr;
    }
  }
}

}  // namespace
