// Character output, wrapping, scrolling, tabs, insert mode, clamping, the
// shadow grid, bells and the log hook.
#include "terminal/screen.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/log_file.h"
#include "common/bell_state.h"
#include "link/rx_ring.h"
#include "support/fixtures.h"
#include "terminal/text_cursor.h"

namespace {

class Screen : public ::testing::Test {
 protected:
  void SetUp() override { ResetAllState(); }
  // Bytes go straight to PutChar and bypass the decoders, so an ESC here is just another control
  // byte and starts no sequence.
  static void Put(std::string_view s) {
    for (char c : s) PutChar(uint8_t(c));
  }
  static void At(int col, int row) { MoveCursor(col, row); }
  // Column first, the reverse of the row,column order in ScreenDump's cursor line.
  static std::pair<int, int> Cursor() { return {ScreenState.CursorCol, ScreenState.CursorRow}; }
};

std::string Row(char c, int n) { return std::string(size_t(n), c); }

TEST_F(Screen, DeferredWrapAndScrollAtTheBottom) {
  Put(Row('a', 80));
  // Column 81 is one past the last cell and marks a wrap that waits for the next printable byte.
  // The b then lands in column 1 of row 2 and leaves the cursor at column 2.
  EXPECT_EQ(Cursor(), std::make_pair(81, 1)) << "wrap is pending, not done";
  Put("b");
  EXPECT_EQ(Cursor(), std::make_pair(2, 2));
  EXPECT_EQ(ScreenLine(2), "b");

  At(1, 24);
  Put(Row('z', 80));
  EXPECT_EQ(Cursor(), std::make_pair(81, 24));
  Put("y");
  EXPECT_EQ(ScreenLine(23), Row('z', 80)) << "the region scrolled up before the wrap";
  EXPECT_EQ(ScreenLine(24), "y");
  EXPECT_EQ(ScreenLine(1), "b") << "row 1 (the old row 2) moved up";
}

TEST_F(Screen, ControlBytesMoveTheCursor) {
  struct Case {
    int col, row;
    std::string bytes;
    int wantCol, wantRow;
  } cases[] = {
      {81, 5, "\r", 1, 5},     // CR at the pending wrap: same row
      {1, 5, "\b", 1, 5},      // BS at column 1 does nothing
      {81, 5, "\b", 80, 5},    // BS from the pending wrap
      {10, 5, "\n", 10, 6},    // LF keeps the column
      {10, 5, "\v\f", 10, 7},  // VT and FF act as LF
      {1, 5, "\t", 9, 5},           {9, 5, "\t", 17, 5},
      {80, 5, "\t", 81, 5},         {81, 5, "\t", 9, 6},  // wraps first
      {3, 5, "\x01\x1b\x7f", 4, 5},  // other controls do nothing; 0x7F is printable
  };
  for (const Case& c : cases) {
    ResetAllState();
    // The cursor is set directly because MoveCursor clamps to column 80 and could not produce the
    // pending wrap at 81.
    ScreenState.CursorCol = c.col;
    ScreenState.CursorRow = c.row;
    Put(c.bytes);
    EXPECT_EQ(Cursor(), std::make_pair(c.wantCol, c.wantRow))
        << "bytes " << c.bytes.size() << " from col " << c.col;
  }
}

TEST_F(Screen, TabWritesSpacesOverOldText) {
  Put(Row('x', 20));
  At(1, 1);
  Put("\t");
  // The tab moves from column 1 to 9 and blanks columns 1 to 8, so 12 of the 20 x's remain.
  EXPECT_EQ(ScreenLine(1), "        " + Row('x', 12));
  At(80, 2);
  Put("q");
  At(80, 2);
  Put("\t");
  EXPECT_EQ(ShadowCell(80, 2), ' ');
  EXPECT_EQ(Cursor(), std::make_pair(81, 2));
}

TEST_F(Screen, LineFeedScrollsOnlyWhenLeavingTheRegionBottom) {
  Put("top");
  At(5, 24);
  Put("\n");
  EXPECT_EQ(Cursor(), std::make_pair(5, 24));
  EXPECT_EQ(ScreenLine(1), "") << "scrolled away";

  ResetAllState();
  Put("top");
  // The region is now rows 1 to 20, which leaves row 24 outside it. Line feeds there can neither
  // scroll nor move further down.
  ScreenState.ScrollBottom = 20;
  At(1, 24);
  Put("below\n\n");
  EXPECT_EQ(Cursor(), std::make_pair(6, 24)) << "below the region the cursor sticks at 24";
  EXPECT_EQ(ScreenLine(1), "top");
  EXPECT_EQ(ScreenLine(24), "below");

  // On the region's last row the line feed scrolls instead of moving: x goes from row 20 to 19 and
  // the cursor stays on row 20.
  At(1, 20);
  Put("x\n");
  EXPECT_EQ(Cursor(), std::make_pair(2, 20));
  EXPECT_EQ(ScreenLine(19), "x");
  EXPECT_EQ(ScreenLine(24), "below") << "rows below the region stay";
}

TEST_F(Screen, ScrollRegionMovesOnlyItsColumnsAndRows) {
  for (int r = 1; r <= 5; ++r) {
    At(1, r);
    Put(Row(char('0' + r), 10));
  }
  // Direction +1 moves the block in columns 3 to 5 up by one row. Row 2 takes 333 from row 3, row
  // 3 takes 444 from row 4, and the vacated part of row 4 is blanked.
  ScrollRegion(3, 2, 5, 4, +1);
  EXPECT_EQ(ScreenLine(1), "1111111111");
  EXPECT_EQ(ScreenLine(2), "2233322222");
  EXPECT_EQ(ScreenLine(3), "3344433333");
  EXPECT_EQ(ScreenLine(4), "44   44444");
  EXPECT_EQ(ScreenLine(5), "5555555555");
  // Direction -1 moves the same block down, so rows 3 and 4 get their own digits back and the gap
  // opens in row 2.
  ScrollRegion(5, 4, 3, 2, -1);  // corners in any order
  EXPECT_EQ(ScreenLine(2), "22   22222");
  EXPECT_EQ(ScreenLine(3), "3333333333");
  EXPECT_EQ(ScreenLine(4), "4444444444");
  ScrollRegion(1, 7, 80, 7, +1);  // a single row is just blanked
  EXPECT_EQ(ScreenLine(7), "");
}

TEST_F(Screen, InvalidDirectionsAreReportedAndChangeNothing) {
  MessageCapture messages;
  Put("abc");
  const std::string before = ScreenDump();
  // Zeroed so that the count below comes from these two calls alone. It ends at 1, as ShiftLine
  // does not add to it.
  ScrollCount = 0;
  ScrollRegion(1, 1, 80, 24, 0);
  ShiftLine(1, 80, 1, 2);
  EXPECT_EQ(ScreenDump(), before);
  EXPECT_EQ(ScrollCount, 1) << "counted whatever the direction";
  ASSERT_EQ(messages.Texts.size(), 2u);
  EXPECT_EQ(messages.Texts[0], "\r      invalid screen scroll value (+1,-1 required)      \r");
  EXPECT_EQ(messages.Texts[1], "\r      invalid line scroll value (+1,-1 required)      \r");
}

TEST_F(Screen, InsertModeShiftsExceptInTheLastColumn) {
  Put("abcdef");
  ScreenState.InsertMode = true;
  At(2, 1);
  // X pushes bcdef one column right, then Y pushes it once more, so both land between a and b in
  // typing order.
  Put("XY");
  EXPECT_EQ(ScreenLine(1), "aXYbcdef");
  At(80, 2);
  Put("p");
  At(80, 2);
  Put("q");
  EXPECT_EQ(ShadowCell(80, 2), 'q') << "column 80 overwrites";
  EXPECT_EQ(ShadowCell(79, 2), ' ');
  At(1, 3);
  Put(Row('m', 80));
  At(1, 3);
  Put("\t");
  EXPECT_EQ(ScreenLine(3), "        " + Row('m', 72)) << "a tab never shifts";

  // A shift of -1 closes up to the left, and the a in column 1 is lost.
  ShiftLine(1, 80, 1, -1);
  EXPECT_EQ(ScreenLine(1), "XYbcdef");
}

TEST_F(Screen, EveryOperationClamps) {
  MoveCursor(0, 30);
  EXPECT_EQ(Cursor(), std::make_pair(1, 24));
  MoveCursor(-1, 5);
  EXPECT_EQ(Cursor(), std::make_pair(1, 5));
  // The extreme int values check that clamping does not overflow on the way to column 80 and row
  // 1.
  MoveCursor(2147483647, -2147483647 - 1);
  EXPECT_EQ(Cursor(), std::make_pair(80, 1));

  for (int r = 1; r <= 24; ++r) {
    At(1, r);
    Put(Row('#', 80));
  }
  // The corners are given in reverse, yet the whole 80 by 24 screen is cleared.
  ClearCells(80, 24, 1, 1);
  for (int r = 1; r <= 24; ++r) EXPECT_EQ(ScreenLine(r), "") << r;

  At(1, 3);
  Put(Row('#', 80));
  // Columns 200 and -5 become -5 to 200, then 1 to 80.
  ClearCells(200, 3, -5, 3);  // ordered, then clamped
  EXPECT_EQ(ScreenLine(3), "");
  At(1, 24);
  Put("abc");
  ShiftLine(-100, 100, 99, +1);  // columns 1..80 of row 24
  EXPECT_EQ(ScreenLine(24), " abc");
  At(1, 1);
  Put("xyz");
  ShiftLine(100, -100, -99, -1);  // columns 1..80 of row 1
  EXPECT_EQ(ScreenLine(1), "yz");
  At(1, 3);
  Put("x");
  ScrollRegion(-1, -1, 99999, 99999, -1);
  EXPECT_EQ(ScreenLine(4), "x") << "row 3 moved down one";
}

TEST_F(Screen, BellsAreCappedAtSixteen) {
  // Twenty bells leave sixteen pending, and none of them moves the cursor.
  Put(std::string(20, '\a'));
  EXPECT_EQ(PendingBells.load(), 16);
  EXPECT_EQ(Cursor(), std::make_pair(1, 1));
}

TEST_F(Screen, ShadowGridAndCursorHook) {
  PutChar(0xC4);
  EXPECT_EQ(ShadowCell(1, 1), '?');
  EXPECT_FALSE(TextCursor.CursorMoved) << "bytes from 0x7F up do not mark the cursor moved";
  PutChar(0x41);
  EXPECT_EQ(ShadowCell(2, 1), 'A');
  EXPECT_TRUE(TextCursor.CursorMoved);
  EXPECT_TRUE(TextCursor.Shown) << "lit at once";
  EXPECT_EQ(ScreenState.LastByte, 0x41);

  // Clears the flags left by the A, so that a mark made by the next two bytes would show. The form
  // feed moves the cursor down a row but still does not set CursorMoved.
  TextCursor = TTextCursor{};
  PutChar('\a');
  PutChar('\f');
  EXPECT_FALSE(TextCursor.CursorMoved);

  ScreenState.CursorVisible = false;
  PutChar('x');
  EXPECT_TRUE(TextCursor.CursorMoved);
  EXPECT_FALSE(TextCursor.Shown) << "an invisible cursor is not lit";
}

TEST_F(Screen, LogGetsPrintablesAndLineControlsFlushedAtCr) {
  const std::string path = ::testing::TempDir() + "screen_log.txt";
  Log.LogFile = std::fopen(path.c_str(), "wb");
  ASSERT_NE(Log.LogFile, nullptr);
  // Full buffering holds the bytes in memory, so the file read back shows only what has been
  // flushed explicitly.
  std::setvbuf(Log.LogFile, nullptr, _IOFBF, 4096);
  Log.Logging = true;
  auto contents = [&] {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  };
  // Of these bytes and the two below, only the A reaches the log: BEL, 0x01, VT, 0xC4 and 0x7F are
  // left out.
  Put("A\a\x01\x0b");
  PutChar(0xC4);
  PutChar(0x7F);
  EXPECT_EQ(contents(), "") << "nothing flushed before a CR";
  Put("\r");
  EXPECT_EQ(contents(), "A\r");
  Put("\n\tB\b\r");
  EXPECT_EQ(contents(), "A\r\n\tB\b\r");
  // Closed before the file is removed, so no later write goes to a deleted file.
  LogClose();
  Log.Logging = false;
  std::filesystem::remove(path);
}

TEST_F(Screen, FailingLogWriteEndsLoggingSilently) {
  // This device opens normally but fails writes for lack of space, and with a buffered stream the
  // error may surface only at the flush on CR.
  Log.LogFile = std::fopen("/dev/full", "wb");
  ASSERT_NE(Log.LogFile, nullptr);
  Log.Logging = true;
  MessageCapture messages;
  Put("hello\r");
  EXPECT_FALSE(Log.Logging);
  EXPECT_EQ(Log.LogFile, nullptr);
  EXPECT_TRUE(messages.Texts.empty());
  EXPECT_EQ(ScreenLine(1), "hello") << "the screen goes on";
}

}  // namespace
