// The VT escape-sequence decoder: a table of streams with the screen, modes,
// bytes handed on and bytes sent they must give; every stream is also run
// through the ring split at every offset and must end in the same state.
#include "decoders/vt_decoder.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <sstream>
#include <string>

#include "app/paste_engine.h"
#include "common/clock.h"
#include "decoders/diagnostics.h"
#include "decoders/graphics_decoder.h"
#include "link/rx_ring.h"
#include "link/serial_port.h"
#include "support/fixtures.h"
#include "support/pty_pair.h"
#include "terminal/screen.h"
#include "terminal/text_layer.h"

namespace {

// What VtDecodeByte hands on for a whole stream, byte by byte.
std::string HandedOn(std::string_view bytes) {
  // VtDecodeByte must replace the contents of out at each call, because they are added here after
  // every byte. If it appended, the stream "XY" would come back as "XXY". A recognised sequence
  // adds nothing, and a failed one adds its collected bytes in one go with the byte that broke it.
  std::string all;
  ByteString out;
  for (char c : bytes) {
    VtDecodeByte(uint8_t(c), out);
    all += out.View();
  }
  return all;
}

// Through the ring the way the processing tick drains it.
void FeedRing(std::string_view bytes) {
  // The whole piece is stored before the first step runs, and the loop then drains until a step
  // reports nothing processed. A sequence cut between two calls therefore has to survive in the
  // decoder's own state. An empty piece stores zero bytes.
  RingStore(reinterpret_cast<const uint8_t*>(bytes.data()), int32_t(bytes.size()));
  while (ProcessRingStep() > 0) {
  }
}

// The rows fill this positionally, so the order of the fields matters. A row may stop after Check
// and so run offline with nothing expected on the wire.
struct VtCase {
  const char* Name;
  std::string Prep;             // fed first through the whole path
  std::string Input;            // the stream under test
  // Empty means the stream was recognised or is still being collected; a failed sequence must
  // appear here complete, its ESC included.
  std::string HandedOn;         // what the decoder hands on for Input
  // Held as a function and called later, since the state it looks at exists only once the streams
  // have been fed.
  std::function<void()> Check;  // the state after Prep + Input through the whole path
  bool Online = false;          // a device is connected
  std::string Sent{};           // what it must receive for Input
};

// Every caret is replaced, so text passed through here can't contain a literal one. It also keeps
// hex escapes out of the table, where a following digit or letter A to F would be read as part of
// the escape.
std::string E(std::string_view s) {  // "^" stands for ESC in the table
  std::string r(s);
  for (char& c : r)
    if (c == '^') c = '\x1b';
  return r;
}

void ExpectCursor(int row, int col) {
  EXPECT_EQ(ScreenState.CursorRow, row);
  EXPECT_EQ(ScreenState.CursorCol, col);
}
// The state after a reset of attributes: colour 7 on colour 0 with no style, dim or reverse. Rows
// that use it set some of these in Prep first, so that a sequence doing nothing would fail.
void ExpectDefaults() {
  EXPECT_EQ(ScreenState.ForeColour, 7);
  EXPECT_EQ(ScreenState.BackColour, 0);
  EXPECT_EQ(ScreenState.FontStyle, 0);
  EXPECT_FALSE(ScreenState.Dim);
  EXPECT_FALSE(ScreenState.Reverse);
}
// Rows and columns count from 1. The values are captured by copy because the returned check runs
// long after this call has ended.
auto Cursor(int row, int col) {
  return [=] { ExpectCursor(row, col); };
}
// The text is expected without trailing blanks: a cleared row compares equal to "", and "row2"
// erased from column 3 on compares equal to "ro". Leading blanks do count, as in "   2".
auto Line(int row, std::string text) {
  return [=] { EXPECT_EQ(ScreenLine(row), text) << "row " << row; };
}
// Compares the whole mask, so a stray bit fails too. By the rows below, mode 9 gives 0x1, 1000
// gives 0x10, 1006 gives 0x100 and 1015 gives 0x1000. Tracking and encoding are separate pairs:
// 1000 with 1006 is 0x110, and a later 9 swaps just the tracking half, giving 0x101.
auto Mouse(uint32_t m) {
  return [=] { EXPECT_EQ(MouseMode, m); };
}
auto All(std::initializer_list<std::function<void()>> checks) {
  // The checks are copied into a vector because the array behind an initializer_list is gone once
  // the calling expression ends, while the returned function is run much later.
  std::vector<std::function<void()>> v(checks);
  return [v] {
    for (auto& c : v) c();
  };
}
// Both margins are inclusive row numbers; 1 and 24 mean the whole screen.
auto Region(int top, int bottom) {
  return [=] {
    EXPECT_EQ(ScreenState.ScrollTop, top);
    EXPECT_EQ(ScreenState.ScrollBottom, bottom);
  };
}

// Starts with an explicit home and ends without a line break, so the cursor is left at row 5,
// column 5. The row for ESC[3J relies on that: its failed text lands directly behind "row5".
const std::string Rows = E("^[1;1Hrow1\r\nrow2\r\nrow3\r\nrow4\r\nrow5");
// Two bytes of introducer, 246 zeros and "5A" make 250, the longest sequence still acted on. The
// leading zeros don't change the count, so from row 10 the cursor moves up 5 to row 5.
const std::string Full250 = E("^[") + std::string(246, '0') + "5A";  // 250 bytes
// Two bytes, 248 zeros and "A" make 251, so the last byte no longer fits and everything comes back
// as text. ESC shows nothing and 250 characters print: from row 10 they fill three rows of 80 and
// put 10 on row 13, leaving the cursor at column 11.
const std::string Over251 = E("^[") + std::string(248, '0') + "A";   // 251 bytes

// Built afresh at each call. A new row needs no other code, since the test loop takes the expected
// split result from the row's own unsplit run.
std::vector<VtCase> Cases() {
  // Rows named "fails" expect the sequence back as text, and their checks count its printable
  // part. ESC[1;2;3H shows the seven characters "[1;2;3H", so a cursor that started at column 1
  // ends at column 8.
  return {
      {"plain byte", "", "A", "A", Line(1, "A")},
      {"lone ESC keeps collecting", "", E("^"), "", [] { EXPECT_TRUE(VtDecoder.EscapeActive); }},
      {"SGR empty resets", E("^[1;2;4;7;31;42m"), E("^[m"), "", ExpectDefaults},
      {"SGR 0 resets", E("^[1;2;4;7;31;42m"), E("^[0m"), "", ExpectDefaults},
      {"SGR bold and red", "", E("^[1;31m"), "",
       [] {
         // Both fields of one list must take effect, so style and colour are checked together.
         EXPECT_EQ(ScreenState.FontStyle, StyleBold);
         EXPECT_EQ(ScreenState.ForeColour, 1);
       }},
      {"SGR empty field resets", "", E("^[1;;4m"), "",
       [] { EXPECT_EQ(ScreenState.FontStyle, StyleUnderline); }},
      {"SGR no extended colours", "", E("^[38;5;1m"), "",
       [] {
         // The fields 38 and 5 have no effect here and the 1 is then read as bold.
         EXPECT_EQ(ScreenState.FontStyle, StyleBold);
         // If 38;5;1 were taken as one extended colour, this would be 1 and the style would stay
         // 0.
         EXPECT_EQ(ScreenState.ForeColour, 7);
       }},
      {"SGR colours dim reverse", "", E("^[2;7;37;40;35;46mx"), "x",
       [] {
         // Fields apply from left to right and the later one wins: 37 sets 7, then 35 sets 5.
         EXPECT_EQ(ScreenState.ForeColour, 5);
         // In the same way 40 sets 0 and 46 then sets 6.
         EXPECT_EQ(ScreenState.BackColour, 6);
         EXPECT_TRUE(ScreenState.Dim && ScreenState.Reverse);
       }},
      {"SGR 39 49 defaults", E("^[31;42m"), E("^[39;49m"), "", ExpectDefaults},
      {"SGR huge field is 0", E("^[1m"), E("^[99999999999m"), "", ExpectDefaults},
      {"SGR with ? fails", "", E("^[?1m"), E("^[?1m"), Line(1, "[?1m")},
      {"CUP home", E("^[10;10H"), E("^[H"), "", Cursor(1, 1)},
      {"CUP 0;0", E("^[10;10H"), E("^[0;0H"), "", Cursor(1, 1)},
      {"CUP row only", "", E("^[5H"), "", Cursor(5, 1)},
      {"CUP row col", "", E("^[5;10H"), "", Cursor(5, 10)},
      {"HVP row col", "", E("^[5;10f"), "", Cursor(5, 10)},
      {"CUP empty row", "", E("^[;10H"), "", Cursor(1, 10)},
      {"CUP clamps", "", E("^[99;99H"), "", Cursor(24, 80)},
      {"CUP huge field is 0", "", E("^[99999999999;5H"), "", Cursor(1, 5)},
      {"CUP three fields fail", "", E("^[1;2;3H"), E("^[1;2;3H"), Cursor(1, 8)},
      {"CUP with ? fails", "", E("^[?5H"), E("^[?5H"), Line(1, "[?5H")},
      {"CUU list fails", E("^[10;1H"), E("^[1;2A"), E("^[1;2A"), Cursor(10, 6)},
      {"CUU default", E("^[10;1H"), E("^[A"), "", Cursor(9, 1)},
      {"CUU 0 is 1", E("^[10;1H"), E("^[0A"), "", Cursor(9, 1)},
      {"CUU stops at top margin", E("^[5;20r^[7;1H"), E("^[10A"), "", Cursor(5, 1)},
      {"CUU above region", E("^[5;20r^[3;1H"), E("^[10A"), "", Cursor(1, 1)},
      {"CUU above region past row 1", E("^[5;20r^[2;4H"), E("^[3A"), "", Cursor(1, 4)},
      {"CUU max count", E("^[10;1H"), E("^[2147483647A"), "", Cursor(1, 1)},
      {"CUU beyond 32 bits fails", E("^[10;1H"), E("^[99999999999A"), E("^[99999999999A"),
       Line(10, "[99999999999A")},
      {"CUD stops at bottom margin", E("^[5;20r^[7;1H"), E("^[99B"), "", Cursor(20, 1)},
      {"CUD below region", E("^[5;20r^[22;1H"), E("^[B"), "", Cursor(23, 1)},
      {"CUD below region clamps", E("^[5;20r^[22;1H"), E("^[2147483647B"), "", Cursor(24, 1)},
      {"CUF clamps", E("^[1;78H"), E("^[5C"), "", Cursor(1, 80)},
      {"CUF max count", "", E("^[2147483647C"), "", Cursor(1, 80)},
      {"CUF from pending wrap", std::string(80, 'x'), E("^[C"), "", Cursor(1, 80)},
      {"CUB past column 1", E("^[1;2H"), E("^[3D"), "", Cursor(1, 1)},
      {"CUB max count", E("^[1;50H"), E("^[2147483647D"), "", Cursor(1, 1)},
      {"CUB from pending wrap", std::string(80, 'x'), E("^[D"), "", Cursor(1, 80)},
      {"ED 2 keeps cursor", Rows + E("^[2;3H"), E("^[2J"), "",
       All({Line(1, ""), Line(5, ""), Cursor(2, 3)})},
      {"ED 0", Rows + E("^[2;3H"), E("^[J"), "",
       All({Line(1, "row1"), Line(2, "ro"), Line(3, ""), Cursor(2, 3)})},
      {"ED 1", Rows + E("^[2;3H"), E("^[1J"), "",
       All({Line(1, ""), Line(2, "   2"), Line(3, "row3")})},
      {"ED 3 fails", Rows, E("^[3J"), E("^[3J"), Line(5, "row5[3J")},
      {"EL 0", Rows + E("^[2;3H"), E("^[K"), "", Line(2, "ro")},
      {"EL 1", Rows + E("^[2;3H"), E("^[1K"), "", Line(2, "   2")},
      {"EL 2", Rows + E("^[2;3H"), E("^[2K"), "", All({Line(2, ""), Line(1, "row1")})},
      {"EL list fails", Rows + E("^[2;3H"), E("^[0;1K"), E("^[0;1K"), Line(2, "ro[0;1K")},
      {"ECH to the edge", std::string(80, 'x') + E("^[1;70H"), E("^[20X"), "",
       All({Line(1, std::string(69, 'x')), Cursor(1, 70)})},
      {"ECH max count", std::string(80, 'x') + E("^[1;3H"), E("^[2147483647X"), "", Line(1, "xx")},
      {"ECH default one", "abc" + E("^[1;2H"), E("^[X"), "", Line(1, "a c")},
      {"ICH", "abcdef" + E("^[1;2H"), E("^[2@"), "", All({Line(1, "a  bcdef"), Cursor(1, 2)})},
      {"ICH max count", "abcdef" + E("^[1;2H"), E("^[2147483647@"), "", Line(1, "a")},
      {"ICH pushes off column 80", std::string(80, 'x') + E("^[1;1H"), E("^[@"), "",
       Line(1, " " + std::string(79, 'x'))},
      {"DCH", "abcdef" + E("^[1;2H"), E("^[2P"), "", All({Line(1, "adef"), Cursor(1, 2)})},
      {"DCH max count", "abcdef" + E("^[1;2H"), E("^[2147483647P"), "", Line(1, "a")},
      {"IL", Rows + E("^[2;1H"), E("^[2L"), "",
       All({Line(1, "row1"), Line(2, ""), Line(3, ""), Line(4, "row2"), Line(7, "row5")})},
      {"IL max count", Rows + E("^[2;1H"), E("^[2147483647L"), "",
       All({Line(1, "row1"), Line(2, ""), Line(24, "")})},
      {"IL stays inside region", Rows + E("^[1;4r^[2;1H"), E("^[L"), "",
       All({Line(2, ""), Line(3, "row2"), Line(4, "row3"), Line(5, "row5")})},
      {"IL outside region does nothing", Rows + E("^[3;10r^[1;1H"), E("^[L"), "",
       All({Line(1, "row1"), Line(3, "row3")})},
      {"DL", Rows + E("^[2;1H"), E("^[M"), "",
       All({Line(2, "row3"), Line(4, "row5"), Line(5, "")})},
      {"DL max count", Rows + E("^[2;1H"), E("^[2147483647M"), "",
       All({Line(1, "row1"), Line(2, ""), Line(5, "")})},
      {"IRM", "", E("^[4h"), "", [] { EXPECT_TRUE(ScreenState.InsertMode); }},
      {"IRM insert shifts", "abc" + E("^[1;1H"), E("^[4hX^[4lY"), "XY", Line(1, "XYbc")},
      {"cursor hide", "", E("^[?25l"), "", [] { EXPECT_FALSE(ScreenState.CursorVisible); }},
      {"cursor show", E("^[?25l"), E("^[?25h"), "", [] { EXPECT_TRUE(ScreenState.CursorVisible); }},
      {"unknown private mode", "", E("^[?7h"), E("^[?7h"), Line(1, "[?7h")},
      {"mode 4 with ? fails", "", E("^[?4h"), E("^[?4h"),
       [] { EXPECT_FALSE(ScreenState.InsertMode); }},
      {"mouse press+release then SGR", "", E("^[?1000h^[?1006h"), "", Mouse(0x110)},
      {"mouse X10 replaces tracking", E("^[?1000h^[?1006h"), E("^[?9h"), "", Mouse(0x101)},
      {"mouse reset clears its own bits", E("^[?1006h^[?9h"), E("^[?1000l"), "", Mouse(0x101)},
      {"mouse 9 reset", E("^[?1000h^[?1015h"), E("^[?9l"), "", Mouse(0x1010)},
      {"mouse 1015 replaces encoding", E("^[?1006h"), E("^[?1015h"), "", Mouse(0x1000)},
      {"mouse 1006 reset", E("^[?1006h^[?9h"), E("^[?1006l"), "", Mouse(0x0001)},
      {"mouse combined fails", E("^[?9h"), E("^[?1000;1006h"), E("^[?1000;1006h"), Mouse(0x1)},
      {"set mode empty fails", "", E("^[h"), E("^[h"), Line(1, "[h")},
      {"DSR 5 fails", "", E("^[5n"), E("^[5n"), Line(1, "[5n")},
      {"DA fails", "", E("^[c"), E("^[c"), Line(1, "[c"), true, ""},
      {"DSR empty fails", "", E("^[n"), E("^[n"), Line(1, "[n")},
      {"DSR 6 reports", E("^[3;7H"), E("^[6n"), "", Cursor(3, 7), true, E("^[3;7R")},
      {"DSR 6 reports pending wrap", E("^[24;1H") + std::string(80, 'x'), E("^[6n"), "",
       Cursor(24, 81), true, E("^[24;81R")},
      {"DSR 6 offline sends nothing", E("^[3;7H"), E("^[6n"), "", Cursor(3, 7)},
      {"DECSTBM reset homes", E("^[5;10r^[7;7H"), E("^[r"), "", All({Region(1, 24), Cursor(1, 1)})},
      {"DECSTBM sets", E("^[7;7H"), E("^[5;20r"), "", All({Region(5, 20), Cursor(1, 1)})},
      {"DECSTBM inverted keeps region", E("^[2;9r^[7;7H"), E("^[5;3r"), "",
       All({Region(2, 9), Cursor(1, 1)})},
      {"DECSTBM clamps", E("^[5;10r"), E("^[0;30r"), "", Region(1, 24)},
      {"DECSTBM one field fails", "", E("^[5r"), E("^[5r"), Region(1, 24)},
      {"save restore", E("^[5;6H^[1;2;7;31;42m^7^[m^[1;1H"), E("^8"), "",
       [] {
         // Prep saves at row 5, column 6 and then resets the attributes and homes the cursor, so
         // each value checked here can only come from the restore.
         ExpectCursor(5, 6);
         EXPECT_EQ(ScreenState.ForeColour, 1);
         EXPECT_EQ(ScreenState.BackColour, 2);
         EXPECT_EQ(ScreenState.FontStyle, StyleBold);
         EXPECT_TRUE(ScreenState.Dim && ScreenState.Reverse);
       }},
      {"restore once only", E("^[5;6H^7^[1;1H^8^[2;2H"), E("^8"), "", Cursor(2, 2)},
      {"restore without save", E("^[2;2H^[31m"), E("^8"), "",
       [] {
         // With nothing saved, ESC 8 is still recognised but changes neither the position nor the
         // red set in Prep. It doesn't fall back to home and default attributes.
         ExpectCursor(2, 2);
         EXPECT_EQ(ScreenState.ForeColour, 1);
       }},
      {"index moves down", E("^[3;5H"), E("^D"), "", Cursor(4, 5)},
      {"index scrolls at bottom", Rows + E("^[1;5r^[5;3H"), E("^D"), "",
       All({Line(1, "row2"), Line(5, ""), Cursor(5, 3)})},
      {"next line", E("^[3;5H"), E("^E"), "", Cursor(4, 1)},
      {"next line scrolls", Rows + E("^[1;5r^[5;3H"), E("^E"), "",
       All({Line(4, "row5"), Line(5, ""), Cursor(5, 1)})},
      {"reverse index moves up", E("^[3;5H"), E("^M"), "", Cursor(2, 5)},
      {"reverse index scrolls at top", Rows + E("^[1;1H"), E("^M"), "",
       All({Line(1, ""), Line(2, "row1"), Cursor(1, 1)})},
      {"charset choice shows as text", "", E("^(B"), E("^(B"), Line(1, "(B")},
      {"ESC ESC fails both", "", E("^^x"), E("^^x"), Line(1, "x")},
      {"ESC inside CSI", "", E("^[1^[2J"), E("^[1^[2J"), Line(1, "[1[2J")},
      {"control inside CSI", "ab", E("^[1\r"), E("^[1\r"), All({Line(1, "ab[1"), Cursor(1, 1)})},
      {"LF inside CSI", "", E("^[2\nz"), E("^[2\nz"), Line(2, "  z")},
      {"final outside table", "", E("^[5s"), E("^[5s"), Line(1, "[5s")},
      {"ENQ passes", "", "\x05", "\x05", Line(1, "")},
      {"250 bytes acted on", E("^[10;1H"), Full250, "", Cursor(5, 1)},
      {"251 bytes fail", E("^[10;1H"), Over251, Over251, Cursor(13, 11)},
      {"251st byte is text after", E("^[10;1H"), E("^[") + std::string(248, '0') + "1Q",
       E("^[") + std::string(248, '0') + "1Q", Cursor(13, 12)},
  };
}

// The screen, decoder and mouse state are globals, so they are reset on both sides of a test to
// keep one test's leftovers from reaching the next.
class VtDecoderTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetAllState(); }
  void TearDown() override { ResetAllState(); }
};

