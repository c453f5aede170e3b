// Whatever mix of writes, clears, scrolls and shifts the screen goes through,
// the text layer shows exactly what a fresh drawing of the cells would: every
// cell's glyph is the one the shadow grid records, with the colours and style
// it was written with, and the pixels equal those cells drawn anew.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "graphics/palette.h"
#include "graphics/screen_font.h"
#include "support/fixtures.h"
#include "terminal/screen.h"
#include "terminal/text_layer.h"

namespace {

bool operator==(const TCellPicture& a, const TCellPicture& b) {
  return a.Glyph == b.Glyph && a.Text == b.Text && a.Background == b.Background &&
         a.Style == b.Style;
}

// The reference: what each cell must show, moved by the operations' own rules.
struct Model {
  TCellPicture Cell[ScreenRows + 1][ScreenCols + 1];

  static TCellPicture Blank() {
    const Colour c = VtPalette[ScreenState.BackColour & 7] & 0xFFFFFF;
    return {' ', c, c, 0};
  }
  void Fill() {
    for (auto& row : Cell) std::fill(std::begin(row), std::end(row), Blank());
  }
  void Clear(int l, int t, int r, int b) {
    for (int y = t; y <= b; ++y)
      for (int x = l; x <= r; ++x) Cell[y][x] = Blank();
  }
  void Scroll(int l, int t, int r, int b, int dir) {
    if (dir == +1)
      for (int y = t; y < b; ++y) std::copy(&Cell[y + 1][l], &Cell[y + 1][r + 1], &Cell[y][l]);
    else
      for (int y = b; y > t; --y) std::copy(&Cell[y - 1][l], &Cell[y - 1][r + 1], &Cell[y][l]);
    Clear(l, dir == +1 ? b : t, r, dir == +1 ? b : t);
  }
  void Shift(int l, int r, int row, int dir) {
    TCellPicture* c = Cell[row];
    if (dir == +1)
      std::copy_backward(c + l, c + r, c + r + 1);
    else
      std::copy(c + l + 1, c + r + 1, c + l);
    c[dir == +1 ? l : r] = Blank();
  }
};

// Corners as the screen operations take them: ordered, then clamped.
void Order(int a, int b, int hi, int& lo, int& up) {
  lo = std::clamp(std::min(a, b), 1, hi);
  up = std::clamp(std::max(a, b), 1, hi);
}

class TextLayerInvariant : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAllState();
    model.Fill();
  }
  void TearDown() override { ResetAllState(); }

  // Cell records and shadow grid against the model; empty when they agree.
  std::string CellDifferences() const {
    std::string d;
    for (int r = 1; r <= ScreenRows; ++r)
      for (int c = 1; c <= ScreenCols; ++c) {
        const TCellPicture& want = model.Cell[r][c];
        const uint8_t shadow = want.Glyph >= 32 && want.Glyph <= 126 ? want.Glyph : '?';
        if (!(TextLayerCell(c, r) == want) || ShadowCell(c, r) != shadow) {
          d += " (" + std::to_string(c) + "," + std::to_string(r) + ")";
          if (d.size() > 200) return d;
        }
      }
    return d;
  }
  // Pixels against a fresh layer on which the model's cells are drawn.
  bool PixelsMatchAFreshDrawing() const {
    TextLayerRender();
    const QImage shown = TextLayerImage().copy();
    TextLayerSetup(ScreenFont, CellWidth, CellHeight);
    for (int r = 1; r <= ScreenRows; ++r)
      for (int c = 1; c <= ScreenCols; ++c) {
        const TCellPicture& p = model.Cell[r][c];
        TextLayerDrawGlyph(c, r, p.Glyph, p.Text, p.Background, p.Style);
      }
    TextLayerRender();
    return TextLayerImage() == shown;
  }

  Model model;
};

