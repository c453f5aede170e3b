// Which glyphs the text layer carries to the cell's edges: the line and block
// glyphs do (the real-window test measures their joins); letters, the
// shades, the dashed lines and the diagonals are exactly what the font draws.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QPainter>

#include "common/colour.h"
#include "graphics/screen_font.h"
#include "support/fixtures.h"
#include "terminal/text_layer.h"

namespace {

class LineGlyphEdges : public ::testing::Test {
 protected:
  void SetUp() override { ResetAllState(); }
  // Cell (1, 1) of the layer holding `glyph`, white on black, as grey levels.
  static QImage CellOf(uint16_t glyph) {
    TextLayerDrawAnyGlyph(1, 1, glyph, 0xFFFFFF, 0, 0);
    TextLayerRender();
    return TextLayerImage().copy(0, 0, CellWidth, CellHeight).convertToFormat(QImage::Format_RGB32);
  }
  // What the screen font itself draws for cp in one cell.
  static QImage FontDrawing(char32_t cp) {
    QImage img(CellWidth, CellHeight, QImage::Format_RGB32);
    img.fill(0xFF000000u);
    QFont f = ScreenFont;
    f.setStyleStrategy(QFont::NoSubpixelAntialias);
    QPainter p(&img);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(0, QFontMetrics(f).ascent(), QString::fromUcs4(&cp, 1));
    return img;
  }
  // The grey levels of one pixel column or row of a cell picture.
  static std::vector<int> Column(const QImage& img, int x) {
    std::vector<int> v;
    for (int y = 0; y < img.height(); ++y) v.push_back(qGreen(img.pixel(x, y)));
    return v;
  }
};

TEST_F(LineGlyphEdges, LettersShadesDashesAndDiagonalsAreTheFontsOwn) {
  struct Case {
    const char* what;
    uint16_t glyph;  // a byte, or 0 for `cp`
    char32_t cp;
  } cases[] = {
      {"A", 'A', 0},
      {"light shade 0xB0", 0xB0, 0},
      {"medium shade 0xB1", 0xB1, 0},
      {"dark shade 0xB2", 0xB2, 0},
      {"small square 0xFE", 0xFE, 0},
      {"triple dash U+2504", 0, 0x2504},
      {"double dash U+254C", 0, 0x254C},
      {"diagonal U+2571", 0, 0x2571},
      {"diagonal cross U+2573", 0, 0x2573},
      {"black square U+25A0, past the block elements", 0, 0x25A0},
  };
  for (const Case& c : cases) {
    const uint16_t glyph = c.glyph ? c.glyph : TextLayerGlyphOf(c.cp, TGlyphPart::Whole);
    const char32_t cp = TextLayerGlyphCharacter(glyph);
    EXPECT_TRUE(CellOf(glyph) == FontDrawing(cp)) << c.what;
  }
}

TEST_F(LineGlyphEdges, ALineShortOfTheEdgeReachesIt) {
  // The font's horizontal line ends a fraction of a pixel short of the cell
  // (the fixture's font: DejaVu Sans Mono, 9.63 pixels to a 10-pixel cell),
  // so its last column is dimmer than the one before; in the layer the two
  // are the same, and the rest of the glyph is the font's.
  const QImage font = FontDrawing(0x2500);
  if (Column(font, CellWidth - 1) == Column(font, CellWidth - 2))
    GTEST_SKIP() << "this font's line reaches the edge by itself: nothing to show";
  const QImage cell = CellOf(0xC4);
  EXPECT_EQ(Column(cell, CellWidth - 1), Column(cell, CellWidth - 2));
  for (int x = 1; x < CellWidth - 1; ++x) EXPECT_EQ(Column(cell, x), Column(font, x)) << x;
}

}  // namespace