// Runs each row three ways: the decoder alone for its output, the full path for the resulting
// state, and the ring at each split for equality with that state.
TEST_F(VtDecoderTest, TableOfStreams) {
  for (const VtCase& c : Cases()) {
    SCOPED_TRACE(c.Name);
    // What the decoder hands on.
    ResetAllState();
    // Prep takes the full path but Input below goes to the decoder alone, so handed-on text
    // doesn't reach the screen in this pass. That is why Check isn't called until the second one.
    Feed(c.Prep);
    EXPECT_EQ(HandedOn(c.Input), c.HandedOn);

    // The whole path, byte by byte.
    ResetAllState();
    // Declared inside the loop body, so that it outlives the ClosePort call below and each online
    // row gets a fresh pair.
    std::unique_ptr<PtyPair> device;
    if (c.Online) {
      device = std::make_unique<PtyPair>();
      OpenPort(device->SlavePath, 115200, 8, 0, 1);
      // ASSERT and not EXPECT: without a port the later comparison with Sent would mean nothing.
      ASSERT_TRUE(PortOnline());
    }
    // The device is already connected here, so a reply caused by Prep would be counted with those
    // for Input. The Preps of the online rows hold no request.
    Feed(c.Prep);
    Feed(c.Input);
    // Online rows take this snapshot with the port open, but the split runs compare against it
    // after the port is closed. The comparison holds only while the snapshot leaves out the
    // connection and what was sent.
    const std::string expected = ReceivePathState();
    c.Check();
    if (device) {
      // Drain picks up what goes beyond the expected count, so a surplus reply fails just as a
      // missing one does. The DA row depends on this: it expects "" from a connected device.
      EXPECT_EQ(device->Read(c.Sent.size()) + device->Drain(20), c.Sent);
      ClosePort();
    }

    // Through the ring in one piece and split at every offset.
    for (size_t split = 0; split <= c.Input.size(); ++split) {
      ResetAllState();
      FeedRing(c.Prep);
      FeedRing(std::string_view(c.Input).substr(0, split));
      FeedRing(std::string_view(c.Input).substr(split));
      // The first mismatch ends the whole test, not just this row, because the remaining offsets
      // would mostly repeat the same failure.
      ASSERT_EQ(ReceivePathState(), expected) << "split at " << split;
    }
  }
}

