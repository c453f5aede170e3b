// The palette file (its path, its reading rules and failures), the font
// colour choice, and cells drawn after a palette change showing the new
// colours.
#include "graphics/palette.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <fstream>
#include <string>

#include "common/integer_text.h"
#include "graphics/screen_font.h"
#include "support/fixtures.h"
#include "terminal/cell_drawing.h"
#include "terminal/screen.h"
#include "terminal/text_layer.h"

namespace {

const std::string FailureText = "\r      Error reading .PAL file, using default VT palette      \r";

class PaletteFile : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAllState();
    ASSERT_TRUE(Dir.isValid());
  }
  void TearDown() override { ResetAllState(); }
  std::string Path(const std::string& name) const { return Dir.path().toStdString() + "/" + name; }
  std::string Write(const std::string& name, const std::string& content) const {
    const std::string path = Path(name);
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }
  // Sixteen lines: entry i is 0x100 * i + 1, except where the caller puts its own lines.
  static std::string Lines(int from = 0, int to = 15) {
    std::string s;
    for (int i = from; i <= to; ++i) s += std::to_string(0x100 * i + 1) + "\n";
    return s;
  }
  static void ExpectDefaults() {
    for (int i = 0; i < 16; ++i) EXPECT_EQ(VtPalette[i], DefaultPalette[i]) << "entry " << i;
  }
  QTemporaryDir Dir;
  MessageCapture Messages;
};

TEST(PalettePath, ExtensionReplacedOrAppended) {
  const std::pair<const char*, const char*> cases[] = {
      {"/usr/local/bin/Vantrel64", "/usr/local/bin/Vantrel64.pal"},
      {"/opt/v/Vantrel64.bin", "/opt/v/Vantrel64.pal"},
      {"/opt/v.d/Vantrel64", "/opt/v.d/Vantrel64.pal"},  // a dot in a folder name is no extension
      {"/opt/v/.Vantrel64", "/opt/v/.Vantrel64.pal"},    // nor a leading dot of the name
      {"/opt/v/x.tar.gz", "/opt/v/x.tar.pal"},
      {"/home/u/.config/Vantrel64.cfg", "/home/u/.config/Vantrel64.pal"},
      {"Vantrel64", "Vantrel64.pal"},
  };
  for (auto [file, want] : cases) EXPECT_EQ(PaletteFilePath(file), want) << file;
  // The running program: the test binary itself, resolved.
  const std::string self = ProgramFilePath();
  ASSERT_FALSE(self.empty());
  EXPECT_EQ(self.substr(self.rfind('/')), "/test_graphics");
  EXPECT_EQ(self[0], '/');
}

TEST_F(PaletteFile, NextToTheProgramFirstThenBesideTheSettings) {
  const std::string program = Path("bin/Vantrel64"), settings = Path("cfg/Vantrel64.cfg");
  mkdir(Path("bin").c_str(), 0700);
  mkdir(Path("cfg").c_str(), 0700);
  EXPECT_EQ(FindPaletteFile(program, settings), "");
  Write("cfg/Vantrel64.pal", Lines());
  EXPECT_EQ(FindPaletteFile(program, settings), Path("cfg/Vantrel64.pal"));
  mkdir(Path("bin/Vantrel64.pal").c_str(), 0700);  // a directory does not count
  EXPECT_EQ(FindPaletteFile(program, settings), Path("cfg/Vantrel64.pal"));
  rmdir(Path("bin/Vantrel64.pal").c_str());
  Write("bin/Vantrel64.pal", Lines());
  EXPECT_EQ(FindPaletteFile(program, settings), Path("bin/Vantrel64.pal"));
  EXPECT_EQ(FindPaletteFile("", settings), Path("cfg/Vantrel64.pal"));
  // A symbolic link counts as the file it points to.
  unlink(Path("cfg/Vantrel64.pal").c_str());
  ASSERT_EQ(symlink(Path("bin/Vantrel64.pal").c_str(), Path("cfg/Vantrel64.pal").c_str()), 0);
  EXPECT_EQ(FindPaletteFile("", settings), Path("cfg/Vantrel64.pal"));
}

