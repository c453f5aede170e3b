// Console mode beyond what libvterm shares with it (console_vterm_test.cpp):
// what it consumes, the modes the keys and the paste read, its answers, the
// alternate page, line drawing, colours and malformed UTF-8. Each stream of
// the tables also goes through the ring split at every offset and must end
// in the same state.
#include "decoders/console_decoder.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "app/paste_engine.h"
#include "common/log_sink.h"
#include "common/mouse_mode.h"
#include "common/palette_state.h"
#include "common/paste_state.h"
#include "common/screen_font_state.h"
#include "input/key_events.h"
#include "input/keyboard.h"
#include "link/rx_ring.h"
#include "link/serial_port.h"
#include "support/fixtures.h"
#include "support/pty_pair.h"
#include "terminal/screen.h"
#include "terminal/text_layer.h"

namespace {

class ConsoleTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetAllState();
    Console = TConsoleDecoder{};
    RxRing.Console = &Console;
  }
  void TearDown() override {
    RxRing.Console = nullptr;
    ResetAllState();
  }
  void In(std::string_view bytes) {
    while (!bytes.empty()) {
      const int32_t n = RingStore(reinterpret_cast<const uint8_t*>(bytes.data()),
                                  int32_t(std::min<size_t>(bytes.size(), 65536)));
      bytes.remove_prefix(size_t(n));
      while (ProcessRingStep() > 0) {
      }
    }
  }
  TConsoleDecoder Console;
};

// The characters of row `row` as code points (U+FFFD and the rest), trailing
// spaces removed; the right halves of wide characters left out.
std::u32string Row(int row) {
  std::u32string s;
  for (int c = 1; c <= ScreenCols; ++c) {
    TGlyphPart part;
    const char32_t ch = TextLayerGlyphCharacter(TextLayerCell(c, row).Glyph, &part);
    if (part != TGlyphPart::RightHalf) s += ch;
  }
  while (!s.empty() && s.back() == U' ') s.pop_back();
  return s;
}

struct ConsoleCase {
  const char* Name;
  std::string Stream;
  std::function<void(const TConsoleDecoder&)> Check;
};