TEST_F(VtDecoderTest, CursorReportHeldBackDuringPaste) {
  PtyPair device;
  OpenPort(device.SlavePath, 115200, 8, 0, 1);
  ASSERT_TRUE(PortOnline());
  // Any paste position other than 0 stands for a paste in progress here; it is set directly, with
  // no paste started.
  Paste.PastePos = 1;
  Feed(E("^[6n"));
  EXPECT_EQ(device.Drain(50), "");
  // The request is still recognised and closed while its reply is held back, so it doesn't turn
  // into text.
  EXPECT_FALSE(VtDecoder.EscapeActive);
  Paste.PastePos = 0;
  Feed(E("^[6n"));
  // The answer of six bytes also shows that the first request printed nothing: had "[6n" reached
  // the screen, the cursor would be reported at column 4.
  EXPECT_EQ(device.Read(6), E("^[1;1R"));
}

TEST_F(VtDecoderTest, SequenceTimeStampsOnlyRecognised) {
  // The test drives the clock itself, so the stamps can be compared exactly.
  DriveClock(5000);
  Feed(E("^[5n"));
  // A failed sequence leaves the stamp at its reset value, 0, although the clock stands at 5000.
  EXPECT_EQ(VtDecoder.LastSequenceTime, 0);
  AdvanceClock(7);
  Feed(E("^[2J"));
  // 5000 plus the 7 just added; the failed sequence before it has no influence.
  EXPECT_EQ(VtDecoder.LastSequenceTime, 5007);
  AdvanceClock(3);
  Feed(E("^7"));
  // The two-byte sequences are stamped as well, not just those that start with ESC[.
  EXPECT_EQ(VtDecoder.LastSequenceTime, 5010);
}

