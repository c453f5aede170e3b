/*
 * Checks how settings are read, written and located, using real files in a temporary folder. Tests
 * either put text or a special node at SettingsPath, call ReadSettings and compare the global
 * records, or fill those records, call WriteSettings and compare the bytes on disk and the
 * captured message boxes. The records are global and shared between tests, so the fixture resets
 * them before and after each one. A v4 file is a version line, nine values and sixteen palette
 * lines; a v3 file goes from its version straight to the volume and the palette. The last test
 * covers SettleScreenFont, which turns a stored font and cell into the ones used.
 */
#include "app/settings_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QFontInfo>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>

#include "common/bell_state.h"
#include "common/message_box.h"
#include "graphics/palette.h"
#include "graphics/screen_font.h"
#include "link/serial_port.h"
#include "support/fixtures.h"
#include "terminal/screen.h"

namespace fs = std::filesystem;

namespace {

// The last line gets its end mark too, so results can be joined with + without running two lines
// together.
std::string Lines(std::initializer_list<std::string> lines, const char* end = "\n") {
  std::string out;
  for (const std::string& l : lines) out += l + end;
  return out;
}

// 16 palette lines: the default palette in the file's own form.
std::string DefaultPaletteLines() {
  std::string out;
  char hex[16];
  for (Colour c : DefaultPalette) {
    // A 24-bit colour gives 8 characters and a line feed, so each line is 9 bytes. The tests rely
    // on that: substr(9) drops exactly the line of entry 0.
    std::snprintf(hex, sizeof hex, "0x%06X\n", unsigned(c));
    out += hex;
  }
  return out;
}

// Binary mode keeps the line ends as they are on disk. A file that cannot be opened comes back as
// an empty string, not as an error.
std::string ReadWhole(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The stream is a temporary, so it is flushed and closed when the statement ends and the next call
// sees the whole text. Existing content is replaced.
void WriteWhole(const fs::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary) << text;
}

class SettingsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAllState();
    // mkdtemp writes the chosen name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char dir[] = "/tmp/vantrel_settings_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    Dir = dir;
    SettingsPath = (Dir / "Vantrel64.cfg").string();
  }
  void TearDown() override {
    fs::remove_all(Dir);
    ResetAllState();
  }
  fs::path Dir;
  // Collects the texts of message boxes; they add up over a test, so a second failure is found at
  // index 1 unless the test clears the list.
  MessageCapture Messages;
};

const std::string V4Head = Lines(
    {"v4", "/srv/lab/ttyUSB1", "57600", "DejaVu Sans Mono", "15", "12", "24", "3", "1", "80"});

struct TReadCase {
  const char* Name;
  std::string Text;             // the file's content
  bool Result;                  // what ReadSettings returns
  std::function<void()> Check;  // what the records hold afterwards
};

