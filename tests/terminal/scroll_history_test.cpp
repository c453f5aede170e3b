// The history: which rows that leave the screen are kept, as what, in what
// order, and within what bound.
#include "terminal/scroll_history.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/terminal_reset.h"
#include "support/fixtures.h"
#include "terminal/screen.h"

namespace {

// Lends its own History to the global ScreenState. The pointer is set after the reset, which puts
// that record back to its start value, and TearDown resets again so that no pointer to History
// outlives the fixture.
class ScrollHistory : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAllState();
    ScreenState.History = &History;
  }
  void TearDown() override { ResetAllState(); }
  // The rows kept, oldest first, trailing blanks left off.
  std::vector<std::string> Kept() const {
    std::vector<std::string> rows;
    for (int32_t i = 0; i < History.Count(); ++i) {
      std::string row(reinterpret_cast<const char*>(History.Row(i)), ScreenCols);
      // For a blank row the search gives npos, and npos + 1 wraps to 0, so the whole row is erased
      // and an empty string is kept.
      row.erase(row.find_last_not_of(' ') + 1);
      rows.push_back(row);
    }
    return rows;
  }
  TScrollHistory History{100};
};

TEST_F(ScrollHistory, RowsLeavingTheTopOfARegionFromRowOne) {
  using Rows = std::vector<std::string>;
  // The literals are split before D and E because both are hex digits and would otherwise be read
  // as part of the \x1b escape.
  const struct {
    const char* What;
    std::string Bytes;
    Rows Want;
  } cases[] = {
      {"a line feed at the bottom", "first\x1b[24;1H\n", {"first"}},
      {"lines in order", "one\r\ntwo\r\nthree\x1b[24;1H\n\n\n", {"one", "two", "three"}},
      {"index",
       "first\x1b[24;1H\x1b"
       "D",
       {"first"}},
      {"next line",
       "first\x1b[24;1H\x1b"
       "E",
       {"first"}},
      {"a wrap at the bottom", "first\x1b[24;80Hxy", {"first"}},
      {"a region of rows 1 to 20", "first\x1b[1;20r\x1b[20;1H\n", {"first"}},
      {"glyphs as their bytes, blanks trimmed",
       "\xc4\xdb?A \x7f  \x1b[24;1H\n",
       {"\xc4\xdb?A \x7f"}},
      {"a region from row 5", "\x1b[5;24r\x1b[5;1Hfifth\x1b[24;1H\n", {}},
      {"a line feed below the region", "first\x1b[1;20r\x1b[24;1H\n", {}},
      {"deleting a line", "first\x1b[1;1H\x1b[M", {}},
      {"inserting a line", "first\x1b[1;1H\x1b[L", {}},
      {"reverse index at the top", "first\x1b[1;1H\x1bM", {}},
  };
  for (const auto& c : cases) {
    // Each case needs the history attached anew after the reset, and emptied so that no rows carry
    // over.
    ResetAllState();
    History.Clear();
    ScreenState.History = &History;
    Feed(c.Bytes);
    EXPECT_EQ(Kept(), c.Want) << c.What;
  }
}

TEST_F(ScrollHistory, TheCountBoundsTheRowsKept) {
  using Rows = std::vector<std::string>;
  // A region of rows 1 and 2: each new line sends the one before the last away.
  History.SetCapacity(3);
  Feed("\x1b[1;2r\x1b[1;1H1\r\n2");
  for (const char* line : {"3", "4", "5", "6", "7"}) Feed(std::string("\r\n") + line);
  EXPECT_EQ(Kept(), (Rows{"3", "4", "5"}));
  History.SetCapacity(10);  // growing keeps all
  EXPECT_EQ(Kept(), (Rows{"3", "4", "5"}));
  // The 8 sends 6 into the history, which now has room for it without dropping 3.
  Feed("\r\n8");
  EXPECT_EQ(Kept(), (Rows{"3", "4", "5", "6"}));
  History.SetCapacity(2);  // shrinking keeps the newest
  EXPECT_EQ(Kept(), (Rows{"5", "6"}));
  // At capacity 2 the arriving 7 displaces the oldest row, 5.
  Feed("\r\n9");
  EXPECT_EQ(Kept(), (Rows{"6", "7"}));
  History.SetCapacity(0);  // nothing kept
  Feed("\r\n10");
  EXPECT_EQ(History.Count(), 0);
  // A capacity above MaxRows is cut down to MaxRows.
  EXPECT_EQ(TScrollHistory(TScrollHistory::MaxRows + 1).Capacity(), TScrollHistory::MaxRows);
}

TEST_F(ScrollHistory, ResetAndClearsLeaveItAlone) {
  Feed("kept\x1b[24;1H\n");
  // Neither call may touch the history, and only the explicit Clear below empties it.
  ResetTerminal();
  ClearTextLayer();
  EXPECT_EQ(Kept(), (std::vector<std::string>{"kept"}));
  History.Clear();
  EXPECT_EQ(History.Count(), 0);
}

}  // namespace