TEST_F(VtDecoderTest, DiagnosticLines) {
  DiagMode = 2;
  testing::internal::CaptureStdout();
  // Mixes plain text, recognised and failed sequences. The text bytes a, b and x must produce no
  // diagnostic line.
  Feed(E("ab^[2J^[5n^[1\rx^7"));
  // Just ESC is spelled out; other controls are written raw. The third line therefore holds the CR
  // that broke the sequence, followed by the newline that ends the line.
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "PASS: <ESC>[2J\nFAIL: <ESC>[5n\nFAIL: <ESC>[1\r\nPASS: <ESC>7\n");
  // Mode 0 must print nothing for either outcome. Reading the captured text ended the first
  // capture, so a second one is started.
  DiagMode = 0;
  testing::internal::CaptureStdout();
  Feed(E("^[2J^[5n"));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

// The parameter list through the finals that read it: "C" takes one number,
// "H" a list of at most two fields, "m" a list of any length.
TEST_F(VtDecoderTest, ParameterRules) {
  // One parameter text is tried with two finals, because the same text can be valid for one and
  // not for the other: "1;2" fails as a single number but is row 1, column 2 as a list.
  struct Row {
    const char* Text;
    bool CValid;  // ESC[<text>C is recognised ...
    // Not looked at when CValid is false; the rows put 0 there. The same goes for HRow and HCol.
    int CCol;     // ... and moves the cursor from column 1 to this column
    bool HValid;  // ESC[<text>H is recognised ...
    int HRow;     // ... and moves the cursor here
    int HCol;
  };
  for (const Row& r : std::initializer_list<Row>{
           {"", true, 2, true, 1, 1},
           {"0", true, 2, true, 1, 1},
           {"2147483647", true, 80, true, 24, 1},
           {"2147483648", false, 0, true, 1, 1},  // too large: invalid alone, 0 in a list
           {"0000000000000000000012", true, 13, true, 12, 1},
           {"1;2", false, 0, true, 1, 2},
           {";", false, 0, true, 1, 1},
           {"3;99999999999", false, 0, true, 3, 1},
           {"5;99999999999;7", false, 0, false, 0, 0},
           {"?25", false, 0, false, 0, 0},
           {"1;?", false, 0, false, 0, 0},
       }) {
    SCOPED_TRACE(r.Text);
    const std::string c = "\x1b[" + std::string(r.Text) + "C";
    // There is no full reset between rows, so the start position is set here. From column 1 an
    // empty or zero count gives column 2, and 12 gives 13.
    MoveCursor(1, 1);
    // An empty result can be read as "recognised" because the final byte ends the sequence either
    // way: a failure would hand its bytes back here.
    EXPECT_EQ(HandedOn(c).empty(), r.CValid);
    if (r.CValid) {
      EXPECT_EQ(ScreenState.CursorCol, r.CCol);
    }
    const std::string h = "\x1b[" + std::string(r.Text) + "H";
    // Starts away from home so that a result of 1;1 proves a move; from 1;1 a sequence that did
    // nothing would pass.
    MoveCursor(5, 5);
    EXPECT_EQ(HandedOn(h).empty(), r.HValid);
    if (r.HValid) {
      EXPECT_EQ(ScreenState.CursorRow, r.HRow);
      EXPECT_EQ(ScreenState.CursorCol, r.HCol);
    }
  }
  // Every field of a list is applied in order; an overflowing field is 0.
  struct SgrRow {
    std::string Text;
    int Fore;
    bool Reverse;
  };
  std::string twenty;
  // Nineteen zero fields and the final 35 make a list of twenty. Losing the last field would leave
  // colour 7 instead of 5.
  for (int i = 0; i < 19; ++i) twenty += "0;";
  for (const SgrRow& r : std::initializer_list<SgrRow>{
           {"31;32;33", 3, false},
           {"31;99999999999;7", 7, true},
           {twenty + "35", 5, false},
           {"31;?", 7, false},  // rejected whole: nothing applied
       }) {
    SCOPED_TRACE(r.Text);
    // Clears what the previous row set, since these rows don't reset the state. In
    // "31;99999999999;7" the middle field acts as a 0: it wipes the red, and the 7 then turns on
    // reverse.
    HandedOn("\x1b[0m");
    HandedOn("\x1b[" + r.Text + "m");
    EXPECT_EQ(ScreenState.ForeColour, r.Fore);
    EXPECT_EQ(ScreenState.Reverse, r.Reverse);
  }
}

