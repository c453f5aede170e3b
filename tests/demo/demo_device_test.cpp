// The demo device's board logic, and its output fed through the terminal's
// own receive path: every sequence and graphics command it sends must be one
// the terminal takes.
#include "demo/demo_device.h"

#include <gtest/gtest.h>

#include "graphics/graphics_layer.h"
#include "support/fixtures.h"
#include "terminal/screen.h"

namespace {

std::string Type(TDemoDevice& d, std::string_view bytes, int64_t now = 0) {
  DemoReceive(d, bytes, now);
  return DemoTakeOutput(d);
}

TEST(DemoDevice, PromptEchoesAndEdits) {
  struct Case {
    const char* typed;
    const char* echoed;
  };
  const Case cases[] = {
      {"abc", "abc"},
      {"ab\bc", "ab\b \bc"},                                 // backspace rubs out
      {"a\x7f\x7f\x7f", "a\b \b"},                           // DEL too; nothing left to rub out
      {"x\r", "x\r\n?Unknown command x - type HELP\r\n> "},  // CR answered with CR LF
      {"\r\n", "\r\n> "},                                    // the LF of a CR LF is ignored
      {"ab\x03", "ab^C\r\n> "},                              // Ctrl+C abandons the line
      {"a\x1b[A\x1b[15~b\x1bOc", "abc"},                     // keys' sequences are swallowed
      {"\t\x01\x80\xff", ""},  // other controls and 8-bit bytes ignored
  };
  for (const Case& c : cases) {
    TDemoDevice d;
    EXPECT_EQ(Type(d, c.typed), c.echoed) << c.typed;
  }
  TDemoDevice d;
  const std::string full(DemoLineCapacity, 'x');
  EXPECT_EQ(Type(d, full), full);
  EXPECT_EQ(Type(d, "yz"), "\a\a");  // a full line rings instead of growing
}

TEST(DemoDevice, ProgramLinesAreStoredAndListed) {
  TDemoDevice d;
  // Typed or pasted: the line mode of a paste sends CR-ended lines.
  EXPECT_EQ(Type(d, "20 GOTO 10\r10 PRINT \"HI\"\r30 END\r"),
            "20 GOTO 10\r\n10 PRINT \"HI\"\r\n30 END\r\n");  // echo only, no prompt
  Type(d, "30\r");                                           // a number alone deletes
  Type(d, "20   GOTO 5  \r");                                // a number again replaces
  EXPECT_EQ(Type(d, "list\r"), "list\r\n10 PRINT \"HI\"\r\n20 GOTO 5\r\n> ");
  EXPECT_EQ(Type(d, "65530 X\r"), "65530 X\r\n?Line number out of range\r\n> ");
  EXPECT_EQ(Type(d, "1234567 X\r"), "1234567 X\r\n?Line number out of range\r\n> ");
  Type(d, "NEW\r");
  EXPECT_EQ(Type(d, "LIST\r"), "LIST\r\n> ");
  for (size_t i = 1; i <= DemoProgramCapacity; ++i) Type(d, std::to_string(i) + " X\r");
  EXPECT_EQ(Type(d, "5000 X\r"), "5000 X\r\n?Out of memory\r\n> ");
  EXPECT_EQ(Type(d, "5 Y\r"), "5 Y\r\n");  // replacing a stored line still works
}

TEST(DemoDevice, AnswersAreAskedForAndPrinted) {
  TDemoDevice d;
  EXPECT_EQ(Type(d, "cursor\r", 1000), "cursor\r\nAsking where the cursor is: \x1b[6n");
  EXPECT_EQ(Type(d, "\x1b[3;29R", 1100), "Cursor at row 3, column 29 (answer ESC[3;29R)\r\n> ");
  EXPECT_EQ(Type(d, "SIZE\r", 2000), "SIZE\r\n\x10?\r");
  EXPECT_EQ(Type(d, "560, 336\r", 2100),
            "Graphics layer 560 x 336 pixels: cells of 7 x 14 (answer 560, 336<0D>)\r\n> ");
  EXPECT_EQ(Type(d, "bell\r"), "bell\r\n\aBell (BEL, 0x07).\r\n> ");
  // A number too long for any integer is still an answer, not a crash.
  Type(d, "DRAW\r");
  const std::string huge = Type(d, "99999999999999999999, 5\r");
  EXPECT_EQ(huge.substr(huge.size() - 2), "> ");
  EXPECT_EQ(d.Mode, TDemoMode::Prompt);

  // No answer (offline, or pasting): the board gives up and prompts again.
  Type(d, "CURSOR\r", 5000);
  DemoTick(d, 5000 + DemoAnswerTimeoutMs - 1);
  EXPECT_EQ(DemoTakeOutput(d), "");
  DemoTick(d, 5000 + DemoAnswerTimeoutMs);
  EXPECT_EQ(DemoTakeOutput(d),
            "\r\nNo answer: the terminal answers only while connected and not pasting.\r\n> ");
  EXPECT_EQ(d.Mode, TDemoMode::Prompt);
  // Something else than an answer is reported as such.
  Type(d, "CURSOR\r");
  EXPECT_EQ(Type(d, "\x1b[12H"), "Unexpected answer ESC[12H\r\n> ");
}

TEST(DemoDevice, MouseReportsOfEveryEncodingAreDecoded) {
  TDemoDevice d;
  const std::string start = Type(d, "MOUSE\r");
  EXPECT_NE(start.find("\x1b[?9hMouse 1/6: presses only, single bytes"), std::string::npos);
  const std::pair<const char*, const char*> cases[] = {
      {"\x1b[M !!", "  press   col  1 row  1                 ESC[M 32 33 33\r\n"},
      {"\x1b[M0!!", "  press   col  1 row  1 Ctrl            ESC[M 48 33 33\r\n"},
      {"\x1b[M#!!", "  release col  1 row  1                 ESC[M 35 33 33\r\n"},
      {"\x1b[<4;80;24M", "  press   col 80 row 24 Shift           ESC[<4;80;24M\r\n"},
      {"\x1b[<4;80;24m", "  release col 80 row 24 Shift           ESC[<4;80;24m\r\n"},
      {"\x1b[32;5;3M", "  press   col  5 row  3                 ESC[32;5;3M\r\n"},
      {"\x1b[35;5;3M", "  release col  5 row  3                 ESC[35;5;3M\r\n"},
      {"\x1b[56;5;3M", "  press   col  5 row  3 Alt Ctrl        ESC[56;5;3M\r\n"},
      {"\x1b[B", "  cursor key down (wheel down)  ESC[B\r\n"},
      {"\x1b[15~", "  other sequence ESC[15~\r\n"},
      {"\x1bO", "  key ESCO\r\n"},
      {"x", ""},  // other keys do nothing here
  };
  for (const auto& [report, shown] : cases) EXPECT_EQ(Type(d, report), shown) << report;
  // Split anywhere, a report reads the same.
  EXPECT_EQ(Type(d, "\x1b[<0;1"), "");
  EXPECT_EQ(Type(d, "2;7M"), "  press   col 12 row  7                 ESC[<0;12;7M\r\n");
  const std::string off = "\x1b[?9l\x1b[?1000l\x1b[?1006l\x1b[?1015l";
  const char* const sets[6] = {
      "\x1b[?1000h",         "\x1b[?9h\x1b[?1006h",    "\x1b[?1000h\x1b[?1006h",
      "\x1b[?9h\x1b[?1015h", "\x1b[?1000h\x1b[?1015h", "\x1b[?9h"};
  for (int i = 0; i < 6; ++i) {  // SPACE steps through the six modes and round again
    const std::string next = Type(d, " ");
    EXPECT_EQ(next.rfind(off + sets[i] + "Mouse " + std::to_string((i + 1) % 6 + 1) + "/6: ", 0),
              0u)
        << next;
  }
  EXPECT_EQ(Type(d, "\r"), off + "Mouse reports off.\r\n> ");
  EXPECT_EQ(d.Mode, TDemoMode::Prompt);
}

TEST(DemoDevice, TestCardIsTakenByTheTerminal) {
  ResetAllState();
  TDemoDevice d;
  Type(d, "COLOURS");
  Feed(Type(d, "\r"));
  EXPECT_EQ(ScreenLine(1),
            " Vantrel64 test card: 8 colours, their dim half, attributes, box drawing");
  EXPECT_EQ(ScreenLine(3), " normal    30-37 black red green yellow blue magenta cyan white");
  EXPECT_EQ(ScreenLine(8), " ground    40-47 black red green yellow blue magenta cyan white");
  EXPECT_EQ(ScreenLine(10), " attributes: plain bold dim underline reverse bold+underline yellow");
  // Box-drawing bytes are held as "?" in the screen's text.
  EXPECT_EQ(ScreenLine(14), "   ? one ? two ?   ? one ? two ?   shades");
  EXPECT_EQ(ScreenLine(17), "   ?????????????   ?????????????");
  EXPECT_EQ(ScreenLine(18), ">");
  for (int row = 1; row <= 24; ++row)  // no sequence fell through as text
    EXPECT_EQ(ScreenLine(row).find('['), std::string::npos) << row << ": " << ScreenLine(row);
  EXPECT_EQ(ScreenState.CursorRow, 18);
  EXPECT_EQ(ScreenState.CursorCol, 3);
}

TEST(DemoDevice, DrawingIsTakenByTheTerminal) {
  ResetAllState();
  TDemoDevice d;
  EXPECT_EQ(Type(d, "DRAW\r"), "DRAW\r\n\x10?\r");
  const std::string drawing = Type(d, "800, 456\r");
  Feed(drawing);
  // Every command executed: none came back to the screen as text.
  EXPECT_EQ(ScreenLine(1),
            "Drawn on a 800 x 456 layer. Menu \"clear/reset\" > \"graphics layer\" clears it.");
  for (int row = 2; row <= 24; ++row) EXPECT_EQ(ScreenLine(row), (row == 2 ? ">" : "")) << row;
  EXPECT_TRUE(GraphicsLayer.Visible);
  EXPECT_EQ(LayerPixel(400, 0), 0xFFFFFFu);    // the white frame
  EXPECT_EQ(LayerPixel(400, 228), 0x00FFFFu);  // inside the filled yellow triangle
  EXPECT_EQ(LayerPixel(400, 10), 0u);          // the fill stayed inside it
  EXPECT_EQ(drawing.find("\x10L 4,451,"), drawing.find("\x10L"));  // the fan starts bottom left
}

}  // namespace