TEST_F(SettingsFile, ReadsEachFileOfTheTable) {
  // Leaves out the bell volume and the palette, because the v3 and the empty file change the
  // volume while everything listed here stays at its reset value.
  const auto defaultsKept = [] {
    EXPECT_EQ(Port.LastPortName, "");
    EXPECT_EQ(Port.LastBaud, 0);
    EXPECT_EQ(ScreenFont, DefaultScreenFont());
    EXPECT_EQ(CellWidth, 10);
    EXPECT_EQ(ScreenState.DefaultForeColour, 7);
    EXPECT_FALSE(SwapBlackWhite);
    EXPECT_EQ(ScreenState.DimmableText, 0);
  };
  const auto headApplied = [] {
    EXPECT_EQ(Port.LastPortName, "/srv/lab/ttyUSB1");
    EXPECT_EQ(Port.LastBaud, 57600);
    EXPECT_EQ(ScreenFont.family(), "DejaVu Sans Mono");
    EXPECT_EQ(ScreenFont.pointSize(), 15);
    EXPECT_EQ(CellWidth, 12);
    EXPECT_EQ(CellHeight, 24);
    EXPECT_EQ(ScreenState.DefaultForeColour, 3);
    EXPECT_EQ(ScreenState.ForeColour, 3);
    EXPECT_EQ(ScreenState.DimmableText, 1);
  };
  std::string mixedPalette = DefaultPaletteLines();
  // The order of these replacements matters little because find is case-sensitive: entry 2 becomes
  // a lower case 0x00ff00, which the next search for 0x00FF00 passes over to reach entry 10. There
  // 65280 is the same colour in decimal, and entry 9 becomes $FF, which is 255.
  mixedPalette.replace(mixedPalette.find("0x008000"), 8, "0x00ff00");  // lower case
  mixedPalette.replace(mixedPalette.find("0x00FF00"), 8, "   65280");  // decimal, leading blanks
  mixedPalette.replace(mixedPalette.find("0x0000FF"), 8, "$FF");
  std::string trailingText = DefaultPaletteLines();
  // The extra word lands on entry 9, so entries 0 to 8 are still good lines in front of it.
  trailingText.replace(trailingText.find("0x0000FF"), 8, "0x0000FF red");
  // The length is given because the text holds null bytes, at which a plain C string would end.
  // The 17 bytes are the 16 written ones and the terminating null. The literal is split after \x7f
  // because the E that follows would be read as another hexadecimal digit.
  const std::string garbage(
      "\x7f"
      "ELF\x02\x01\x01\0\0\0\xff\xfe\n\x01\x02\x03",
      17);

  const TReadCase cases[] = {
      {"whole v4 file, hexadecimal in both cases and decimal palette lines", V4Head + mixedPalette,
       true,
       [&] {
         headApplied();
         EXPECT_EQ(BellVolume, 80);
         // One entry for each spelling: 2 from lower case hexadecimal, 10 from decimal 65280 and 9
         // from $FF. Entry 15 shows that the reading got to the last line.
         EXPECT_EQ(VtPalette[2], 0x00FF00u);
         EXPECT_EQ(VtPalette[10], 0x00FF00u);
         EXPECT_EQ(VtPalette[9], 0x0000FFu);
         EXPECT_EQ(VtPalette[15], 0xFFFFFFu);
       }},
      {"CR LF and lone CR line ends",
       Lines(
           {"v4", "/srv/lab/ttyACM0", "9600", "DejaVu Sans Mono", "15", "12", "24", "3", "1", "80"},
           "\r\n") +
           "0x123456\r" + DefaultPaletteLines().substr(9),
       true,
       [] {
         // CR LF has to count as one line end: taken as two, it would put an empty line after the
         // version, and the port name would come out empty.
         EXPECT_EQ(Port.LastPortName, "/srv/lab/ttyACM0");
         EXPECT_EQ(Port.LastBaud, 9600);
         EXPECT_EQ(BellVolume, 80);
         EXPECT_EQ(VtPalette[0], 0x123456u);
       }},
      {"number lines: signs, $ and 0x, blanks, empty lines before, text after",
       Lines({"v4", "", "  $E100 baud", "", "+15", "", "", "0xC", "24", " 3 Yellow", "-1", "+80"}) +
           DefaultPaletteLines(),
       true,
       [] {
         // Empty lines are skipped only where a number is expected. The one after v4 is itself the
         // port name and the one before +15 is the font family, while the two before 0xC are
         // passed over. $E100 is 57600.
         EXPECT_EQ(Port.LastPortName, "");
         EXPECT_EQ(Port.LastBaud, 57600);
         EXPECT_EQ(ScreenFont.family(), "");
         EXPECT_EQ(ScreenFont.pointSize(), 15);
         EXPECT_EQ(CellWidth, 12);
         EXPECT_EQ(CellHeight, 24);
         EXPECT_EQ(ScreenState.DefaultForeColour, 3);
         EXPECT_EQ(ScreenState.DimmableText, 0);  // -1
         EXPECT_EQ(BellVolume, 80);
       }},
      {"v3: only the bell volume and the palette", Lines({"v3", "30"}) + mixedPalette, true,
       [&] {
         // The second line of a v3 file is the volume, not a port name, so 30 must land in
         // BellVolume and nowhere else.
         defaultsKept();
         EXPECT_EQ(BellVolume, 30);
         EXPECT_EQ(VtPalette[2], 0x00FF00u);
       }},
      {"v4 ending after line 9",
       Lines({"v4", "/srv/lab/ttyUSB1", "57600", "DejaVu Sans Mono", "15", "12", "24", "3", "1"}),
       false,
       [&] {
         // Values already read stay in place when a later line is missing; nothing is rolled back.
         // The volume line past the end counts as 0, and the result is false because no palette
         // follows.
         headApplied();
         EXPECT_EQ(BellVolume, 0);
       }},
      {"line 8 holding 0, line 9 holding 5, line 10 holding 250",
       Lines({"v4", "p", "1", "f", "9", "8", "15", "0", "5", "250"}) + DefaultPaletteLines(), true,
       [] {
         // Values out of range do not stop the reading. Colour 0 becomes 7, dimmable text 5
         // becomes 0 and volume 250 is cut to 100, and the result is still true.
         EXPECT_EQ(ScreenState.DefaultForeColour, 7);
         EXPECT_FALSE(SwapBlackWhite);
         EXPECT_EQ(ScreenState.DimmableText, 0);
         EXPECT_EQ(BellVolume, 100);
       }},
      {"line 8 holding 9, line 10 holding -3",
       Lines({"v4", "p", "1", "f", "9", "8", "15", "9", "2", "-3"}) + DefaultPaletteLines(), true,
       [] {
         // The other side of the ranges: colour 9 also becomes 7 and volume -3 is raised to 0,
         // while 2 is accepted for dimmable text.
         EXPECT_EQ(ScreenState.DefaultForeColour, 7);
         EXPECT_EQ(ScreenState.DimmableText, 2);
         EXPECT_EQ(BellVolume, 0);
       }},
      {"line 8 holding 8: swap B/W, palette inverted in memory",
       Lines({"v4", "p", "1", "f", "9", "8", "15", "8", "0", "50"}) + DefaultPaletteLines(), true,
       [] {
         // 8 is not a colour but the mark for swapped black and white: the flag goes on, the text
         // colour becomes 7, and the palette, stored uninverted, is inverted after it is read.
         EXPECT_TRUE(SwapBlackWhite);
         EXPECT_EQ(ScreenState.DefaultForeColour, 7);
         EXPECT_EQ(VtPalette[0], 0xFFFFFFu);
         EXPECT_EQ(VtPalette[15], 0x000000u);
       }},
      {"an invalid number stops the reading",
       Lines({"v4", "/srv/lab/ttyS9", "96OO", "DejaVu Sans Mono"}), false,
       [] {
         // The baud line has two letters O in place of zeros. Letters directly after the digits
         // make the number invalid, whereas a blank and then text, as in $E100 baud, is accepted.
         // The port name before it stays applied, and the volume keeps 50 because the reading
         // never gets that far.
         EXPECT_EQ(Port.LastPortName, "/srv/lab/ttyS9");
         EXPECT_EQ(Port.LastBaud, 0);
         EXPECT_EQ(ScreenFont, DefaultScreenFont());
         EXPECT_EQ(BellVolume, 50);
       }},
      {"text after a palette value", V4Head + trailingText, false,
       [] {
         // Palette lines are stricter than number lines: text after the value, accepted in " 3
         // Yellow", fails here, and so does an empty line.
         EXPECT_EQ(VtPalette[8], DefaultPalette[8]);  // read before the bad line
       }},
      {"a palette line missing", V4Head + DefaultPaletteLines().substr(9), false,
       [] { EXPECT_EQ(BellVolume, 80); }},
      {"an empty palette line", V4Head + "\n" + DefaultPaletteLines(), false, [] {}},
      {"an empty file", "", false,
       [&] {
         defaultsKept();
         EXPECT_EQ(BellVolume, 0);  // the volume line reads 0 at the end of the file
       }},
      {"binary garbage", garbage, false,
       [&] {
         // The volume stays at its reset value of 50, unlike with the empty file, which sets it to
         // 0.
         defaultsKept();
         EXPECT_EQ(BellVolume, 50);
       }},
      {"font size 0 and cells 0 and -5",
       Lines({"v4", "p", "1", "DejaVu Sans Mono", "0", "0", "-5", "7", "0", "50"}) +
           DefaultPaletteLines(),
       true,
       [] {
         EXPECT_EQ(ScreenFont, DefaultScreenFont());  // a size that cannot be drawn
         EXPECT_EQ(CellWidth, 0);                     // as stored; start-up measures the font
         EXPECT_EQ(CellHeight, -5);
       }},
      {"font size and cells 100000",
       Lines({"v4", "p", "1", "No Such Face", "100000", "100000", "100000", "7", "0", "50"}) +
           DefaultPaletteLines(),
       true, [] { EXPECT_EQ(ScreenFont, DefaultScreenFont()); }},
      {"a number beyond 32 bits", Lines({"v4", "p", "99999999999"}), false,
       [] { EXPECT_EQ(Port.LastBaud, 0); }},
  };
  // Each case starts from reset records, since a failed read leaves part of its values behind and
  // these would otherwise reach the next case.
  for (const TReadCase& c : cases) {
    SCOPED_TRACE(c.Name);
    ResetAllState();
    WriteWhole(SettingsPath, c.Text);
    EXPECT_EQ(ReadSettings(), c.Result);
    c.Check();
  }
}