// ESC followed by every byte value, and ESC[ followed by every byte value.
TEST_F(VtDecoderTest, EveryByteAfterEscAndCsi) {
  // The bytes that complete a sequence directly after ESC.
  const std::string escFinals = "78DEM";
  // Finals that accept an empty parameter list. h, l and n are recognised with a number elsewhere
  // in these tests but are absent here, because they fail without one.
  const std::string csiEmptyOk = "@ABCDHfJKLMPXmr";
  // An int counter is needed: an eight-bit one would wrap from 255 to 0 and never reach the limit.
  for (int b = 0; b < 256; ++b) {
    SCOPED_TRACE(b);
    // Built with a length, so the zero byte is kept as a real character.
    const std::string byte(1, char(b));
    ResetAllState();
    // E is applied to the prefix alone; otherwise the caret, which is one of the bytes tried,
    // would itself become ESC.
    const std::string out = HandedOn(E("^") + byte);
    if (b == '[') {
      EXPECT_EQ(out, "");
      EXPECT_TRUE(VtDecoder.EscapeActive);
    } else if (escFinals.find(char(b)) != std::string::npos) {
      EXPECT_EQ(out, "");
      EXPECT_FALSE(VtDecoder.EscapeActive);
    } else {
      // This branch includes ESC itself: the second ESC breaks the first sequence, and both come
      // back without a new one being started.
      EXPECT_EQ(out, E("^") + byte);
      EXPECT_FALSE(VtDecoder.EscapeActive);
    }

    // A '[' in the first half leaves a sequence open, which would otherwise swallow the start of
    // this one.
    ResetAllState();
    const std::string csi = HandedOn(E("^[") + byte);
    // Parameter bytes just extend the sequence; whether they make sense is decided when the final
    // byte arrives. That is why "?" is accepted here.
    if ((b >= '0' && b <= '9') || b == ';' || b == '?') {
      EXPECT_EQ(csi, "");
      EXPECT_TRUE(VtDecoder.EscapeActive);
    } else if (b != 0 && csiEmptyOk.find(char(b)) != std::string::npos) {
      EXPECT_EQ(csi, "");
      EXPECT_FALSE(VtDecoder.EscapeActive);
    } else {
      EXPECT_EQ(csi, E("^[") + byte);
      EXPECT_FALSE(VtDecoder.EscapeActive);
    }
    // After any of these the next plain byte passes again.
    HandedOn("Z");
    // For the bytes that left a sequence open, the Z closes it as a failure; for the others it was
    // ordinary text. Either way the q that follows must pass untouched.
    EXPECT_FALSE(VtDecoder.EscapeActive);
    EXPECT_EQ(HandedOn("q"), "q");
  }
}

