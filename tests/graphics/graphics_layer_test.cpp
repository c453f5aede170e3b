// The graphics layer's primitives on real pixels.
#include "graphics/graphics_layer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "support/fixtures.h"

namespace {

constexpr Colour Red = 0x0000FF, Green = 0x00FF00;

class GraphicsLayerTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetAllState(); }
  int W() const { return LayerWidth(); }
  int H() const { return LayerHeight(); }
};

using PixelSet = std::set<std::pair<int, int>>;

// Every pixel of the given colour.
PixelSet PixelsOf(Colour c) {
  PixelSet s;
  for (int y = 0; y < LayerHeight(); ++y)
    for (int x = 0; x < LayerWidth(); ++x)
      if (LayerPixel(x, y) == c) s.insert({x, y});
  return s;
}
// Every pixel that is not black.
PixelSet Inked() {
  PixelSet s;
  for (int y = 0; y < LayerHeight(); ++y)
    for (int x = 0; x < LayerWidth(); ++x)
      if (LayerPixel(x, y) != 0) s.insert({x, y});
  return s;
}
PixelSet RectPixels(int l, int t, int r, int b) {  // inclusive
  PixelSet s;
  for (int y = t; y <= b; ++y)
    for (int x = l; x <= r; ++x) s.insert({x, y});
  return s;
}

// Writes a pattern in which neighbouring pixels differ, straight into the
// bitmap (and marks every row as holding ink).
void PaintPattern() {
  for (int y = 0; y < LayerHeight(); ++y)
    for (int x = 0; x < LayerWidth(); ++x)
      GraphicsLayer.Bitmap.setPixel(x, y, 0xFF000000u | uint32_t(1 + x + 1000 * y));
  std::fill(GraphicsLayer.InkLeft.begin(), GraphicsLayer.InkLeft.end(), 0);
  std::fill(GraphicsLayer.InkRight.begin(), GraphicsLayer.InkRight.end(), LayerWidth());
}

TEST_F(GraphicsLayerTest, StartsBlackHiddenWithTheLayerSize) {
  EXPECT_EQ(W(), 800);
  EXPECT_EQ(H(), 456);
  EXPECT_FALSE(GraphicsLayer.Visible);
  EXPECT_TRUE(Inked().empty());
}