TEST_F(PaletteFile, ReadingRules) {
  const std::string red9 = Lines(0, 8), rest = Lines(10, 15);
  const struct {
    const char* what;
    std::string content;
    Colour entry9;  // what entry 9 holds afterwards (0 for a failure)
  } cases[] = {
      {"hex with a comment", red9 + "0x0000FF red\n" + rest, 0x0000FF},
      {"decimal", red9 + "255\n" + rest, 255},
      {"dollar hex, lower case", red9 + "$00ff00\n" + rest, 0x00FF00},
      {"backspace cut",
       red9 +
           "12\x08"
           "34\n" +
           rest,
       12},
      {"space cut before backspace cut",
       red9 +
           "7\x08"
           "9 x\n" +
           rest,
       7},
      {"one empty line skipped", red9 + "\n255\n" + rest, 255},
      {"CR and CR LF line ends", red9 + "255\r" + Lines(10, 12) + "1\r\n2\r\n3\r\n", 255},
      {"above 0xFFFFFF kept as it is", red9 + "0x1FFFFFF\n" + rest, 0x1FFFFFF},
      {"negative kept as its bits", red9 + "-1\n" + rest, 0xFFFFFFFF},
      {"lines after the sixteenth not read", Lines() + "garbage\n", 0x901},
      {"no line end after the last", red9 + "255\n" + Lines(10, 14) + "5", 255},
      {"leading space", red9 + " 255\n" + rest, 0},
      {"two empty lines", red9 + "\n\n255\n" + rest, 0},
      {"15 lines", Lines(0, 14), 0},
      {"trailing TAB", red9 + "255\t\n" + rest, 0},
      {"not a number", red9 + "red\n" + rest, 0},
      {"empty file", "", 0},
      {"binary garbage", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe", 20) + Lines(), 0},
      {"past 0xFFFFFFFF", red9 + "0x100000000\n" + rest, 0},
      // A palette file is short: a comment running past a megabyte is not read to its end.
      {"sixteenth value beyond 1 MiB",
       Lines(0, 14) + "1 " + std::string(1 << 20, 'x') + "\n" + "15\n", 0},
  };
  for (const auto& c : cases) {
    ResetAllState();
    Messages.Texts.clear();
    const std::string path = Write("p.pal", c.content);
    const bool fails = c.entry9 == 0;
    EXPECT_EQ(ReadPaletteFile(path), fails ? TPaletteFileResult::Failed : TPaletteFileResult::Read)
        << c.what;
    if (fails) {
      ExpectDefaults();
      EXPECT_EQ(Messages.Texts, std::vector<std::string>{FailureText}) << c.what;
    } else {
      EXPECT_EQ(VtPalette[9], c.entry9) << c.what;
      EXPECT_EQ(VtPalette[0], 1u) << c.what;
      EXPECT_EQ(VtPalette[8], 0x801u) << c.what;
      EXPECT_TRUE(Messages.Texts.empty()) << c.what;
    }
  }
  ResetAllState();
  EXPECT_EQ(ReadPaletteFile(Write("crlf.pal", Lines(0, 12) + "1\r\n2\r\n3\r\n")),
            TPaletteFileResult::Read);
  EXPECT_EQ(VtPalette[15], 3u);
}

TEST_F(PaletteFile, NothingThereChangesNothing) {
  VtPalette[3] = 0x123456;
  mkdir(Path("dir.pal").c_str(), 0700);
  ASSERT_EQ(mkfifo(Path("fifo.pal").c_str(), 0600), 0);  // opening it would wait for a writer
  for (const std::string& path :
       {Path("missing.pal"), Path("dir.pal"), Path("fifo.pal"), std::string()})
    EXPECT_EQ(ReadPaletteFile(path), TPaletteFileResult::Absent) << path;
  EXPECT_EQ(VtPalette[3], 0x123456u);
  EXPECT_TRUE(Messages.Texts.empty());
}

TEST_F(PaletteFile, ReadErrorFails) {
  // A regular file whose first read fails (EIO: address 0 is not mapped).
  const std::string path = Path("mem.pal");
  ASSERT_EQ(symlink("/proc/self/mem", path.c_str()), 0);
  EXPECT_EQ(ReadPaletteFile(path), TPaletteFileResult::Failed);
  ExpectDefaults();
  EXPECT_EQ(Messages.Texts, std::vector<std::string>{FailureText});
}

TEST_F(PaletteFile, UnderSwapBlackWhiteEntriesZeroAndFifteenComeInInverted) {
  SwapBlackWhite = true;  // as the settings file leaves it
  InvertBlackWhite();
  EXPECT_EQ(ReadPaletteFile(Write("p.pal", "0x000000\n" + Lines(1, 14) + "0xFFFFFF\n")),
            TPaletteFileResult::Read);
  EXPECT_EQ(VtPalette[0], 0xFFFFFFu);
  EXPECT_EQ(VtPalette[15], 0x000000u);
  EXPECT_EQ(VtPalette[1], 0x101u);
  // A failure installs the defaults as swap B/W shows them: white background, black text.
  EXPECT_EQ(ReadPaletteFile(Write("bad.pal", "x\n")), TPaletteFileResult::Failed);
  EXPECT_EQ(VtPalette[0], 0xFFFFFFu);
  EXPECT_EQ(VtPalette[15], 0x000000u);
  EXPECT_EQ(VtPalette[9], DefaultPalette[9]);
}

// The font colour entries on the records: swap B/W is left before anything
// else happens, entered last, and chosen twice is chosen once.
TEST(FontColour, SwapBlackWhiteAndBack) {
  ResetAllState();
  const struct {
    int choice;
    Colour entry0, entry15;
    bool swapped;
    int fore;
  } steps[] = {
      {8, 0xFFFFFF, 0x000000, true, 7},  {2, 0x000000, 0xFFFFFF, false, 2},
      {8, 0xFFFFFF, 0x000000, true, 7},  {8, 0xFFFFFF, 0x000000, true, 7},
      {1, 0x000000, 0xFFFFFF, false, 1}, {0, 0x000000, 0xFFFFFF, false, 1},
      {9, 0x000000, 0xFFFFFF, false, 1}, {7, 0x000000, 0xFFFFFF, false, 7},
  };
  int n = 0;
  for (const auto& s : steps) {
    ScreenState.ForeColour = 3;  // an SGR colour in effect
    ChooseFontColour(s.choice);
    EXPECT_EQ(VtPalette[0], s.entry0) << "step " << n;
    EXPECT_EQ(VtPalette[15], s.entry15) << "step " << n;
    EXPECT_EQ(SwapBlackWhite, s.swapped) << "step " << n;
    EXPECT_EQ(ScreenState.DefaultForeColour, s.fore) << "step " << n;
    const bool entry = s.choice >= 1 && s.choice <= 8;  // other numbers change nothing
    EXPECT_EQ(ScreenState.ForeColour, entry ? s.fore : 3) << "step " << n;
    EXPECT_EQ(FontColourChoice(), s.swapped ? 8 : s.fore) << "step " << n;
    for (int i = 1; i < 15; ++i) EXPECT_EQ(VtPalette[i], DefaultPalette[i]);
    ++n;
  }
  ResetAllState();
}

// Cells drawn after a palette change show the new colours, also for a glyph
// and colour pair drawn before; cells drawn before keep their pixels.
TEST(PaletteChange, LaterCellsUseTheNewColours) {
  ResetAllState();
  auto pixel = [](int col, int dx, int dy) {
    return RgbToColour(TextLayerImage().pixel((col - 1) * CellWidth + dx, dy));
  };
  const uint8_t block = 0xDB;  // full block: every pixel in the text colour
  DrawCell(ScreenState, 1, 1, block);
  DrawCell(ScreenState, 2, 1, ' ');
  TextLayerRender();
  EXPECT_EQ(pixel(1, 3, 3), 0xFFFFFFu);
  EXPECT_EQ(pixel(2, 3, 3), 0x000000u);
  VtPalette[15] = 0x3366CC;
  VtPalette[0] = 0x102030;
  DrawCell(ScreenState, 3, 1, block);
  DrawCell(ScreenState, 4, 1, ' ');
  TextLayerRender();
  EXPECT_EQ(pixel(1, 3, 3), 0xFFFFFFu);
  EXPECT_EQ(pixel(2, 3, 3), 0x000000u);
  EXPECT_EQ(pixel(3, 3, 3), 0x3366CCu);
  EXPECT_EQ(pixel(4, 3, 3), 0x102030u);
  ResetAllState();
}

}  // namespace