TEST_F(SettingsFile, NothingReadableChangesNothing) {
  // 50 is the telling value: a reader that took an unopenable path for an empty file would leave
  // the volume at 0.
  const auto untouched = [] {
    EXPECT_EQ(BellVolume, 50);
    EXPECT_EQ(Port.LastPortName, "");
    EXPECT_EQ(VtPalette[0], DefaultPalette[0]);
  };
  // Missing.
  EXPECT_FALSE(ReadSettings());
  untouched();
  // A directory, also behind a symbolic link.
  fs::create_directory(SettingsPath);
  EXPECT_FALSE(ReadSettings());
  untouched();
  // The path must be free before something else can take its place. The later call removes just
  // the link, not the folder it points to.
  fs::remove(SettingsPath);
  fs::create_directory(Dir / "folder");
  fs::create_symlink(Dir / "folder", SettingsPath);
  EXPECT_FALSE(ReadSettings());
  untouched();
  fs::remove(SettingsPath);
  // A FIFO nobody writes: must not wait for a writer.
  ASSERT_EQ(mkfifo(SettingsPath.c_str(), 0600), 0);
  // An open that waits for a writer would hang the test here instead of failing it.
  EXPECT_FALSE(ReadSettings());
  untouched();
  fs::remove(SettingsPath);
  // A symbolic link to a good file is followed.
  WriteWhole(Dir / "real.cfg", Lines({"v3", "30"}) + DefaultPaletteLines());
  fs::create_symlink(Dir / "real.cfg", SettingsPath);
  EXPECT_TRUE(ReadSettings());
  EXPECT_EQ(BellVolume, 30);
}