TEST_F(GraphicsLayerTest, ClearTakesBothCornersInclusiveInEitherOrder) {
  struct Case {
    int x1, y1, x2, y2;
    int l, t, r, b;  // blackened, inclusive
  } cases[] = {
      {10, 10, 10, 10, 10, 10, 10, 10},
      {20, 5, 10, 0, 10, 0, 20, 5},
      {10, 0, 20, 5, 10, 0, 20, 5},
      {-5, -5, 3, 2, 0, 0, 3, 2},  // clipped
      {INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0, 0, 799, 455},
  };
  for (const Case& c : cases) {
    ResetAllState();
    LayerFill(0, 0);
    LayerClear(c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(PixelsOf(0), RectPixels(c.l, c.t, c.r, c.b)) << c.x1 << "," << c.y1;
  }
}

TEST_F(GraphicsLayerTest, InkClampsComponentsAndWidth) {
  LayerInk(300, -5, 128, 3);
  EXPECT_EQ(GraphicsLayer.PenColour, MakeColour(255, 0, 128));
  EXPECT_EQ(GraphicsLayer.PenWidth, 3);
  LayerInk(0, 0, 0, -2);
  EXPECT_EQ(GraphicsLayer.PenColour, 0u);
  EXPECT_EQ(GraphicsLayer.PenWidth, 0);
}

TEST_F(GraphicsLayerTest, BlackInkErases) {
  LayerInk(0, 255, 0, 1);
  LayerLine(0, 10, 799, 10);
  ASSERT_EQ(PixelsOf(Green).size(), 800u);
  LayerInk(0, 0, 0, 0);
  LayerLine(0, 10, 799, 10);
  EXPECT_TRUE(Inked().empty());
}

TEST_F(GraphicsLayerTest, LinesIncludeBothEndsAndSetCurrentPosition) {
  LayerLine(0, 0, 10, 10);
  LayerDrawTo(20, 0);
  EXPECT_EQ(GraphicsLayer.CurrentPosition, QPoint(20, 0));
  PixelSet expected;
  for (int i = 0; i <= 10; ++i) expected.insert({i, i});
  for (int i = 0; i <= 10; ++i) expected.insert({10 + i, 10 - i});
  EXPECT_EQ(PixelsOf(Red), expected);
  EXPECT_EQ(Inked(), expected);  // exactly the ink, nothing blended

  // A shallow line is one pixel per column, without gaps.
  ResetAllState();
  LayerLine(5, 100, 105, 120);
  const PixelSet px = Inked();
  EXPECT_EQ(px.size(), 101u);
  for (int x = 5; x <= 105; ++x) {
    int inColumn = 0;
    for (auto [px_, py] : px) inColumn += px_ == x;
    EXPECT_EQ(inColumn, 1) << x;
  }
  EXPECT_TRUE(px.count({5, 100}) && px.count({105, 120}));
}

TEST_F(GraphicsLayerTest, MoveToAndPlotLeaveOtherStateAlone) {
  LayerMoveTo(-10, -20);
  EXPECT_EQ(GraphicsLayer.CurrentPosition, QPoint(-10, -20));
  EXPECT_TRUE(Inked().empty());
  LayerPlot(-1, 5);
  LayerPlot(800, 5);
  LayerPlot(5, 456);
  EXPECT_TRUE(Inked().empty());
  LayerInk(0, 0, 255, 40);  // the width plays no part in a plot
  LayerPlot(7, 9);
  EXPECT_EQ(Inked(), PixelSet({{7, 9}}));
  EXPECT_EQ(GraphicsLayer.CurrentPosition, QPoint(-10, -20));
}

TEST_F(GraphicsLayerTest, ClippedLinesKeepTheirPixelsInsideTheLayer) {
  // The diagonal through the whole 32-bit plane crosses the layer on x = y.
  LayerLine(-2147483647, -2147483647, 2147483647, 2147483647);
  PixelSet diagonal;
  for (int i = 0; i < 456; ++i) diagonal.insert({i, i});
  EXPECT_EQ(Inked(), diagonal);
  // The same pixels whichever part of the line is inside.
  ResetAllState();
  LayerLine(-100, -100, 455, 455);
  LayerLine(455, 455, 900, 900);
  EXPECT_EQ(Inked(), diagonal);
  // Lines wholly outside draw nothing.
  ResetAllState();
  LayerLine(-1, -1, -1, 2147483647);
  LayerLine(800, 0, 2147483647, 455);
  LayerLine(-2147483647, -1, 2147483647, -1);
  EXPECT_TRUE(Inked().empty());
}

TEST_F(GraphicsLayerTest, WidthsZeroAndOneDrawTheSame) {
  auto draw = [](int width) {
    ResetAllState();
    LayerInk(255, 255, 0, width);
    LayerLine(3, 4, 500, 77);
    LayerDrawTo(10, 400);
    LayerArc(100, 100, 300, 200, 30, 300);
    LayerArc(-50, -50, 2000, 900, 0, 0);
    return Inked();
  };
  const PixelSet zero = draw(0);
  EXPECT_FALSE(zero.empty());
  EXPECT_EQ(zero, draw(1));
}

TEST_F(GraphicsLayerTest, ThickLinesCoverTheirWidth) {
  LayerInk(255, 0, 0, 5);
  LayerLine(100, 100, 200, 100);
  for (int y = 98; y <= 102; ++y) EXPECT_EQ(LayerPixel(150, y), Red) << y;
  EXPECT_EQ(LayerPixel(150, 97), 0u);
  EXPECT_EQ(LayerPixel(150, 103), 0u);
  // Round ends reach width/2 beyond each end point.
  EXPECT_EQ(LayerPixel(98, 100), Red);
  EXPECT_EQ(LayerPixel(97, 100), 0u);
  EXPECT_EQ(LayerPixel(202, 100), Red);
  // Diagonal: the perpendicular extent matches too.
  ResetAllState();
  LayerInk(255, 0, 0, 9);
  LayerLine(100, 100, 300, 300);
  EXPECT_EQ(LayerPixel(197, 203), Red);  // 4.2 px from the centre line
  EXPECT_EQ(LayerPixel(196, 204), 0u);   // 5.7 px
}

// Widths 2..6 at several angles: every column (or row) across the middle of
// the line holds as many pixels as the band is tall there, w / cos(angle):
// exactly w for axis-parallel lines, w + 1 nowhere (a closed band gives w + 1
// whenever both of its edges fall on pixel centres).
TEST_F(GraphicsLayerTest, ThickLinesAreExactlyTheirWidthAcross) {
  struct Dir {
    int dx, dy;
  };
  const Dir dirs[] = {{200, 0},   {-200, 0},   {0, 200},    {0, -200}, {160, 120},
                      {120, 160}, {-160, 120}, {150, -150}, {200, 50}};
  const int x0 = 300, y0 = 200;
  for (int width = 2; width <= 6; ++width) {
    for (const Dir d : dirs) {
      ResetAllState();
      LayerInk(255, 0, 0, width);
      LayerLine(x0, y0, x0 + d.dx, y0 + d.dy);
      const PixelSet px = Inked();
      const bool xMajor = std::abs(d.dx) >= std::abs(d.dy);
      const int major = xMajor ? d.dx : d.dy;
      const double len = std::hypot(d.dx, d.dy);
      const double across = width * len / std::abs(major);  // band height per column
      std::vector<int> count(std::abs(major) + 1);
      for (auto [x, y] : px) {
        const int i = std::abs((xMajor ? x - x0 : y - y0));
        if (i < int(count.size())) ++count[i];
      }
      std::string bad;  // the columns (rows) across the middle that are too thin or thick
      for (int i = width + 2; i <= std::abs(major) - width - 2; ++i)
        if (count[i] < std::floor(across) || count[i] > std::ceil(across))
          bad += " " + std::to_string(i) + ":" + std::to_string(count[i]);
      EXPECT_EQ(bad, "") << "width " << width << " towards " << d.dx << "," << d.dy << ", expected "
                         << across << " across";
      for (auto [x, y] : px) {  // nothing strays from the segment
        const double t = std::clamp(((x - x0) * d.dx + (y - y0) * d.dy) / (len * len), 0.0, 1.0);
        const double dist = std::hypot(x - x0 - t * d.dx, y - y0 - t * d.dy);
        EXPECT_LE(dist, width / 2.0 + 0.01) << "w" << width << " " << x << "," << y;
      }
    }
  }
}

// The thick outline is w pixels deep where it crosses the axes, on whole and
// partial arcs alike.
TEST_F(GraphicsLayerTest, ThickArcsAreExactlyTheirWidthAcross) {
  for (int width = 2; width <= 6; ++width) {
    for (const float end : {0.0f, 180.0f}) {  // whole circle; right half
      ResetAllState();
      LayerInk(255, 0, 0, width);
      LayerArc(300, 100, 500, 300, 0, end);
      auto count = [](int x0, int y0, int sx, int sy) {  // the run inward from outside
        int n = 0;
        for (int i = 0; i < 30; ++i) n += LayerPixel(x0 + sx * i, y0 + sy * i) == Red;
        return n;
      };
      const std::string at = "w" + std::to_string(width) + " end " + std::to_string(end);
      EXPECT_EQ(count(400, 90, 0, 1), width) << at << " top";
      EXPECT_EQ(count(510, 200, -1, 0), width) << at << " right";
      EXPECT_EQ(count(400, 310, 0, -1), width) << at << " bottom";
      EXPECT_EQ(count(290, 200, 1, 0), end == 0 ? width : 0) << at << " left";
    }
  }
}

TEST_F(GraphicsLayerTest, ArcsOnACircleFollowTheCompassBearings) {
  LayerArc(0, 0, 100, 100, 0, 90);
  const PixelSet quarter = Inked();
  EXPECT_TRUE(quarter.count({50, 0}));
  EXPECT_TRUE(quarter.count({100, 50}));
  for (auto [x, y] : quarter) EXPECT_TRUE(x >= 50 && y <= 50) << x << "," << y;
  EXPECT_GT(quarter.size(), 60u);  // about 50 * pi / 2 pixels

  ResetAllState();
  LayerArc(0, 0, 100, 100, 90, 0);
  const PixelSet rest = Inked();
  EXPECT_TRUE(rest.count({50, 0}) && rest.count({100, 50}) && rest.count({0, 50}) &&
              rest.count({50, 100}));
  for (auto [x, y] : rest) EXPECT_FALSE(x > 50 && y < 50) << x << "," << y;

  ResetAllState();
  LayerArc(0, 0, 100, 100, 45, 45);
  const PixelSet full = Inked();
  PixelSet both = quarter;
  both.insert(rest.begin(), rest.end());
  EXPECT_EQ(full, both);
  ResetAllState();
  LayerArc(0, 0, 100, 100, 0, 360);  // the same ray: the whole ellipse
  EXPECT_EQ(Inked(), full);
  for (auto [x, y] : full) {  // on the circle, within rounding
    const double d = std::hypot(x - 50.0, y - 50.0);
    EXPECT_NEAR(d, 50.0, 0.75) << x << "," << y;
  }
  // A closed outline: every pixel has at least two 8-neighbours on it.
  for (auto [x, y] : full) {
    int n = 0;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx) n += (dx || dy) && full.count({x + dx, y + dy});
    EXPECT_GE(n, 2) << x << "," << y;
  }
  EXPECT_EQ(GraphicsLayer.CurrentPosition, QPoint(0, 0));
}

