// The history view's text: history rows then the screen's, as Unicode, and
// the case-insensitive search over them.
#include "app/history_snapshot.h"

#include <gtest/gtest.h>

#include "common/ring_state.h"
#include "decoders/console_decoder.h"
#include "link/rx_ring.h"
#include "support/fixtures.h"
#include "terminal/screen.h"
#include "terminal/scroll_history.h"

namespace {

class HistorySnapshot : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAllState();
    // The screen state points at the fixture's own history, so TearDown resets it while that
    // member still exists.
    ScreenState.History = &History;
    // Two rows leave the screen; the screen keeps "on screen" in row 1.
    Feed("Gamma delta \xc4\xc9\xb3\r\nalpha \x80\xa1 word\r\n\x1b[24;1H\n\n");
    // The two line feeds on row 24 have scrolled the Gamma and alpha rows into the history, so row
    // 1 is blank before this text.
    Feed("\x1b[1;1Hon screen WORD");
  }
  void TearDown() override { ResetAllState(); }
  TScrollHistory History{10};
  THistorySnapshot Snapshot;
};

TEST_F(HistorySnapshot, HistoryRowsThenTheScreenAsUnicode) {
  Snapshot.Take(&History);
  ASSERT_EQ(Snapshot.HistoryLines(), 2);
  ASSERT_EQ(Snapshot.LineCount(), 2 + ScreenRows);
  EXPECT_EQ(Snapshot.LineText(0), QString::fromUtf8("Gamma delta ─╔│"));
  EXPECT_EQ(Snapshot.LineText(1), QString::fromUtf8("alpha Çí word"));
  EXPECT_EQ(Snapshot.LineText(2), "on screen WORD");
  EXPECT_EQ(Snapshot.LineText(3), "");
  // A stretch over lines: each line trimmed, joined by line feeds.
  EXPECT_EQ(Snapshot.Text({0, 12}, {2, 2}), QString::fromUtf8("─╔│\nalpha Çí word\non"));
  // The end column is exclusive: columns 0 to 5 come back, and the blank in column 5 stays because
  // it is not at the row's end.
  EXPECT_EQ(Snapshot.Text({1, 6}, {1, 0}), "alpha ");  // either order

  // Received data after the opening changes nothing in the snapshot.
  Feed("\x1b[1;1Hchanged");
  EXPECT_EQ(Snapshot.LineText(2), "on screen WORD");
  THistorySnapshot screenOnly;
  screenOnly.Take(nullptr);
  EXPECT_EQ(screenOnly.LineCount(), ScreenRows);
  EXPECT_EQ(screenOnly.LineText(0), "changeden WORD");
}

TEST_F(HistorySnapshot, FindIgnoresCaseAndGoesRoundTheEnd) {
  Snapshot.Take(&History);
  // Both positions lie outside the text, because a search tries its From position last: starting
  // at {0, 0} would pass over a match there until the search had gone round.
  const THistoryPosition end{Snapshot.LineCount(), 0}, start{-1, 0};
  // Columns count cells: in "alpha Çí word" the glyphs stand at 6 and 7 and "word" at 9. "word "
  // matches there too, although LineText ends at the d, so the search sees the blanks that
  // trimming removes.
  const struct {
    const char* What;
    QString Text;
    THistoryPosition From;
    bool Backward;
    bool Found;
    THistoryPosition At;
  } cases[] = {
      {"forward from the start", "word", start, false, true, {1, 9}},
      {"the next one", "word", {1, 9}, false, true, {2, 10}},
      {"round the end", "word", {2, 10}, false, true, {1, 9}},
      {"backward from the end", "WORD", end, true, true, {2, 10}},
      {"the one before", "Word", {2, 10}, true, true, {1, 9}},
      {"backward round the start", "word", {1, 9}, true, true, {2, 10}},
      {"the only match, from itself", "gamma", {0, 0}, false, true, {0, 0}},
      {"a glyph's other case", QString::fromUtf8("ÇÍ"), start, false, true, {1, 6}},
      {"box drawing", QString::fromUtf8("─╔│"), end, true, true, {0, 12}},
      {"across the blanks at a line's end", "word ", start, false, true, {1, 9}},
      {"nowhere", "epsilon", start, false, false, {}},
      {"a character no cell shows", QString::fromUtf8("€"), start, false, false, {}},
      {"nothing to find", "", start, false, false, {}},
  };
  for (const auto& c : cases) {
    // No line has this position, so a Find that reports success without setting it fails the
    // comparison below.
    THistoryPosition at{-5, -5};
    EXPECT_EQ(Snapshot.Find(c.Text, c.From, c.Backward, at), c.Found) << c.What;
    if (c.Found) {
      EXPECT_EQ(at, c.At) << c.What;
    }
  }
}