// Mode 000 does not stop root, so under root a forked child gives up its rights and does the
// reading, and the parent judges its exit status. Under any other user the same block runs in the
// test process itself.
TEST_F(SettingsFile, UnreadableFileChangesNothing) {
  WriteWhole(SettingsPath, V4Head + DefaultPaletteLines());
  // mkdtemp makes the folder with mode 0700. Without this, the child would be stopped at the
  // folder, also with EACCES, and the mode of the file would go untested.
  chmod(Dir.c_str(), 0755);
  chmod(SettingsPath.c_str(), 0);
  // Root reads a file of mode 000: the reading is tried as nobody instead.
  const pid_t child = geteuid() == 0 ? fork() : 0;
  if (child == 0) {
    if (geteuid() == 0 && setuid(65534) != 0) _exit(3);
    int unreadable = 0;  // the file must then be kept at exit
    const bool read = ReadSettings(&unreadable);
    const bool untouched = BellVolume == 50 && Port.LastPortName.empty();
    // A failed EXPECT in the child would be recorded only in the child's copy of memory, so the
    // outcome travels as an exit code. _exit also keeps the child from running on into the rest of
    // the test program.
    if (geteuid() == 65534) _exit(read ? 1 : !untouched ? 2 : unreadable != EACCES ? 4 : 0);
    EXPECT_FALSE(read);
    EXPECT_TRUE(untouched);
    EXPECT_EQ(unreadable, EACCES);
    // Without a fork there is no child to wait for.
    return;
  }
  int status = -1;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // A child killed by a signal has no exit code, so a crash fails here and is not mistaken for a
  // result.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0)
      << "1: read, 2: values changed, 3: no setuid, 4: not named unreadable";
}