TEST_F(GraphicsLayerTest, FilledCircleStaysInsideItsOutline) {
  LayerArc(100, 100, 200, 200, 0, 0);
  LayerFill(150, 150);
  EXPECT_EQ(LayerPixel(150, 150), Red);
  EXPECT_EQ(LayerPixel(150, 101), Red);
  EXPECT_EQ(LayerPixel(0, 0), 0u);
  EXPECT_EQ(LayerPixel(102, 102), 0u);  // outside the circle, inside its box
  EXPECT_EQ(LayerPixel(201, 150), 0u);
  const size_t disc = Inked().size();
  EXPECT_NEAR(double(disc), 3.14159 * 50 * 50, 400.0);
  EXPECT_EQ(GraphicsLayer.FillColour, 0u);
}

TEST_F(GraphicsLayerTest, FillIsBoundedByTheInkColourOnly) {
  LayerInk(0, 255, 0, 1);
  for (auto [x1, y1, x2, y2] : {std::array{10, 10, 60, 10}, std::array{60, 10, 60, 40},
                                std::array{60, 40, 10, 40}, std::array{10, 40, 10, 10}})
    LayerLine(x1, y1, x2, y2);
  LayerInk(255, 0, 0, 1);
  LayerPlot(30, 25);  // another colour inside is painted over
  LayerInk(0, 255, 0, 1);
  LayerFill(20, 20);
  EXPECT_EQ(PixelsOf(Green), RectPixels(10, 10, 60, 40));
  EXPECT_EQ(Inked().size(), RectPixels(10, 10, 60, 40).size());
  // Seed on the ink colour, or outside the layer: nothing changes.
  LayerFill(30, 30);
  LayerFill(-1, 0);
  LayerFill(0, 456);
  EXPECT_EQ(Inked().size(), RectPixels(10, 10, 60, 40).size());
  // From outside the box the fill runs around it; in another colour the
  // box is no border at all.
  LayerFill(0, 0);
  EXPECT_EQ(PixelsOf(Green).size(), size_t(800 * 456));
  LayerInk(0, 0, 255, 1);
  LayerFill(35, 25);
  EXPECT_EQ(PixelsOf(0x00FF0000).size(), size_t(800 * 456));
}

