// Console mode against libvterm: streams recorded from real programs
// (record_console_streams.py) and hand-made ones per sequence family are fed
// to both; at every point the program waited for a key, the two screens must
// agree cell for cell in character, colours and style, and in the cursor.
#include <gtest/gtest.h>
#include <vterm.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "common/palette_state.h"
#include "decoders/console_decoder.h"
#include "link/rx_ring.h"
#include "support/fixtures.h"
#include "terminal/screen.h"
#include "terminal/text_layer.h"

namespace {

// Lets a unique_ptr end the terminal with vterm_free, the counterpart of vterm_new.
struct VTermDeleter {
  void operator()(VTerm* vt) const { vterm_free(vt); }
};

// libvterm set up as an 80 x 24 UTF-8 terminal with an alternate screen.
class Reference {
 public:
  // vterm_new takes the rows first, then the columns, the reverse of the column-first order of
  // Cell and Cursor.
  Reference() : Vt(vterm_new(ScreenRows, ScreenCols)) {
    vterm_set_utf8(Vt.get(), 1);
    Screen = vterm_obtain_screen(Vt.get());
    // Allocates the second buffer. Without it libvterm's screen layer refuses the switch to the
    // alternate page, and the 1047 and 1049 streams could not be compared.
    vterm_screen_enable_altscreen(Screen, 1);
    // The hard reset (1) brings cells, pen and cursor to their initial state, which has to happen
    // before any input is fed.
    vterm_screen_reset(Screen, 1);
  }
  void Feed(std::string_view bytes) { vterm_input_write(Vt.get(), bytes.data(), bytes.size()); }
  // Takes 1-based positions like TextLayerCell and turns them into libvterm's 0-based row and
  // column: Cell(5, 2) reads {1, 4}.
  VTermScreenCell Cell(int col, int row) const {
    VTermScreenCell cell;
    vterm_screen_get_cell(Screen, VTermPos{row - 1, col - 1}, &cell);
    return cell;
  }
  void Cursor(int& col, int& row) const {
    VTermPos pos;
    vterm_state_get_cursorpos(vterm_obtain_state(Vt.get()), &pos);
    col = pos.col + 1;
    row = pos.row + 1;
  }