// Seeded random streams of sequence fragments, huge counts, ESC storms and
// controls: the screen state stays inside its bounds after every byte and
// the decoder never stays stuck.
TEST_F(VtDecoderTest, RandomStreamsKeepInvariants) {
  // Some literals are split in two because a hex escape takes in all hex digits that follow:
  // "\x10ARC" would read the A as part of the number. "\x10LINE " needs no split, since L isn't a
  // hex digit.
  const char* tokens[] = {"\x1b",
                          "\x1b[",
                          "[",
                          ";",
                          "?",
                          "0",
                          "7",
                          "25",
                          "2147483647",
                          "99999999999",
                          "1000",
                          "1006",
                          "1015",
                          "9",
                          "h",
                          "l",
                          "m",
                          "H",
                          "f",
                          "r",
                          "J",
                          "K",
                          "@",
                          "P",
                          "L",
                          "M",
                          "X",
                          "A",
                          "B",
                          "C",
                          "D",
                          "n",
                          "E",
                          "8",
                          "\r",
                          "\n",
                          "\x08",
                          "\t",
                          "\x05",
                          "\x10",
                          "\x10LINE ",
                          "\x10"
                          "ARC ",
                          "\x10"
                          "FILL ",
                          ",",
                          "text",
                          "\x1b[6n",
                          "\x1b"
                          "7",
                          "\x1b"
                          "8",
                          "\x1b"
                          "D",
                          "\x1b"
                          "M"};
  // The fixed seed lets a failing offset be reached again with the same build.
  std::mt19937 rng(20240611);
  ByteString out;
  for (int stream = 0; stream < 8; ++stream) {
    ResetAllState();
    std::string s;
    while (s.size() < 200000) {
      // Of the 64 outcomes, 0 to 49 pick one of the 50 tokens, 50 to 59 add one random byte, and
      // 60 to 63 add a run of up to 299 equal bytes, long enough to overrun the 250-byte buffer.
      // Adding tokens shrinks the share of random bytes.
      const int pick = int(rng() % 64);
      if (pick < int(std::size(tokens)))
        s += tokens[pick];
      else if (pick < 60)
        s += char(rng() % 256);
      else
        s += std::string(rng() % 300, char("0;?\x1b"[rng() % 4]));
    }
    for (size_t i = 0; i < s.size(); ++i) {
      // Goes in one byte at a time without storing to the ring, so the checks below also see the
      // states in the middle of a sequence.
      ProcessRingByte(uint8_t(s[i]));
      const TScreenState& st = ScreenState;
      // Column 81 is legal: it is the pending wrap after a character in column 80, as the row that
      // reports 24;81 shows.
      ASSERT_TRUE(st.CursorCol >= 1 && st.CursorCol <= 81) << i;
      ASSERT_TRUE(st.CursorRow >= 1 && st.CursorRow <= 24) << i;
      // The top must be strictly less than the bottom, so a scroll region has at least two rows.
      ASSERT_TRUE(st.ScrollTop >= 1 && st.ScrollTop < st.ScrollBottom && st.ScrollBottom <= 24);
      ASSERT_LE(VtDecoder.EscapeBuffer.Len, 250);
      // The flag and the buffer must agree after each byte: a sequence in progress holds at least
      // its ESC, and an ended one leaves nothing behind.
      ASSERT_EQ(VtDecoder.EscapeActive, VtDecoder.EscapeBuffer.Len > 0);
      // No bits other than the four mouse mode bits may be set.
      ASSERT_EQ(MouseMode & ~0x1111u, 0u) << std::hex << MouseMode;
      // The two tracking bits exclude each other, so setting one must clear the other. The next
      // check says the same of the two encoding bits.
      ASSERT_NE(MouseMode & 0x11u, 0x11u);
      ASSERT_NE(MouseMode & 0x1100u, 0x1100u);
      ASSERT_TRUE(st.ForeColour >= 0 && st.ForeColour <= 7 && st.BackColour >= 0 &&
                  st.BackColour <= 7);
    }
    // One byte that is neither ESC nor a parameter byte always ends a sequence.
    VtDecodeByte('Z', out);
    // The stream may have stopped inside a sequence, so the Z is needed before a plain byte can be
    // expected to pass.
    EXPECT_FALSE(VtDecoder.EscapeActive);
    VtDecodeByte('q', out);
    EXPECT_EQ(out.View(), "q");
  }
}

}  // namespace