TEST_F(GraphicsLayerTest, FillsTheWholeLayerAndAMaze) {
  LayerFill(799, 455);
  EXPECT_EQ(PixelsOf(Red).size(), size_t(800 * 456));
  // A serpentine: walls on every other column, a gap alternately at the top
  // and the bottom, so the fill walks the whole layer in one thread.
  ResetAllState();
  LayerInk(0, 255, 0, 1);
  for (int x = 1; x < 800; x += 2) {
    if ((x / 2) % 2)
      LayerLine(x, 1, x, 455);
    else
      LayerLine(x, 0, x, 454);
  }
  LayerFill(0, 0);
  EXPECT_EQ(PixelsOf(Green).size(), size_t(800 * 456));
  // A checkerboard of single pixels: four-connected, every black pixel is
  // its own region.
  ResetAllState();
  LayerInk(0, 255, 0, 1);
  for (int y = 0; y < 456; ++y)
    for (int x = y % 2; x < 800; x += 2) LayerPlot(x, y);
  LayerFill(1, 0);
  EXPECT_EQ(PixelsOf(Green).size(), size_t(400 * 456 + 1));
  EXPECT_EQ(LayerPixel(1, 0), Green);
  EXPECT_EQ(LayerPixel(3, 0), 0u);
}

// Reference: what a scroll does to a picture, pixel by pixel.
std::vector<uint32_t> ExpectedScroll(const std::vector<uint32_t>& before, int w, int h, int x1,
                                     int y1, int x2, int y2, int dx, int dy) {
  std::vector<uint32_t> after = before;
  if (dx == 0 && dy == 0) return after;
  const int64_t l = std::min<int64_t>(x1, x2), r = std::max<int64_t>(x1, x2);
  const int64_t t = std::min<int64_t>(y1, y2), b = std::max<int64_t>(y1, y2);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (x < l || x > r || y < t || y > b) continue;
      const int64_t sx = int64_t(x) - dx, sy = int64_t(y) - dy;
      const bool inside = sx >= l && sx <= r && sy >= t && sy <= b;
      const bool onLayer = sx >= 0 && sx < w && sy >= 0 && sy < h;
      after[y * w + x] = inside && onLayer ? before[sy * w + sx] : 0u;
    }
  return after;
}
std::vector<uint32_t> Snapshot() {
  std::vector<uint32_t> v;
  for (int y = 0; y < LayerHeight(); ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(GraphicsLayer.Bitmap.constScanLine(y));
    v.insert(v.end(), row, row + LayerWidth());
  }
  return v;
}