// Only a regular file that exists and could not be read whole is to be kept
// at exit: a missing, damaged or non-regular one is not (the write refuses
// what is not a regular file itself).
TEST_F(SettingsFile, OnlyAFileNotReadWholeIsNamedUnreadable) {
  // Starts at -1 so that the 0 expected next must have been written by ReadSettings.
  int unreadable = -1;
  EXPECT_FALSE(ReadSettings(&unreadable));  // missing
  EXPECT_EQ(unreadable, 0);
  WriteWhole(SettingsPath, "v4\nnot a number\n");  // damaged, read whole
  EXPECT_FALSE(ReadSettings(&unreadable));
  EXPECT_EQ(unreadable, 0);
  // A complete v3 file followed by 2 MiB of blanks (2 << 20 is 2097152 bytes). The settings stand
  // at the front, so the result is true even though the file is reported as too large: the two
  // answers are independent.
  WriteWhole(SettingsPath, Lines({"v3", "30"}) + DefaultPaletteLines() + std::string(2 << 20, ' '));
  EXPECT_TRUE(ReadSettings(&unreadable));  // what the cap holds is read
  EXPECT_EQ(unreadable, EFBIG);
  fs::remove(SettingsPath);
  // The variable still holds EFBIG from the previous call, so the 0 below also shows that each
  // call sets it afresh.
  ASSERT_EQ(mkfifo(SettingsPath.c_str(), 0600), 0);
  EXPECT_FALSE(ReadSettings(&unreadable));
  EXPECT_EQ(unreadable, 0);
}

TEST_F(SettingsFile, PathFollowsXdgConfigHomeElseHome) {
  // The value is copied into a string because the pointer from getenv may no longer hold once
  // setenv changes the variable.
  const std::string savedXdg = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
  const char* homeNow = std::getenv("HOME");
  const std::optional<std::string> savedHome =
      homeNow ? std::optional<std::string>(homeNow) : std::nullopt;
  // The rows fix the joining rules: a trailing slash is not doubled, an empty XDG_CONFIG_HOME
  // counts as unset, a relative one is used as it is, and with neither variable the path is
  // relative.
  struct {
    const char* Xdg;   // nullptr: unset
    const char* Home;  // nullptr: unset
    const char* Path;
  } const cases[] = {
      {"/tmp/cfg", "/home/u", "/tmp/cfg/Vantrel64.cfg"},
      {"/tmp/cfg/", "/home/u", "/tmp/cfg/Vantrel64.cfg"},
      {"", "/home/u", "/home/u/.config/Vantrel64.cfg"},
      {nullptr, "/home/u/", "/home/u/.config/Vantrel64.cfg"},
      {nullptr, nullptr, ".config/Vantrel64.cfg"},
      {"rel", nullptr, "rel/Vantrel64.cfg"},
  };
  for (const auto& c : cases) {
    c.Xdg ? setenv("XDG_CONFIG_HOME", c.Xdg, 1) : unsetenv("XDG_CONFIG_HOME");
    c.Home ? setenv("HOME", c.Home, 1) : unsetenv("HOME");
    EXPECT_EQ(SettingsPathFor("Vantrel64"), c.Path)
        << (c.Xdg ? c.Xdg : "-") << " " << (c.Home ? c.Home : "-");
  }
  // A variable that was unset comes back as an empty one, which SettingsPathFor treats the same
  // way. HOME is put back exactly, unset included.
  setenv("XDG_CONFIG_HOME", savedXdg.c_str(), 1);
  savedHome ? setenv("HOME", savedHome->c_str(), 1) : unsetenv("HOME");
}