TEST_F(ConsoleTest, SequenceFamilies) {
  const ConsoleCase cases[] = {
      // Consumed without showing.
      {"APC, PM and SOS strings", "A\x1b_app\x1b\\B\x1b^pm\x1b\\C\x1bXsos\x1b\\D\x1bP1;2|x\x1b\\E",
       [](auto&) { EXPECT_EQ(Row(1), U"ABCDE"); }},
      {"OSC ended by BEL, by ST, and a title",
       "A\x1b]0;Board \xe2\x97\x8f\x07"
       "B\x1b]2;last\x1b\\C\x1b]8;;x\x1b\\D",
       [](auto& c) {
         EXPECT_EQ(Row(1), U"ABCD");
         EXPECT_EQ(c.Title(), "last");
       }},
      {"a string longer than 4 KiB ends as consumed",
       "A\x1b]0;" + std::string(5000, 'x') +
           "\x07"
           "B",
       [](auto&) {
         EXPECT_EQ(Row(1), U"A" + std::u32string(79, U'x'));
         EXPECT_EQ(Row(12), std::u32string(5000 - 4094 - 79 - 800, U'x') + U"B");
       }},
      {"a DCS string longer than 4 KiB ends as consumed", "\x1bP" + std::string(4096, 'q') + "yz",
       [](auto&) { EXPECT_EQ(Row(1), U"yz"); }},
      {"charset designations", "\x1b(B\x1b)0\x1b*B\x1b+0a\x1b(Ub",
       [](auto&) { EXPECT_EQ(Row(1), U"ab"); }},
      {"CSI with intermediates and private prefixes",
       "a\x1b[2 qb\x1b[>4;2mc\x1b[=cd\x1b[1\"pe\x1b[1$wf\x1b[22;0;0tg\x1b[?2026$ph",
       [](auto&) { EXPECT_EQ(Row(1), U"abcdefgh"); }},
      {"CAN and SUB abort a sequence",
       "a\x1b[3\x18"
       "1mb\x1b]0;t\x1a"
       "c",
       [](auto&) {
         EXPECT_EQ(Row(1), U"a1mbc");
         EXPECT_EQ(ScreenState.FontStyle, 0);
       }},
      {"controls act inside a sequence", "abcd\x1b[\r2CX",
       [](auto&) { EXPECT_EQ(Row(1), U"abXd"); }},
      {"unknown private modes consumed", "a\x1b[?12l\x1b[?1004h\x1b[?1034h\x1b[?2026hb",
       [](auto&) { EXPECT_EQ(Row(1), U"ab"); }},
      // Private mode lists split, each acted on.
      {"combined mouse modes", "\x1b[?1006;1000h", [](auto&) { EXPECT_EQ(MouseMode, 0x0110u); }},
      {"button-event tracking reports presses and releases", "\x1b[?1002;1006h",
       [](auto&) { EXPECT_EQ(MouseMode, 0x0110u); }},
      {"cursor keys, bracketed paste, cursor hidden in one list", "\x1b[?1;2004;25l\x1b[?1;2004h",
       [](auto& c) {
         EXPECT_TRUE(c.AppCursorKeys());
         EXPECT_TRUE(c.BracketedPaste());
         EXPECT_FALSE(ScreenState.CursorVisible);
       }},
      {"keypad modes", "\x1b=", [](auto& c) { EXPECT_TRUE(c.AppKeypad()); }},
      {"keypad back to numeric", "\x1b=\x1b>", [](auto& c) { EXPECT_FALSE(c.AppKeypad()); }},
      {"soft reset", "\x1b[?1h\x1b=\x1b[?6h\x1b[?7l\x1b[4h\x1b[5;9r\x1b[31m\x1b[!p",
       [](auto& c) {
         EXPECT_FALSE(c.AppCursorKeys() || c.AppKeypad() || c.OriginMode());
         EXPECT_TRUE(c.AutoWrap());
         EXPECT_FALSE(ScreenState.InsertMode);
         EXPECT_EQ(ScreenState.ScrollTop, 1);
         EXPECT_EQ(ScreenState.ScrollBottom, 24);
         EXPECT_EQ(ScreenState.ForeColour, 7);
       }},
      {"full reset",
       "text\x1b[?2004h\x1b[?1049h\x1b[?1000h\x1b"
       "c",
       [](auto& c) {
         EXPECT_EQ(Row(1), U"");
         EXPECT_FALSE(c.BracketedPaste() || c.AlternateScreen());
         EXPECT_EQ(MouseMode, 0u);
       }},
      // Acted on where libvterm differs or has nothing.
      {"SCO save and restore", "\x1b[5;5H\x1b[s\x1b[9;9H\x1b[uZ",
       [](auto&) { EXPECT_EQ(Row(5), U"    Z"); }},
      {"alternate screen 47 keeps its page", "main\x1b[?47hone\x1b[?47l\x1b[1;1H\x1b[?47h\x1b[1;1H",
       [](auto& c) {
         EXPECT_TRUE(c.AlternateScreen());
         EXPECT_EQ(Row(1), U"    one");
       }},
      {"1049 round trip restores page and cursor",
       "hello\x1b[2;7H\x1b[?1049h\x1b[2JALT\x1b[20;20H\x1b[?1049lX",
       [](auto& c) {
         EXPECT_FALSE(c.AlternateScreen());
         EXPECT_EQ(Row(1), U"hello");
         EXPECT_EQ(Row(2), U"      X");
       }},
      {"line drawing gives the code page's glyphs", "\x1b(0lqkxmj\x1b(B",
       [](auto&) {
         const uint8_t want[] = {0xDA, 0xC4, 0xBF, 0xB3, 0xC0, 0xD9};
         for (int c = 1; c <= 6; ++c) EXPECT_EQ(TextLayerCell(c, 1).Glyph, want[c - 1]) << c;
       }},
      {"SO and SI switch between G0 and G1", "\x1b)0a\x0eq\x0fq",
       [](auto&) { EXPECT_EQ(Row(1), U"a\u2500q"); }},
      {"256 colours to the nearest palette colour", "\x1b[38;5;196;48;5;21mA\x1b[38;5;46mB",
       [](auto&) {
         EXPECT_EQ(TextLayerCell(1, 1).Text & 0xFFFFFF, VtPalette[8 + 1]);    // red
         EXPECT_EQ(TextLayerCell(1, 1).Background & 0xFFFFFF, VtPalette[4]);  // blue
         EXPECT_EQ(TextLayerCell(2, 1).Text & 0xFFFFFF, VtPalette[8 + 2]);    // green
       }},
      {"true colour, with semicolons and colons",
       "\x1b[38;2;250;250;10mA\x1b[38:2::0:200:200mB\x1b[48;2;130;0;130mC",
       [](auto&) {
         EXPECT_EQ(TextLayerCell(1, 1).Text & 0xFFFFFF, VtPalette[8 + 3]);    // yellow
         EXPECT_EQ(TextLayerCell(2, 1).Text & 0xFFFFFF, VtPalette[8 + 6]);    // cyan
         EXPECT_EQ(TextLayerCell(3, 1).Background & 0xFFFFFF, VtPalette[5]);  // magenta
       }},
      {"SGR 22 ends bold and faint", "\x1b[1;2m\x1b[22m",
       [](auto&) {
         EXPECT_EQ(ScreenState.FontStyle, 0);
         EXPECT_FALSE(ScreenState.Dim);
       }},
      {"wide characters take two cells", "\xe6\x97\xa5\xe6\x9c\xacx",
       [](auto&) {
         EXPECT_EQ(Row(1), U"\u65e5\u672cx");
         EXPECT_EQ(ScreenState.CursorCol, 6);
       }},
      {"combining marks are dropped", "e\xcc\x81x", [](auto&) { EXPECT_EQ(Row(1), U"ex"); }},
  };
  for (const ConsoleCase& c : cases) {
    SCOPED_TRACE(c.Name);
    SetUp();
    In(c.Stream);
    c.Check(Console);
    const std::string whole = ReceivePathState();
    // Every offset of the short streams, a spread of them in the long ones.
    const size_t step = c.Stream.size() > 300 ? 97 : 1;
    for (size_t split = 1; split < c.Stream.size(); split += step) {
      SetUp();
      In(std::string_view(c.Stream).substr(0, split));
      In(std::string_view(c.Stream).substr(split));
      ASSERT_EQ(ReceivePathState(), whole) << "split at " << split;
    }
  }
}