TEST_F(GraphicsLayerTest, ScrollMovesExactlyInEveryDirection) {
  struct Case {
    int x1, y1, x2, y2, dx, dy;
  } cases[] = {
      {0, 0, 99, 99, 10, 0},
      {0, 0, 99, 99, 0, -5},
      {0, 0, 99, 99, 0, 3},
      {0, 0, 99, 99, -7, 0},
      {10, 20, 300, 200, 4, 9},
      {10, 20, 300, 200, -4, 9},
      {10, 20, 300, 200, 4, -9},
      {10, 20, 300, 200, -4, -9},
      {0, 0, 799, 455, 0, 19},
      {0, 0, 799, 455, 0, -19},  // whole layer by a cell row
      {300, 200, 10, 20, 5, 5},  // corners in reverse order
      {0, 0, 99, 99, 100, 0},
      {0, 0, 99, 99, 0, -400},       // shift beyond the rectangle
      {-50, -50, 100, 100, 20, 20},  // source partly off the layer
      {700, 400, 900, 600, -30, -30},
      {0, 0, 799, 455, 2147483647, 0},
      {0, 0, 799, 455, 0, -2147483647},
      {INT_MIN, INT_MIN, INT_MAX, INT_MAX, 1, 1},
      {INT_MIN, INT_MIN, INT_MAX, INT_MAX, -1, -1},
      {5, 5, 5, 5, 1, 0},
  };
  for (const Case& c : cases) {
    ResetAllState();
    PaintPattern();
    const auto before = Snapshot();
    LayerScroll(c.x1, c.y1, c.x2, c.y2, c.dx, c.dy);
    const auto expected = ExpectedScroll(before, W(), H(), c.x1, c.y1, c.x2, c.y2, c.dx, c.dy);
    const auto after = Snapshot();
    size_t wrong = 0;
    for (size_t i = 0; i < after.size(); ++i) wrong += after[i] != expected[i];
    EXPECT_EQ(wrong, 0u) << c.x1 << "," << c.y1 << "," << c.x2 << "," << c.y2 << " by " << c.dx
                         << "," << c.dy;
  }
}

