// Colour choice of DrawCell on real pixels, the code page 437 map, draw
// suppression, and the text layer's rendering staying exact through scrolls.
#include "terminal/cell_drawing.h"

#include <gtest/gtest.h>

#include <QPainter>

#include "graphics/palette.h"
#include "graphics/screen_font.h"
#include "link/rx_ring.h"
#include "support/fixtures.h"
#include "terminal/screen.h"
#include "terminal/text_layer.h"

namespace {

class CellDrawing : public ::testing::Test {
 protected:
  void SetUp() override { ResetAllState(); }
  // Pixel colours of cell (col, row) after a render: a corner pixel of a
  // full-block glyph (text colour) and of a space (background colour).
  static Colour PixelAt(int col, int row, int dx, int dy) {
    TextLayerRender();
    return RgbToColour(
        TextLayerImage().pixel((col - 1) * CellWidth + dx, (row - 1) * CellHeight + dy));
  }
};

TEST_F(CellDrawing, PaletteHalvesFollowDimmableTextDimAndReverse) {
  // Distinct values so every entry can be recognised on the pixels.
  for (int i = 0; i < 16; ++i) VtPalette[i] = MakeColour(10 * i + 5, 200 - 10 * i, 3 * i);
  struct Case {
    int dimmable, fore, back;
    bool dim, reverse;
    int wantText, wantBack;  // palette entries
  } cases[] = {
      {0, 7, 0, false, false, 15, 0},
      {0, 7, 0, true, false, 7, 0},
      {1, 7, 0, true, false, 15, 0},
      {2, 7, 0, true, false, 15, 0},
      {0, 2, 4, false, false, 10, 4},
      {1, 2, 4, false, false, 10, 4},
      {2, 2, 4, false, false, 10, 12},
      {2, 2, 0, false, false, 10, 0},
      {0, 7, 0, false, true, 0, 15},
      {2, 3, 5, true, true, 13, 11},
      {0, 3, 5, true, true, 5, 3},
      {7, 1, 6, false, false, 9, 14},  // any other value: "bright #2"
  };
  for (const Case& c : cases) {
    ScreenState.DimmableText = c.dimmable;
    ScreenState.ForeColour = c.fore;
    ScreenState.BackColour = c.back;
    ScreenState.Dim = c.dim;
    ScreenState.Reverse = c.reverse;
    DrawCell(ScreenState, 1, 1, 0xDB);  // full block: its pixels are the text colour
    DrawCell(ScreenState, 2, 1, ' ');
    const std::string what = "dimmable " + std::to_string(c.dimmable) + " fore " +
                             std::to_string(c.fore) + " back " + std::to_string(c.back);
    EXPECT_EQ(PixelAt(1, 1, CellWidth / 2, CellHeight / 2), VtPalette[c.wantText]) << what;
    EXPECT_EQ(PixelAt(2, 1, 0, 0), VtPalette[c.wantBack]) << what;
  }
}

TEST_F(CellDrawing, ClearedCellsUseTheDimHalf) {
  ScreenState.DimmableText = 2;
  ScreenState.BackColour = 4;
  DrawCell(ScreenState, 1, 1, ' ');
  ClearCells(2, 1, 2, 1);
  EXPECT_EQ(PixelAt(1, 1, 0, 0), VtPalette[12]);
  EXPECT_EQ(PixelAt(2, 1, 0, 0), VtPalette[4]);
}

TEST_F(CellDrawing, CharMapIsCodePage437WithTwoExceptions) {
  const std::pair<uint8_t, char32_t> samples[] = {
      {0x7F, 0x2302}, {0x80, 0x00C7}, {0x9B, 0x00A2}, {0xB0, 0x2591}, {0xB1, 0x2592},
      {0xB3, 0x2502}, {0xC4, 0x2500}, {0xC9, 0x2554}, {0xDB, 0x2588}, {0xE0, 0x03B1},
      {0xE1, 0x00DF}, {0xF9, 0x2219}, {0xFA, 0x00B7}, {0xFE, 0x25AA}, {0xFF, 0x00A0},
  };
  for (auto [b, cp] : samples) EXPECT_EQ(GlyphFor(b), cp) << int(b);
  EXPECT_EQ(GlyphFor('A'), U'A');
  DrawCell(ScreenState, 1, 1, 0x7F);
  DrawCell(ScreenState, 2, 1, 0xB1);
  EXPECT_EQ(ShadowCell(1, 1), '?');
  EXPECT_EQ(ShadowCell(2, 1), '?');
  EXPECT_EQ(TextLayerCell(2, 1).Glyph, 0xB1);
}

TEST_F(CellDrawing, SuppressedDrawingKeepsPixelsButRecordsTheShadow) {
  DrawCell(ScreenState, 1, 1, 0xDB);
  TextLayerRender();
  const QImage before = TextLayerImage().copy();
  DrawSuppressed = true;
  DrawCell(ScreenState, 1, 1, 'x');
  TextLayerRender();
  EXPECT_EQ(TextLayerImage(), before);
  EXPECT_EQ(ShadowCell(1, 1), 'x');
  ClearCells(1, 1, 1, 1);  // clearing still acts on the layer
  EXPECT_EQ(PixelAt(1, 1, CellWidth / 2, CellHeight / 2), VtPalette[0]);
}

// The layer is a cell grid rendered from cached cell pictures; whatever the
// history of scrolls and shifts, the pixels must equal a fresh drawing of the
// same cells.
TEST_F(CellDrawing, RenderedPixelsMatchAFreshDrawingAfterScrollsAndShifts) {
  const char* text = "The quick brown fox \xB0\xB1\xB2\xDB jumps over the lazy dog 0123456789";
  for (int i = 0; i < 60; ++i) {
    ScreenState.ForeColour = i % 8;
    ScreenState.BackColour = (i / 8) % 8;
    ScreenState.FontStyle = uint8_t(i % 16);
    for (const char* p = text; *p; ++p) PutChar(uint8_t(*p));
    PutChar('\r');
    PutChar('\n');
    if (i % 7 == 0) TextLayerRender();  // render part-way, as the window does
    if (i % 11 == 0) ScrollRegion(1, 3, 80, 20, -1);
    if (i % 13 == 0) ShiftLine(5, 60, 10, +1);
  }
  TextLayerRender();
  const QImage scrolled = TextLayerImage().copy();

  // Copy every cell picture, then redraw all of them on a fresh layer.
  std::vector<TCellPicture> cells;
  for (int r = 1; r <= 24; ++r)
    for (int c = 1; c <= 80; ++c) cells.push_back(TextLayerCell(c, r));
  TextLayerSetup(ScreenFont, CellWidth, CellHeight);
  for (int r = 1; r <= 24; ++r)
    for (int c = 1; c <= 80; ++c) {
      const TCellPicture& p = cells[size_t((r - 1) * 80 + c - 1)];
      TextLayerDrawGlyph(c, r, p.Glyph, p.Text, p.Background, p.Style);
    }
  TextLayerRender();
  EXPECT_TRUE(TextLayerImage() == scrolled);
}

// Far more distinct cell pictures than the tile cache holds, so it starts
// afresh part-way through rows: every frame must still match a fresh drawing.
TEST_F(CellDrawing, RenderStaysExactWhenTheTileCacheOverflows) {
  auto drawFrame = [](int frame) {
    for (int r = 1; r <= 24; ++r)
      for (int c = 1; c <= 80; ++c) {
        const int i = frame * 1920 + (r - 1) * 80 + c;
        TextLayerDrawGlyph(c, r, uint8_t(0x21 + i % 94), MakeColour(i % 251, 255, i / 251 % 256),
                           MakeColour(0, i % 7 * 40, 30), 0);
      }
  };
  std::vector<QImage> frames;
  for (int frame = 0; frame < 12; ++frame) {
    drawFrame(frame);
    TextLayerRender();
    frames.push_back(TextLayerImage().copy());
  }
  for (int frame = 0; frame < 12; ++frame) {
    TextLayerSetup(ScreenFont, CellWidth, CellHeight);  // an empty cache
    drawFrame(frame);
    TextLayerRender();
    ASSERT_TRUE(TextLayerImage() == frames[size_t(frame)]) << "frame " << frame;
  }
}

TEST_F(CellDrawing, RenderReportsOnlyTheChangedCells) {
  TextLayerRender();
  EXPECT_TRUE(TextLayerRender().isEmpty()) << "nothing changed";
  MoveCursor(5, 3);
  PutChar('x');
  EXPECT_EQ(TextLayerRender(), QRect(4 * CellWidth, 2 * CellHeight, CellWidth, CellHeight));
}

}  // namespace