TEST_F(TextLayerInvariant, RandomScreenOperationsKeepPixelsEqualToAFreshDrawing) {
  std::mt19937 rng(12);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  std::string log;  // the operations since the last check, for the failure message
  for (int step = 0; step < 1500; ++step) {
    const int op = pick(0, 9);
    if (op <= 2) {  // a run of characters with fresh attributes, maybe inserting
      ScreenState.ForeColour = pick(0, 7);
      ScreenState.BackColour = pick(0, 7);
      ScreenState.FontStyle = uint8_t(pick(0, 15));
      ScreenState.Dim = pick(0, 1);
      ScreenState.Reverse = pick(0, 1);
      ScreenState.InsertMode = pick(0, 3) == 0;
      const int row = pick(1, 24), col = pick(1, 80), n = pick(1, 81 - col);
      MoveCursor(col, row);
      for (int i = 0; i < n; ++i) {
        const uint8_t b = pick(0, 9) == 0 ? uint8_t(pick(0x7F, 0xFF)) : uint8_t(pick(0x20, 0x7E));
        const int c = ScreenState.CursorCol;
        if (ScreenState.InsertMode && c < 80) model.Shift(c, 80, row, +1);
        PutChar(b);
        model.Cell[row][c] = TextLayerCell(c, row);  // as just drawn, never copied
        ASSERT_EQ(model.Cell[row][c].Glyph, b);
      }
      ScreenState.InsertMode = false;
      log += " write" + std::to_string(n) + "@" + std::to_string(col) + "," + std::to_string(row);
    } else if (op == 3) {  // line feeds: scrolling at the region's bottom
      ScreenState.BackColour = pick(0, 7);
      const int t = pick(1, 24), b = pick(t, 24);
      ScreenState.ScrollTop = t;
      ScreenState.ScrollBottom = b;
      MoveCursor(pick(1, 80), pick(0, 1) ? b : pick(1, 24));
      const int row = ScreenState.CursorRow;
      PutChar('\n');
      if (row == b) model.Scroll(1, t, 80, b, +1);
      ScreenState.ScrollTop = 1;
      ScreenState.ScrollBottom = 24;
      log += " lf" + std::to_string(row) + "[" + std::to_string(t) + "," + std::to_string(b) + "]";
    } else if (op == 4) {
      ScreenState.BackColour = pick(0, 7);
      const int x1 = pick(-5, 85), y1 = pick(-3, 27), x2 = pick(-5, 85), y2 = pick(-3, 27);
      ClearCells(x1, y1, x2, y2);
      int l, r, t, b;
      Order(x1, x2, 80, l, r);
      Order(y1, y2, 24, t, b);
      model.Clear(l, t, r, b);
      log += " clear";
    } else if (op <= 7) {  // regions of every width, full rows included
      ScreenState.BackColour = pick(0, 7);
      const bool full = pick(0, 1);
      const int x1 = full ? 1 : pick(-5, 85), x2 = full ? 80 : pick(-5, 85);
      const int y1 = pick(-3, 27), y2 = pick(-3, 27), dir = pick(0, 1) ? +1 : -1;
      ScrollRegion(x1, y1, x2, y2, dir);
      int l, r, t, b;
      Order(x1, x2, 80, l, r);
      Order(y1, y2, 24, t, b);
      model.Scroll(l, t, r, b, dir);
      log += " scroll" + std::to_string(dir) + "[" + std::to_string(l) + ".." + std::to_string(r) +
             "," + std::to_string(t) + ".." + std::to_string(b) + "]";
    } else if (op == 8) {
      ScreenState.BackColour = pick(0, 7);
      const int x1 = pick(-5, 85), x2 = pick(-5, 85), row = pick(-2, 26);
      const int dir = pick(0, 1) ? +1 : -1;
      ShiftLine(x1, x2, row, dir);
      int l, r;
      Order(x1, x2, 80, l, r);
      model.Shift(l, r, std::clamp(row, 1, 24), dir);
      log += " shift" + std::to_string(dir);
    } else {
      TextLayerRender();  // part-way, as the window's repaint does
      log += " render";
    }
    const std::string diff = CellDifferences();
    ASSERT_EQ(diff, "") << "step " << step << " after" << log;
    if (step % 50 == 49) {
      ASSERT_TRUE(PixelsMatchAFreshDrawing()) << "step " << step << " after" << log;
      log.clear();
    }
  }
  EXPECT_TRUE(PixelsMatchAFreshDrawing());
}

// Whole-screen scrolls between renders, up and down, by fewer and by more
// rows than the screen has, mixed with new lines: the render moves the
// picture and draws only what is new, with the same pixels.
TEST_F(TextLayerInvariant, WholeScreenScrollsBetweenRendersKeepThePixels) {
  std::mt19937 rng(27);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  for (int step = 0; step < 400; ++step) {
    ScreenState.ForeColour = pick(0, 7);
    ScreenState.BackColour = pick(0, 7);
    const int row = pick(0, 1) ? 24 : pick(1, 24), n = pick(1, 80);
    MoveCursor(1, row);
    for (int c = 1; c <= n; ++c) {
      PutChar(uint8_t(pick(0x20, 0x7E)));
      model.Cell[row][c] = TextLayerCell(c, row);
    }
    const int dir = pick(0, 3) == 0 ? -1 : +1, times = pick(0, 1) ? pick(1, 3) : pick(20, 30);
    for (int i = 0; i < times; ++i) {
      ScrollRegion(1, 1, 80, 24, dir);
      model.Scroll(1, 1, 80, 24, dir);
    }
    if (pick(0, 2) == 0) TextLayerRender();
    if (step % 20 == 19) {
      ASSERT_TRUE(PixelsMatchAFreshDrawing()) << "step " << step;
    }
  }
}

}  // namespace