TEST_F(SettingsFile, WritesTheTwentySixLinesAndCreatesTheFolder) {
  // Neither a nor b exists yet, so WriteSettings has to make both levels.
  SettingsPath = (Dir / "a" / "b" / "Vantrel64.cfg").string();
  Port.LastPortName = "/srv/lab/ttyUSB0";
  Port.LastBaud = 115200;
  ScreenFont = QFont("DejaVu Sans Mono");
  ScreenFont.setPointSize(15);
  CellWidth = 12;
  CellHeight = 24;
  ScreenState.DefaultForeColour = 2;
  ScreenState.DimmableText = 2;
  BellVolume = 35;
  VtPalette[3] = 0xABCDEF;
  // Short values are padded to six digits: 0x12 is written as 0x000012.
  VtPalette[4] = 0x12;
  VtPalette[5] = 0x1234567;  // above 24 bits: kept as it is
  WriteSettings();
  EXPECT_TRUE(Messages.Texts.empty());
  // The list reads from left to right, row by row. The first ten strings are the version and the
  // nine values, and the palette starts at the eleventh, giving 26 lines.
  EXPECT_EQ(ReadWhole(SettingsPath), Lines({"v4",       "/srv/lab/ttyUSB0",
                                            "115200",   "DejaVu Sans Mono",
                                            "15",       "12",
                                            "24",       "2",
                                            "2",        "35",
                                            "0x000000", "0x000080",
                                            "0x008000", "0xABCDEF",
                                            "0x000012", "0x1234567",
                                            "0x808000", "0xC0C0C0",
                                            "0x808080", "0x0000FF",
                                            "0x00FF00", "0x00FFFF",
                                            "0xFF0000", "0xFF00FF",
                                            "0xFFFF00", "0xFFFFFF"}));
  // The first-run font is sized in pixels; the file gets its size in points.
  ScreenFont = DefaultScreenFont();
  WriteSettings();
  // rfind with position 0 can match only at the very start, so this checks the beginning of the
  // file. The first 12 is the size in points, the second the cell width set above.
  EXPECT_EQ(
      ReadWhole(SettingsPath)
          .rfind(Lines({"v4", "/srv/lab/ttyUSB0", "115200", "DejaVu Sans Mono", "12", "12"}), 0),
      0u);
  EXPECT_EQ(fs::directory_iterator(Dir / "a" / "b")->path().filename(),
            "Vantrel64.cfg");  // no leftovers
}

TEST_F(SettingsFile, SwapBlackWhiteRoundTrip) {
  VtPalette[7] = 0x102030;
  VtPalette[0] = 0x010203;  // own values of 0 and 15
  VtPalette[15] = 0xF0F0F0;
  InvertBlackWhite();
  SwapBlackWhite = true;
  ScreenState.DefaultForeColour = ScreenState.ForeColour = 7;
  Colour before[16];
  std::copy(std::begin(VtPalette), std::end(VtPalette), before);
  WriteSettings();
  const std::string text = ReadWhole(SettingsPath);
  EXPECT_NE(text.find("\n8\n0\n50\n0x010203\n"), std::string::npos) << text;
  // The last palette line is the last 9 bytes of the file.
  EXPECT_EQ(text.substr(text.size() - 9), "0xF0F0F0\n");

  ResetAllState();
  SettingsPath = (Dir / "Vantrel64.cfg").string();
  ASSERT_TRUE(ReadSettings());
  EXPECT_TRUE(SwapBlackWhite);
  // The copy was taken after the inversion, so equality means that reading applied the swap
  // exactly once.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(VtPalette[i], before[i]) << i;
}