// Console mode's characters beyond the code page: the history keeps them
// beside its rows (also when a slot is reused or the count changes), and the
// snapshot's lines, stretches and find have them, a wide one once over its
// two cells.
TEST(HistorySnapshotCharacters, ConsoleCellsKeepTheirCharacters) {
  ResetAllState();
  TScrollHistory history{3};
  ScreenState.History = &history;
  TConsoleDecoder console;
  RxRing.Console = &console;
  const auto in = [](std::string_view bytes) {
    RingStore(reinterpret_cast<const uint8_t*>(bytes.data()), int32_t(bytes.size()));
    while (ProcessRingStep() > 0) {
    }
  };
  // Five rows leave the screen; the ring of three reuses the slots of the
  // first two (one of them held characters).
  in("\xe2\x97\x8f old\r\nplain 1\r\n"
     "\xe2\x97\x8f sshd \xe2\x9c\x93 \xce\xa9 \xe2\x86\x92 x?\r\n"
     "\xe4\xb8\xad\xe6\x96\x87 wide \xc3\xbc\r\nplain 4\r\n\x1b[24;1H\n\n\n\n\n");
  in("\x1b[1;1Hscreen \xcf\x89 \xe2\x97\x8f");
  const QString sshd = QString::fromUtf8("● sshd ✓ Ω → x?");
  const QString wide = QString::fromUtf8("中文 wide ü");
  THistorySnapshot snapshot;
  snapshot.Take(&history);
  ASSERT_EQ(snapshot.HistoryLines(), 3);
  EXPECT_EQ(snapshot.LineText(0), sshd);
  EXPECT_EQ(snapshot.LineText(1), wide);
  EXPECT_EQ(snapshot.LineText(2), "plain 4");
  EXPECT_EQ(snapshot.LineText(3), QString::fromUtf8("screen ω ●"));
  EXPECT_EQ(snapshot.LineLength(1), 11);  // the wide ones take two cells each
  TGlyphPart part;
  EXPECT_EQ(snapshot.CellCharacter(1, 3, &part), U'文');
  EXPECT_EQ(part, TGlyphPart::RightHalf);
  EXPECT_EQ(snapshot.Text({0, 7}, {1, 3}), QString::fromUtf8("✓ Ω → x?\n中文"));
  EXPECT_EQ(snapshot.Text({1, 1}, {1, 5}), QString::fromUtf8("文 "));

  const THistoryPosition start{-1, 0}, end{snapshot.LineCount(), 0};
  const struct {
    const char* What;
    const char* Text;
    THistoryPosition From;
    bool Backward;
    bool Found;
    THistoryPosition At, End;
  } cases[] = {
      {"a character's other case", "ω", start, false, true, {0, 9}, {0, 10}},
      {"characters and bytes", "✓ Ω → X", start, false, true, {0, 7}, {0, 14}},
      {"a code page glyph after them", "x?", start, false, true, {0, 13}, {0, 15}},
      {"wide ones, two cells each", "中文 w", start, false, true, {1, 0}, {1, 6}},
      {"not from a right half", "文", end, true, true, {1, 2}, {1, 4}},
      {"the screen's row", "Ω ●", {0, 9}, false, true, {3, 7}, {3, 10}},
      {"backward round the start", "●", {0, 0}, true, true, {3, 9}, {3, 10}},
      {"a character no cell shows", "€", start, false, false, {}, {}},
      {"a character not in that order", "Ω ✓", start, false, false, {}, {}},
  };
  for (const auto& c : cases) {
    THistoryPosition at{-5, -5}, to{-5, -5};
    EXPECT_EQ(snapshot.Find(QString::fromUtf8(c.Text), c.From, c.Backward, at, &to), c.Found)
        << c.What;
    if (c.Found) {
      EXPECT_EQ(at, c.At) << c.What;
      EXPECT_EQ(to, c.End) << c.What;
    }
  }

  // A smaller count keeps the newest rows with their characters.
  history.SetCapacity(2);
  snapshot.Take(&history);
  EXPECT_EQ(snapshot.LineText(0), wide);
  EXPECT_EQ(snapshot.LineText(1), "plain 4");
  history.Clear();
  in("\x1b[1;1H\x1b[2K\xe2\x86\x92 new\x1b[24;1H\n");
  snapshot.Take(&history);
  ASSERT_EQ(snapshot.HistoryLines(), 1);
  EXPECT_EQ(snapshot.LineText(0), QString::fromUtf8("→ new"));
  RxRing.Console = nullptr;
  ResetAllState();
}

}  // namespace