 private:
  std::unique_ptr<VTerm, VTermDeleter> Vt;
  // Owned by the VTerm and freed with it, so it needs no deleter and must not outlive Vt.
  VTermScreen* Screen;
};

// The colour index 0..7 a libvterm colour shows as on this screen (the
// palette's halves stand for the normal and the bright colours alike), -1
// for one beyond the 16 (compared by the unit tests instead).
int IndexOf(const VTermColor& c, bool fore) {
  // The defaults are tested first because libvterm marks them with a flag beside the colour's
  // type; such a colour can also carry an index or RGB value.
  if (fore && VTERM_COLOR_IS_DEFAULT_FG(&c)) return ScreenState.DefaultForeColour;
  if (!fore && VTERM_COLOR_IS_DEFAULT_BG(&c)) return ScreenState.DefaultBackColour;
  // Folds bright onto normal: SGR 93 is index 11, and 11 & 7 gives 3, the same as SGR 33.
  if (VTERM_COLOR_IS_INDEXED(&c) && c.indexed.idx < 16) return c.indexed.idx & 7;
  return -1;
}

// Describes where the two screens differ (empty when they agree).
std::string Differences(const Reference& ref) {
  std::ostringstream out;
  // Counts every differing cell, though only the first eight are described.
  int shown = 0;
  for (int r = 1; r <= ScreenRows; ++r) {
    for (int c = 1; c <= ScreenCols; ++c) {
      const VTermScreenCell want = ref.Cell(c, r);
      const TCellPicture got = TextLayerCell(c, r);
      TGlyphPart part;
      const char32_t ch = TextLayerGlyphCharacter(got.Glyph, &part);
      // libvterm leaves chars[0] at 0 in a cell never written or erased, where the text layer has
      // a space.
      char32_t wantCh = want.chars[0] == 0 ? U' ' : char32_t(want.chars[0]);
      TGlyphPart wantPart = want.width == 2 ? TGlyphPart::LeftHalf : TGlyphPart::Whole;
      // libvterm puts -1 in the cell after a wide character, so the expected character is read
      // from the cell to its left.
      if (want.chars[0] == uint32_t(-1) && c > 1) {  // the right half of a wide character
        wantCh = char32_t(ref.Cell(c - 1, r).chars[0]);
        wantPart = TGlyphPart::RightHalf;
      }
      std::string why;
      if (ch != wantCh || part != wantPart) why = "character";
      // Colours as the screen draws them ("enabled" dimming off: no SGR 2).
      const int fi = IndexOf(want.fg, true), bi = IndexOf(want.bg, false);
      // Colours and style are compared only where the character agrees and both colours have an
      // index. A later mismatch replaces an earlier one, so each cell reports a single reason.
      if (why.empty() && fi >= 0 && bi >= 0) {
        // Text comes from the upper half of the palette and background from the lower: SGR 31;42
        // expects VtPalette[9] on VtPalette[2].
        Colour text = VtPalette[fi + 8], back = VtPalette[bi];
        // Swapped after the lookup, so each colour keeps its half: with SGR 7 added, the same cell
        // expects VtPalette[2] on VtPalette[9].
        if (want.attrs.reverse) std::swap(text, back);
        // A space without underline or strike-out draws nothing in the text colour, so only its
        // background has to match.
        const bool blank = wantCh == U' ' && !want.attrs.underline && !want.attrs.strike;
        if ((got.Background & 0xFFFFFF) != back) why = "background";
        if (!blank && (got.Text & 0xFFFFFF) != text) why = "text colour";
        const uint8_t style =
            (want.attrs.bold ? StyleBold : 0) | (want.attrs.italic ? StyleItalic : 0) |
            (want.attrs.underline ? StyleUnderline : 0) | (want.attrs.strike ? StyleStrikeOut : 0);
        if (!blank && got.Style != style) why = "style";
      }
      if (!why.empty() && shown++ < 8)
        out << "row " << r << " col " << c << ": " << why << " U+" << std::hex << uint32_t(ch)
            << " want U+" << uint32_t(wantCh) << std::dec << "\n";
    }
  }
  int col, row;
  ref.Cursor(col, row);
  // After a character in the last column CursorCol can stand one past the edge, while libvterm
  // stays on the last column with the wrap pending. 81 therefore counts as 80.
  const int gotCol = ScreenState.CursorCol > ScreenCols ? ScreenCols : ScreenState.CursorCol;
  if (col != gotCol || row != ScreenState.CursorRow)
    out << "cursor " << ScreenState.CursorRow << "," << gotCol << " want " << row << "," << col
        << "\n";
  if (shown > 8) out << shown << " cells differ\n";
  return out.str();
}

class ConsoleVtermTest : public testing::Test {
 protected:
  void SetUp() override {
    ResetAllState();
    // The ring holds a bare pointer to this fixture's member, so TearDown has to clear it before
    // the fixture is destroyed.
    RxRing.Console = &Console;
  }
  void TearDown() override { RxRing.Console = nullptr; }
  // Through the ring, as the processing tick drains it.
  void In(std::string_view bytes) {
    while (!bytes.empty()) {
      // RingStore may take less than it is offered; only the count it returns is dropped from the
      // input, and the ring is drained before the rest is offered.
      const int32_t n = RingStore(reinterpret_cast<const uint8_t*>(bytes.data()),
                                  int32_t(std::min<size_t>(bytes.size(), 65536)));
      bytes.remove_prefix(size_t(n));
      while (ProcessRingStep() > 0) {
      }
    }
  }
  TConsoleDecoder Console;
};

// Binary mode keeps the byte offsets in the marks valid. A file that cannot be opened gives an
// empty string, which the caller asserts against.
std::string ReadFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

const char* const Recorded[] = {"vi",     "vi_vt220",     "nano",     "less",  "top",
                                "dialog", "dialog_vt220", "whiptail", "status"};

TEST_F(ConsoleVtermTest, RecordedProgramsAgreeAtEveryPause) {
  for (const char* name : Recorded) {
    SCOPED_TRACE(name);
    ResetAllState();
    // The decoder lives as long as the fixture, so modes or a half-read sequence from the previous
    // recording would otherwise carry over into this one.
    Console = TConsoleDecoder{};
    RxRing.Console = &Console;
    Reference ref;
    const std::string dir = std::string(VANTREL_CONSOLE_STREAMS) + "/" + name;
    const std::string stream = ReadFile(dir + ".bin");
    ASSERT_FALSE(stream.empty()) << dir << ".bin";
    std::ifstream marks(dir + ".marks");
    // Marks are absolute offsets and must ascend: marks 100 and 250 feed bytes 0 to 99, then 100
    // to 249. Bytes after the last mark are not fed.
    size_t at = 0, mark = 0;
    int screens = 0;
    while (marks >> mark) {
      ASSERT_LE(mark, stream.size());
      const std::string_view part = std::string_view(stream).substr(at, mark - at);
      In(part);
      ref.Feed(part);
      at = mark;
      ++screens;
      // EXPECT lets the later screens run too, but both terminals keep their state between marks,
      // so one difference may show up again in the screens after it.
      EXPECT_EQ(Differences(ref), "") << "screen " << screens << " at byte " << mark;
    }
    // With a missing or empty marks file the loop would not run at all and the test would pass
    // without comparing anything.
    EXPECT_GT(screens, 0);
  }
}

// Hand-made streams, one family of sequences each, with a screen to compare
// after each stream.
TEST_F(ConsoleVtermTest, SequenceFamiliesAgree) {
  // Labels all 24 rows by cursor addressing, without line feeds, so nothing scrolls and a moved
  // row can be recognised by its number.
  const std::string rows = [] {
    std::string s;
    for (int r = 1; r <= 24; ++r) s += "\x1b[" + std::to_string(r) + "Hrow " + std::to_string(r);
    return s;
  }();
  struct Case {
    const char* Family;
    std::string Stream;
  };
  // Some literals are split after an escape because a hex escape takes in every hex digit that
  // follows: "\x1b" and "7" must not join.
  const Case cases[] = {
      {"cursor column and row",
       "abc\x1b[5Gx\x1b[10`y\x1b[7dz\x1b[3;4fw\x1b[2Eq\x1b[Fr\x1b[3aS\x1b[2eT"},
      {"repeat", "ab\x1b[5b\r\n\x1b(0q\x1b[10b\x1b(B"},
      {"erase, insert, delete characters",
       "0123456789\x1b[1;3H\x1b[2X\x1b[1;6H\x1b[2P\x1b[1;2H\x1b[3@"},
      {"scroll up and down", rows + "\x1b[5;10r\x1b[2S\x1b[3T\x1b[r"},
      {"tab stops",
       "\x1b[3g\x1b[1;5H\x1bH\x1b[1;20H\x1bH\r\tA\tB\tC\x1b[2;1H\x1b[2I*\x1b[Z#\x1b[0g\r\tD"},
      {"default tab stops", "\tA\t\tB\x1b[2;75H\tC\tD"},
      {"auto-wrap off and on",
       "\x1b[?7l" + std::string(85, 'a') + "\r\n\x1b[?7h" + std::string(85, 'b')},
      {"origin mode", rows + "\x1b[5;10r\x1b[?6h\x1b[2;3HX\x1b[20;1HY\x1b[?6l\x1b[2;3HZ"},
      {"line drawing", "\x1b(0lqqk\r\nx  x\r\nmqqj\x1b(B ok \x1b)0\x0elqk\x0fplain"},
      {"SGR resets", "\x1b[1;3;4;7;9mA\x1b[22mB\x1b[23mC\x1b[24mD\x1b[27mE\x1b[29mF\x1b[0m"},
      {"SGR 16 colours", "\x1b[31;42mA\x1b[93;104mB\x1b[39mC\x1b[49mD\x1b[7mE\x1b[m\x1b[K"},
      {"erase in background colour",
       "\x1b[44m\x1b[2J\x1b[5;5Hx\x1b[K\x1b[m\x1b[10;1H\x1b[41m\x1b[2X"},
      {"insert and delete lines", rows + "\x1b[3;4H\x1b[2L\x1b[10;7H\x1b[3M"},
      {"save and restore",
       "\x1b[5;5H\x1b[31m\x1b"
       "7\x1b[1;1H\x1b[mX\x1b"
       "8Y"},
      {"alternate screen round trip",
       rows + "\x1b[3;3H\x1b[?1049hALT\x1b[10;10Hmore\x1b[?1049lback"},
      {"alternate screen 1047", "main\x1b[?1047htwo\x1b[?1047l!"},
      {"screen alignment", "\x1b#8\x1b[5;5Hhi"},
      {"full and soft reset", rows + "\x1b[31m\x1b[5;10r\x1b[!pX\x1b"
                                     "cY"},
      {"consumed strings",
       "A\x1b]0;title\x07"
       "B\x1b]2;t\x1b\\C\x1bP1$r0m\x1b\\D"},
      {"consumed modes and queries",
       "a\x1b[?12l\x1b[?1006;1000h\x1b[?2004h\x1b[22;0;0t\x1b[2 q\x1b[>c\x1b[=c\x1b[>4;1m"
       "\x1b[?1h\x1b=b\x1b>\x1b[?1l\x1b[?25l\x1b[?25h"},
      {"UTF-8", "Grüße ┌──┬ ● 日本語 é\r\n\xe2\x94\x80\xf0\x9f\x98\x80!"},
      {"wide character at the edge", "\x1b[1;79H日本\x1b[3;80H語"},
      {"truncated UTF-8",
       "a\xc3(b\xe2\x94z\xf0\x9f\x98"
       "c"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Family);
    ResetAllState();
    Console = TConsoleDecoder{};
    RxRing.Console = &Console;
    Reference ref;
    // The screens are compared once, after the whole stream, so a difference shows only if its
    // effect is still there at the end.
    In(c.Stream);
    ref.Feed(c.Stream);
    EXPECT_EQ(Differences(ref), "");
  }
}

}  // namespace