TEST_F(SettingsFile, FailuresKeepTheOldFileAndSayWhy) {
  const std::string old = V4Head + DefaultPaletteLines();
  WriteWhole(SettingsPath, old);
  // Makes the new content differ from the old, so a write that got through would show.
  Port.LastPortName = "/srv/lab/ttyUSB7";

  // The write fails part way (the file size limit stops it after 40 bytes).
  struct sigaction ignore = {}, previous = {};
  // By default SIGXFSZ ends the process. Ignored, it lets the write return EFBIG, which is the
  // reason the message must name.
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGXFSZ, &ignore, &previous);
  rlimit saved;
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  // Only the soft limit is lowered: a process without privileges may raise that again up to the
  // hard limit.
  small.rlim_cur = 40;
  setrlimit(RLIMIT_FSIZE, &small);
  WriteSettings();
  // The limit covers every file the process writes, so it is lifted before the checks and the
  // later test files.
  setrlimit(RLIMIT_FSIZE, &saved);
  sigaction(SIGXFSZ, &previous, nullptr);
  EXPECT_EQ(ReadWhole(SettingsPath), old);
  int files = 0;
  for (const auto& e : fs::directory_iterator(Dir)) files += e.is_regular_file();
  EXPECT_EQ(files, 1);  // the temporary file is gone
  ASSERT_EQ(Messages.Texts.size(), 1u);
  EXPECT_EQ(Messages.Texts[0],
            FramedMessage({"Failed to write to config file", SettingsPath, std::strerror(EFBIG)}));

  // The folder cannot be made: a file stands where it should be.
  WriteWhole(Dir / "plain", "x");
  // The parent of sub is a regular file, so making the folder fails with ENOTDIR.
  SettingsPath = (Dir / "plain" / "sub" / "Vantrel64.cfg").string();
  WriteSettings();
  ASSERT_EQ(Messages.Texts.size(), 2u);
  // The box names the folder and why (the path and the reason).
  EXPECT_EQ(Messages.Texts[1],
            FramedMessage({"Failed to create config directory", (Dir / "plain" / "sub").string(),
                           std::strerror(ENOTDIR)}));
  EXPECT_EQ(ReadWhole(Dir / "plain"), "x");
}

TEST_F(SettingsFile, ASymbolicLinkStaysALink) {
  WriteWhole(Dir / "kept.cfg", "old");
  fs::create_symlink(Dir / "kept.cfg", SettingsPath);
  BellVolume = 42;
  WriteSettings();
  EXPECT_TRUE(fs::is_symlink(SettingsPath));
  EXPECT_NE(ReadWhole(Dir / "kept.cfg").find("\n42\n0x000000\n"), std::string::npos);
}