TEST_F(ConsoleTest, MalformedUtf8ShowsReplacementsAndKeepsWhatFollows) {
  const char32_t R = 0xFFFD;
  struct Case {
    const char* Name;
    std::string Bytes;
    std::u32string Shown;
  };
  const Case cases[] = {
      {"truncated two-byte form",
       "a\xc3"
       "b",
       {U'a', R, U'b'}},
      {"truncated three-byte form before ESC", "a\xe2\x94\x1b[1mb", {U'a', R, U'b'}},
      {"truncated four-byte form at a line end", "\xf0\x9f\x98\r\nx", {R}},
      {"lone continuation bytes", "\x80\xbfz", {R, R, U'z'}},
      {"overlong two-byte form",
       "\xc0\xaf"
       "a\xc1\x81",
       {R, R, U'a', R, R}},
      {"overlong three-byte form",
       "\xe0\x80\xaf"
       "b",
       {R, R, R, U'b'}},
      {"overlong four-byte form",
       "\xf0\x8f\xbf\xbf"
       "c",
       {R, R, R, R, U'c'}},
      {"surrogates",
       "\xed\xa0\x80\xed\xbf\xbf"
       "d",
       {R, R, R, R, R, R, U'd'}},
      {"beyond U+10FFFF",
       "\xf4\x90\x80\x80"
       "e",
       {R, R, R, R, U'e'}},
      {"five-byte form",
       "\xf8\x88\x80\x80\x80"
       "f",
       {R, R, R, R, R, U'f'}},
      {"six-byte form",
       "\xfc\x84\x80\x80\x80\x80"
       "g",
       {R, R, R, R, R, R, U'g'}},
      {"FE and FF",
       "\xfe\xff"
       "h",
       {R, R, U'h'}},
      {"the largest and smallest of each form",
       "\xc2\x80\xdf\xbf\xe0\xa0\x80\xef\xbf\xbd\xf0\x90\x80\x80\xf4\x8f\xbf\xbf",
       {0x80, 0x7FF, 0x800, R, 0x10000, 0x10FFFF}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    for (size_t split = 0; split <= c.Bytes.size(); ++split) {
      SetUp();
      In(std::string_view(c.Bytes).substr(0, split));
      In(std::string_view(c.Bytes).substr(split));
      std::u32string shown = Row(1);
      // U+0080 and U+10FFFF have no width of their own here: one cell each.
      EXPECT_EQ(shown, c.Shown) << "split at " << split;
    }
  }
}

// Random streams rich in the bytes that start and end sequences and UTF-8
// forms: every one is taken whole and leaves a screen that still works.
TEST_F(ConsoleTest, RandomStreamsLeaveAWorkingScreen) {
  std::mt19937 rng(4242);
  const std::string alphabet =
      "\x1b[]P_^X;:?>=<!$\" #()0123456789AHJKLMPXcdfghlmnrst\x07\x0e\x0f"
      "\x18\x1a\r\n\t\x80\xbf\xc3\xe2\xf0\xf8\xfe\xff a";
  for (int run = 0; run < 20; ++run) {
    SetUp();
    std::string stream(1 << 16, ' ');
    for (char& c : stream) c = alphabet[rng() % alphabet.size()];
    In(stream);
    EXPECT_EQ(RxRing.ReadIndex, RxRing.WriteIndex);
    // CAN ends whatever was open, a full reset clears: the screen shows text.
    In("\x18\x1b\\\x1b"
       "c\x1b[0mworks");
    ASSERT_EQ(Row(1), U"works") << "run " << run;
    EXPECT_EQ(ScreenState.CursorCol, 6);
  }
}

// A wide character is drawn once across its two cells: each shows its own
// half. Only where some font has a glyph that wide (a CJK font).
TEST_F(ConsoleTest, WideCharactersShowOneHalfInEachCell) {
  const QString ch = QString::fromUtf8("\xe6\x97\xa5");  // U+65E5
  if (QFontMetrics(ScreenFont).horizontalAdvance(ch) < CellWidth * 3 / 2)
    GTEST_SKIP() << "no font here draws U+65E5 two cells wide";
  In(ch.toStdString());
  TextLayerRender();
  const QImage& image = TextLayerImage();
  const int w = image.width() / ScreenCols, h = image.height() / ScreenRows;
  const QImage left = image.copy(0, 0, w, h), right = image.copy(w, 0, w, h);
  const QImage blank = image.copy(5 * w, 0, w, h);
  EXPECT_NE(left, blank);
  EXPECT_NE(right, blank);
  EXPECT_NE(left, right);
}

TEST_F(ConsoleTest, AnswersGoThroughTheReplyPathAndWaitDuringAPaste) {
  PtyPair device;
  OpenPort(device.SlavePath, 115200, 8, 0, 1);
  ASSERT_TRUE(PortOnline());
  device.Drain(10);
  In("\x1b[c");
  EXPECT_EQ(device.Read(9), "\x1b[?62;22c");
  In("\x1b[0c\x1b[>c");
  EXPECT_EQ(device.Read(9 + 10), "\x1b[?62;22c\x1b[>1;10;0c");
  In("\x1b[5n\x1b[3;7H\x1b[6n");
  EXPECT_EQ(device.Read(4 + 6), "\x1b[0n\x1b[3;7R");
  In("\x1b[5;10r\x1b[?6h\x1b[2;4H\x1b[6n");
  EXPECT_EQ(device.Read(6), "\x1b[2;4R");
  // Eighty requests in one read (more answers than one reply holds): every
  // answer goes, none is lost.
  std::string many;
  for (int i = 0; i < 80; ++i) many += "\x1b[5n";
  In(many);
  std::string want;
  for (int i = 0; i < 80; ++i) want += "\x1b[0n";
  EXPECT_EQ(device.Read(want.size()), want);
  Paste.PastePos = 1;
  In("\x1b[c\x1b[5n");
  EXPECT_EQ(device.Drain(50), "");
  Paste.PastePos = 0;
}

TEST_F(ConsoleTest, CursorKeysInBothModes) {
  PtyPair device;
  OpenPort(device.SlavePath, 115200, 8, 0, 1);
  ASSERT_TRUE(PortOnline());
  device.Drain(10);
  struct Key {
    int Code;
    const char* Normal;
    const char* Application;
  };
  const Key keys[] = {
      {VK::Up, "\x1b[A", "\x1bOA"},       {VK::Down, "\x1b[B", "\x1bOB"},
      {VK::Right, "\x1b[C", "\x1bOC"},    {VK::Left, "\x1b[D", "\x1bOD"},
      {VK::Home, "\x1b[1~", "\x1bOH"},    {VK::End, "\x1b[4~", "\x1bOF"},
      {VK::PageUp, "\x1b[5~", "\x1b[5~"},
  };
  for (int mode = 0; mode < 3; ++mode) {
    // Normal, then application (?1h), then normal again (?1l).
    if (mode == 1) In("\x1b[?1h");
    if (mode == 2) In("\x1b[?1l");
    for (const Key& k : keys) {
      int code = k.Code;
      FormKeyDown(code, 0);
      EXPECT_EQ(code, 0);
      const std::string want = mode == 1 ? k.Application : k.Normal;
      EXPECT_EQ(device.Read(want.size()), want) << "key " << k.Code << " mode " << mode;
    }
  }
  // The keypad digits: digits while numeric, ESC O p .. y in application mode.
  In("\x1b=");
  int code = VK::Numpad0 + 7;
  FormKeyDown(code, 0);
  EXPECT_EQ(device.Read(3), "\x1bOw");
  In("\x1b>");
  code = VK::Numpad0 + 7;
  FormKeyDown(code, 0);
  EXPECT_EQ(code, VK::Numpad0 + 7);  // left to the character event
  EXPECT_EQ(device.Drain(30), "");
  // The keypad's other keys: ESC O and a letter in application mode, their
  // characters while numeric (Enter the Enter setting); with Shift, or from
  // the main keys, always the characters.
  const struct {
    Qt::Key Key;
    const char* Text;
    const char* Application;
  } pad[] = {
      {Qt::Key_Enter, "\r", "\x1bOM"}, {Qt::Key_Asterisk, "*", "\x1bOj"},
      {Qt::Key_Plus, "+", "\x1bOk"},   {Qt::Key_Comma, ",", "\x1bOl"},
      {Qt::Key_Minus, "-", "\x1bOm"},  {Qt::Key_Period, ".", "\x1bOn"},
      {Qt::Key_Slash, "/", "\x1bOo"},
  };
  for (const bool application : {true, false}) {
    In(application ? "\x1b=" : "\x1b>");
    for (const auto& k : pad) {
      QKeyEvent press(QEvent::KeyPress, k.Key, Qt::KeypadModifier, k.Text);
      EXPECT_TRUE(KeyPressFromEvent(press, "\r\n"));
      const std::string want = application              ? k.Application
                               : k.Key == Qt::Key_Enter ? "\r\n"
                                                        : k.Text;
      EXPECT_EQ(device.Read(want.size()), want) << k.Text << " application " << application;
    }
  }
  In("\x1b=");
  QKeyEvent shifted(QEvent::KeyPress, Qt::Key_Plus, Qt::KeypadModifier | Qt::ShiftModifier, "+");
  QKeyEvent mainPlus(QEvent::KeyPress, Qt::Key_Plus, Qt::NoModifier, "+");
  KeyPressFromEvent(shifted);
  KeyPressFromEvent(mainPlus);
  EXPECT_EQ(device.Read(2), "++");
  EXPECT_EQ(device.Drain(30), "");
  // Without console mode the design's keys, whatever was asked.
  In("\x1b[?1h");
  RxRing.Console = nullptr;
  code = VK::Up;
  FormKeyDown(code, 0);
  EXPECT_EQ(device.Read(3), "\x1b[A");
}

TEST_F(ConsoleTest, BracketedPasteWrapsThePasteWhileAsked) {
  In("\x1b[?2004h");
  PreparePasteFromText("ls\rpwd\r");
  WaitPastePrepared();
  EXPECT_EQ(Paste.PasteText, "\x1b[200~ls\rpwd\r\x1b[201~");
  CancelPaste();
  In("\x1b[?2004l");
  PreparePasteFromText("ls\r");
  WaitPastePrepared();
  EXPECT_EQ(Paste.PasteText, "ls\r");
  CancelPaste();
}

TEST_F(ConsoleTest, TheLogWritesUtf8AndCopyGlyphsStayCharacters) {
  char path[] = "/tmp/console_log_XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  Log.LogFile = fdopen(fd, "w");
  Log.Logging = true;
  In("Gr\xc3\xbc\xc3\x9f"
     "e \xe2\x94\x8c\xe2\x94\x80 \xe2\x97\x8f\r\n");
  LogClose();
  Log.Logging = false;
  FILE* f = std::fopen(path, "rb");
  char buf[64] = {};
  const size_t n = std::fread(buf, 1, sizeof buf, f);
  std::fclose(f);
  std::remove(path);
  EXPECT_EQ(std::string(buf, n),
            "Gr\xc3\xbc\xc3\x9f"
            "e \xe2\x94\x8c\xe2\x94\x80 \xe2\x97\x8f\r\n");
  // ü, ß and the line glyphs are the code page's: copy mode and the history
  // get them as they get the design's glyphs.
  uint8_t glyphs[ScreenCols];
  In("\x1b[HGr\xc3\xbc\xc3\x9f"
     "e");
  ScreenRowGlyphs(1, glyphs);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(glyphs), 5),
            "Gr\x81\xe1"
            "e");
}

}  // namespace