TEST_F(GraphicsLayerTest, ScrollStripsAndNoShift) {
  LayerInk(0, 255, 0, 1);
  LayerFill(0, 0);
  LayerScroll(0, 0, 99, 99, 10, 0);
  EXPECT_EQ(PixelsOf(0), RectPixels(0, 0, 9, 99));
  ResetAllState();
  LayerFill(0, 0);
  LayerScroll(0, 0, 99, 99, 0, -5);
  EXPECT_EQ(PixelsOf(0), RectPixels(0, 95, 99, 99));
  ResetAllState();
  PaintPattern();
  const auto before = Snapshot();
  LayerScroll(0, 0, 99, 99, 0, 0);
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(GraphicsLayerTest, ResetHidesClearsAndResetsThePenButNotThePosition) {
  LayerInk(1, 2, 3, 9);
  LayerLine(5, 5, 50, 60);
  ShowGraphicsLayer();
  ASSERT_TRUE(GraphicsLayer.Visible);
  ResetGraphicsLayer();
  EXPECT_FALSE(GraphicsLayer.Visible);
  EXPECT_TRUE(Inked().empty());
  EXPECT_EQ(GraphicsLayer.PenColour, Red);
  EXPECT_EQ(GraphicsLayer.PenWidth, 1);
  EXPECT_EQ(GraphicsLayer.CurrentPosition, QPoint(50, 60));
  // A CLEAR of everything leaves a shown layer shown.
  ShowGraphicsLayer();
  LayerClear(0, 0, 799, 455);
  EXPECT_TRUE(GraphicsLayer.Visible);
}

// ---- Compositing -----------------------------------------------------------

QImage TextPicture() {
  QImage text(LayerWidth(), LayerHeight(), QImage::Format_RGB32);
  for (int y = 0; y < text.height(); ++y)
    for (int x = 0; x < text.width(); ++x)
      text.setPixel(x, y, 0xFF000000u | uint32_t((x * 7 + y * 13) & 0xFFFFFF));
  return text;
}
// What the screen shows, derived from scratch.
QImage Reference(const QImage& text) {
  QImage out = text.copy();
  if (!GraphicsLayer.Visible) return out;
  for (int y = 0; y < out.height(); ++y)
    for (int x = 0; x < out.width(); ++x)
      if (LayerPixel(x, y) != 0) out.setPixel(x, y, ColourToRgb(LayerPixel(x, y)));
  return out;
}

TEST_F(GraphicsLayerTest, CompositingOnlyTheDirtyPartsEqualsRederivingAfterEveryCommand) {
  const QImage text = TextPicture();
  QImage screen, painted = text.copy();
  ComposeGraphicsOver(screen, text, text.rect());
  (void)TakeGraphicsDirty();
  std::mt19937 rng(7);
  auto coord = [&](int limit) { return int(rng() % (limit + 200)) - 100; };
  std::vector<std::function<void()>> commands = {
      [&] { LayerInk(rng() % 3 * 127, rng() % 2 * 255, rng() % 2 * 255, rng() % 12); },
      [&] { LayerLine(coord(800), coord(456), coord(800), coord(456)); },
      [&] { LayerDrawTo(coord(800), coord(456)); },
      [&] { LayerPlot(coord(800), coord(456)); },
      [&] { LayerArc(coord(800), coord(456), coord(800), coord(456), rng() % 400, rng() % 400); },
      [&] { LayerFill(coord(800), coord(456)); },
      [&] { LayerClear(coord(800), coord(456), coord(800), coord(456)); },
      [&] {
        LayerScroll(coord(800), coord(456), coord(800), coord(456), int(rng() % 61) - 30,
                    int(rng() % 61) - 30);
      },
      [&] { ShowGraphicsLayer(); },
      [&] {
        if (rng() % 4 == 0) ClearGraphicsLayer();
      },
  };
  for (int step = 0; step < 400; ++step) {
    commands[rng() % commands.size()]();
    if (rng() % 3) ShowGraphicsLayer();  // as the decoder does after a command
    if (rng() % 4 == 0) continue;        // several commands per repaint
    // As one image, and as the window paints: text, then the layer over it.
    const QRect dirty = TakeGraphicsDirty();
    ComposeGraphicsOver(screen, text, dirty);
    if (!dirty.isEmpty()) {  // an empty source rectangle would mean all of it
      QPainter p(&painted);
      p.drawImage(dirty.topLeft(), text, dirty);
      PaintGraphicsLayer(p, dirty);
    }
    const QImage expected = Reference(text);
    ASSERT_EQ(screen, expected) << "step " << step;
    ASSERT_EQ(painted, expected) << "step " << step;
  }
}

TEST_F(GraphicsLayerTest, HiddenLayerShowsOnlyText) {
  LayerFill(0, 0);
  const QImage text = TextPicture();
  QImage screen;
  ComposeGraphicsOver(screen, text, text.rect());
  EXPECT_EQ(screen, text);
  ShowGraphicsLayer();
  ComposeGraphicsOver(screen, text, TakeGraphicsDirty());
  EXPECT_EQ(screen.pixel(10, 10), 0xFFFF0000u);
}

// ---- Bad input -------------------------------------------------------------

// The bitmap lives inside a larger buffer: guard pixels around it and after
// every row must never change.
class GuardedLayerTest : public GraphicsLayerTest {
 protected:
  static constexpr uint32_t Guard = 0xA5C3E1F7u;
  static constexpr int Pad = 16;  // guard pixels after each row and at both ends
  void SetUp() override {
    GraphicsLayerTest::SetUp();
    stride = W() + Pad;
    buffer.assign(size_t(stride) * H() + 2 * Pad, Guard);
    for (int y = 0; y < H(); ++y) std::fill_n(&buffer[Pad + size_t(y) * stride], W(), 0u);
    GraphicsLayer.Bitmap = QImage(reinterpret_cast<uchar*>(&buffer[Pad]), W(), H(), stride * 4,
                                  QImage::Format_ARGB32_Premultiplied);
  }
  size_t DamagedGuards() const {
    size_t bad = 0;
    for (int i = 0; i < Pad; ++i) bad += buffer[i] != Guard;
    for (int i = 0; i < Pad; ++i) bad += buffer[buffer.size() - 1 - i] != Guard;
    for (int y = 0; y < H(); ++y)
      for (int x = W(); x < stride; ++x) bad += buffer[Pad + size_t(y) * stride + x] != Guard;
    return bad;
  }
  int stride = 0;
  std::vector<uint32_t> buffer;
};

TEST_F(GuardedLayerTest, ExtremeArgumentsStayInsideTheLayer) {
  const int32_t M = 2147483647, N = -2147483647 - 1;
  const int32_t values[] = {M, -M, N, -1, 0, 1, 455, 456, 799, 800};
  const int32_t widths[] = {0, 1, 2, 3, 1000, M};
  std::mt19937 rng(99);
  auto v = [&] { return values[rng() % std::size(values)]; };
  for (int32_t width : widths) {
    LayerInk(255, int(rng() % 256), 0, width);
    for (int i = 0; i < 60; ++i) {
      LayerLine(v(), v(), v(), v());
      LayerDrawTo(v(), v());
      LayerPlot(v(), v());
      LayerArc(v(), v(), v(), v(), float(v()), float(v()));
      LayerClear(v(), v(), v(), v());
      LayerScroll(v(), v(), v(), v(), v(), v());
      LayerFill(v(), v());
    }
    // Zero-size and whole-range arcs, non-finite bearings.
    LayerArc(5, 5, 5, 5, 0, 90);
    LayerArc(-1, -1, -1, -1, 0, 0);
    LayerArc(N, N, M, M, 0, 90);
    LayerArc(-M, 200, M, 201, 170, 10);
    LayerArc(0, 0, 100, 100, INFINITY, NAN);
    ASSERT_EQ(DamagedGuards(), 0u) << "width " << width;
  }
  // A pen of the largest width covers everything it can reach, and no more.
  LayerInk(0, 255, 0, M);
  LayerLine(0, 0, 0, 0);
  EXPECT_EQ(PixelsOf(Green).size(), size_t(800 * 456));
  EXPECT_EQ(DamagedGuards(), 0u);
}

}  // namespace