// A link is written through only to a regular file: a FIFO, a device node or
// a folder behind it is refused with the reason and left as it was.
TEST_F(SettingsFile, ALinkToAnythingButARegularFileIsRefused) {
  // Each case makes one kind of node behind the link and names the error expected in the message:
  // EISDIR for a folder, EINVAL for the others.
  struct TCase {
    const char* Name;
    std::function<bool(const fs::path&)> Make;  // false: the node cannot be made here
    mode_t Type;
    int Error;
  };
  const TCase cases[] = {
      {"fifo", [](const fs::path& p) { return mkfifo(p.c_str(), 0600) == 0; }, S_IFIFO, EINVAL},
      {"folder", [](const fs::path& p) { return mkdir(p.c_str(), 0700) == 0; }, S_IFDIR, EISDIR},
      // Last: a machine that refuses mknod skips only this case.
      {"device",
       [](const fs::path& p) { return mknod(p.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0; },
       S_IFCHR, EINVAL},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    const fs::path target = Dir / c.Name;
    if (!c.Make(target)) GTEST_SKIP() << "cannot make a " << c.Name << ": " << strerror(errno);
    fs::remove(SettingsPath);
    fs::create_symlink(target, SettingsPath);
    // Texts add up, so they are cleared to make the comparison below mean exactly one message for
    // this case.
    Messages.Texts.clear();
    WriteSettings();
    EXPECT_EQ(Messages.Texts,
              std::vector<std::string>{FramedMessage(
                  {"Failed to write to config file", SettingsPath, std::strerror(c.Error)})});
    struct stat st;
    // lstat looks at the node itself, so a refused write that had replaced it with a regular file
    // would show in the type.
    ASSERT_EQ(lstat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & S_IFMT, c.Type);
    EXPECT_TRUE(fs::is_symlink(SettingsPath));
    // A refused write must not leave an entry with .new. in its name beside the link.
    for (const auto& e : fs::directory_iterator(Dir))
      EXPECT_EQ(e.path().filename().string().find(".new."), std::string::npos) << e.path();
  }
}

// A dangling link makes the file it names, but only in a folder of the
// user's own: another user could have pointed it anywhere.
TEST_F(SettingsFile, ADanglingLinkIsFollowedOnlyIntoTheUsersOwnFolder) {
  ASSERT_EQ(mkdir((Dir / "own").c_str(), 0700), 0);
  // The link is made although its target does not exist; the write has to create made.cfg and
  // leave the link in place.
  fs::create_symlink(Dir / "own" / "made.cfg", SettingsPath);
  BellVolume = 42;
  WriteSettings();
  EXPECT_TRUE(Messages.Texts.empty());
  EXPECT_TRUE(fs::is_symlink(SettingsPath));
  EXPECT_NE(ReadWhole(Dir / "own" / "made.cfg").find("\n42\n0x000000\n"), std::string::npos);

  if (geteuid() != 0) GTEST_SKIP() << "needs root to make a folder of another user";
  const fs::path foreign = Dir / "foreign";
  ASSERT_EQ(mkdir(foreign.c_str(), 0777), 0);
  // The test runs as root here, whom the folder's permissions would not stop. The EACCES below
  // must therefore come from a check in the writing code, not from a failed open.
  ASSERT_EQ(chown(foreign.c_str(), 65534, 65534), 0);
  fs::remove(SettingsPath);
  fs::create_symlink(foreign / "planted.cfg", SettingsPath);
  WriteSettings();
  EXPECT_EQ(Messages.Texts,
            std::vector<std::string>{FramedMessage(
                {"Failed to write to config file", SettingsPath, std::strerror(EACCES)})});
  EXPECT_TRUE(fs::is_symlink(SettingsPath));
  // The refusal has to come before anything is created, so not even a temporary file may be found
  // in the other user's folder.
  EXPECT_TRUE(fs::is_empty(foreign));
}

// Start-up: the cell comes from measuring the stored font, which must fit.
TEST_F(SettingsFile, StoredFontIsMeasuredAndBounded) {
  const QSize chrome(4, 20), big(1280, 1024);
  auto font = [](const char* face, int points) {
    QFont f(face);
    f.setPointSize(points);
    return f;
  };
  int defaultWidth, defaultHeight;
  // The expected cells are measured on the spot and not written as numbers, since they depend on
  // the fonts installed on the machine.
  MeasureCell(DefaultScreenFont(), defaultWidth, defaultHeight);
  int w15, h15;
  MeasureCell(font("DejaVu Sans Mono", 15), w15, h15);
  int wOther, hOther;
  // Qt picks another font for a face it does not have, so even an unknown name gives a cell to
  // compare with.
  MeasureCell(font("No Such Face", 12), wOther, hOther);
  struct {
    const char* Name;
    QFont Stored;
    int StoredWidth, StoredHeight;
    QSize WorkArea;
    bool KeepsStored;
    int Width, Height;
  } const cases[] = {
      {"stored cell disagrees: measured wins", font("DejaVu Sans Mono", 15), 3, 100000, big, true,
       w15, h15},
      {"cells 0 and -5", font("DejaVu Sans Mono", 15), 0, -5, big, true, w15, h15},
      {"too narrow", font("DejaVu Sans Mono", 6), 5, 9, big, false, defaultWidth, defaultHeight},
      {"larger than the work area", font("DejaVu Sans Mono", 15), 12, 24, QSize(900, 600), false,
       defaultWidth, defaultHeight},
      {"100 points", font("DejaVu Sans Mono", 100), 80, 154, big, false, defaultWidth,
       defaultHeight},
      {"100000 points", font("DejaVu Sans Mono", 100000), 10, 19, QSize(100000, 100000), false,
       defaultWidth, defaultHeight},
      {"a face not installed: its stand-in, measured", font("No Such Face", 12), 10, 19, big, true,
       wOther, hOther},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    ScreenFont = c.Stored;
    CellWidth = c.StoredWidth;
    CellHeight = c.StoredHeight;
    // The stored cell never survives: 3 by 100000 and 0 by -5 both end as w15 by h15. When the
    // font is rejected, the cell becomes that of the default font.
    SettleScreenFont(chrome, c.WorkArea);
    // Compares two truth values: the font must be unchanged when KeepsStored is true and different
    // when it is false. Which font took over shows only through the cell size below.
    EXPECT_EQ(ScreenFont == c.Stored, c.KeepsStored);
    EXPECT_EQ(CellWidth, c.Width);
    EXPECT_EQ(CellHeight, c.Height);
  }
}

}  // namespace
