#include "graphics/graphics_layer.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/clock.h"
#include "graphics/raster.h"

TGraphicsLayer GraphicsLayer;

namespace {

// Stored pixels: black, the transparent key, is 0 (alpha 0); every other
// colour is opaque 0xFFRRGGBB, so the bitmap can be drawn over the text as it
// is, and its transparency never needs re-deriving.
constexpr uint32_t BlackPixel = 0;

// Raw view of the bitmap for one primitive.
TRaster Canvas() {
  TRaster c;
  QImage& img = GraphicsLayer.Bitmap;
  if (img.isNull()) return c;
  c.W = img.width();
  c.H = img.height();
  c.Bits = reinterpret_cast<uint32_t*>(img.bits());
  c.Stride = img.bytesPerLine() / 4;
  return c;
}

uint32_t PenPixel() {
  const Colour c = GraphicsLayer.PenColour & 0xFFFFFF;
  return c == 0 ? BlackPixel : ColourToRgb(c);
}

// A raster painter on the bitmap for one primitive: ink it writes widens the
// rows' ink spans, and what it touched is folded into Dirty at the end.
class TPainter : public TRasterPainter {
 public:
  explicit TPainter(uint32_t pixel)
      : TRasterPainter(Canvas(), pixel,
                       pixel != BlackPixel ? GraphicsLayer.InkLeft.data() : nullptr,
                       pixel != BlackPixel ? GraphicsLayer.InkRight.data() : nullptr) {}
  ~TPainter() {
    int32_t x, y, w, h;
    if (Touched(x, y, w, h)) GraphicsLayer.Dirty |= QRect(x, y, w, h);
  }
};

// Half-open pixel rectangle in 64-bit coordinates.
struct TRect64 {
  int64_t L, T, R, B;
  bool Empty() const { return L >= R || T >= B; }
};

// The corner rule: both corners inclusive, in either order.
TRect64 CornerRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  int64_t a = x1, c = x2, b = y1, d = y2;
  if (c > a)
    ++c;
  else
    ++a;
  if (d > b)
    ++d;
  else
    ++b;
  return {std::min(a, c), std::min(b, d), std::max(a, c), std::max(b, d)};
}

TRect64 ClipToLayer(TRect64 r, const TRaster& c) {
  return {std::max<int64_t>(r.L, 0), std::max<int64_t>(r.T, 0), std::min<int64_t>(r.R, c.W),
          std::min<int64_t>(r.B, c.H)};
}

// Blackens a rectangle (any coordinates) and narrows the ink spans it covers.
void BlackRect(TRect64 r) {
  TPainter p(BlackPixel);
  if (p.Empty()) return;
  r = ClipToLayer(r, p.C);
  if (r.Empty()) return;
  const int32_t l = int32_t(r.L), rr = int32_t(r.R);
  for (int64_t y = r.T; y < r.B; ++y) {
    p.Span(int32_t(y), l, rr - 1);
    int32_t& il = GraphicsLayer.InkLeft[y];
    int32_t& ir = GraphicsLayer.InkRight[y];
    if (l <= il && rr >= ir) {
      il = p.C.W;
      ir = 0;
    } else if (l <= il && rr > il) {
      il = rr;
    } else if (rr >= ir && l < ir) {
      ir = l;
    }
  }
}

void DrawLine(int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
  TPainter p(PenPixel());
  RasterLine(p, x0, y0, x1, y1, GraphicsLayer.PenWidth);
}

// A fill still waiting is given up: what replaces the layer's pixels makes it moot.
void DropFill() {
  GraphicsLayer.FillSeeds = 0;
  GraphicsLayer.FillColour = 0;
}

}  // namespace

void GraphicsLayerSetup(int cellWidth, int cellHeight) {
  const int w = 80 * std::max(1, cellWidth), h = 24 * std::max(1, cellHeight);
  GraphicsLayer.Bitmap = QImage(w, h, QImage::Format_ARGB32_Premultiplied);
  GraphicsLayer.Bitmap.fill(BlackPixel);
  GraphicsLayer.Visible = false;
  DropFill();
  GraphicsLayer.InkLeft.assign(h, w);
  GraphicsLayer.InkRight.assign(h, 0);
  GraphicsLayer.FillStack.resize(size_t(2) * w * h + 1);  // scratch: contents never read
  GraphicsLayer.Dirty = QRect(0, 0, w, h);
}

int32_t LayerWidth() { return GraphicsLayer.Bitmap.width(); }
int32_t LayerHeight() { return GraphicsLayer.Bitmap.height(); }

Colour LayerPixel(int32_t x, int32_t y) {
  const TRaster c = Canvas();
  if (x < 0 || y < 0 || x >= c.W || y >= c.H) return 0;
  const uint32_t px = c.Row(y)[x];
  return px == BlackPixel ? 0 : RgbToColour(px);
}

void LayerClear(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  GraphicsLayer.FillColour = 0;
  BlackRect(CornerRect(x1, y1, x2, y2));
}

void LayerInk(int32_t r, int32_t g, int32_t b, int32_t width) {
  r = std::clamp(r, 0, 255);
  g = std::clamp(g, 0, 255);
  b = std::clamp(b, 0, 255);
  GraphicsLayer.PenColour = Colour(b) * 65536 + Colour(g) * 256 + Colour(r);
  GraphicsLayer.PenWidth = width < 0 ? 0 : width;
}

void LayerLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  GraphicsLayer.CurrentPosition = QPoint(x1, y1);
  DrawLine(x1, y1, x2, y2);
  GraphicsLayer.CurrentPosition = QPoint(x2, y2);
}

void LayerMoveTo(int32_t x, int32_t y) { GraphicsLayer.CurrentPosition = QPoint(x, y); }

void LayerDrawTo(int32_t x, int32_t y) {
  const QPoint from = GraphicsLayer.CurrentPosition;
  DrawLine(from.x(), from.y(), x, y);
  GraphicsLayer.CurrentPosition = QPoint(x, y);
}

void LayerPlot(int32_t x, int32_t y) {
  TPainter p(PenPixel());
  if (x >= 0 && y >= 0 && x < p.C.W && y < p.C.H) p.Put(x, y);
}

void LayerArc(int32_t x1, int32_t y1, int32_t x2, int32_t y2, float start, float end) {
  // The ellipse inscribed in the rectangle, corners in either order; its
  // exact centre may lie on a half pixel.
  const double cx = (double(x1) + double(x2)) / 2, cy = (double(y1) + double(y2)) / 2;
  const double a = std::fabs(double(x2) - double(x1)) / 2,
               b = std::fabs(double(y2) - double(y1)) / 2;
  TPainter p(PenPixel());
  RasterArc(p, cx, cy, a, b, MakeSweep(start, end), GraphicsLayer.PenWidth);
}

namespace {

// The fill's work from its seeds until they are done or FillDeadline has
// come; the fill colour stays the pen's until the fill is done.
void GoOnFilling() {
  TGraphicsLayer& g = GraphicsLayer;
  TPainter p(g.FillColour == 0 ? BlackPixel : ColourToRgb(g.FillColour));
  g.FillSeeds = RasterFillSeeds(p, g.FillStack, g.FillSeeds, [] {
    return GraphicsLayer.FillDeadline != 0 && NowMs() >= GraphicsLayer.FillDeadline;
  });
  if (g.FillSeeds == 0) g.FillColour = 0;
}

}  // namespace

void LayerFill(int32_t x, int32_t y) {
  const TRaster c = Canvas();
  if (x < 0 || y < 0 || x >= c.W || y >= c.H || c.Row(y)[x] == PenPixel()) return;
  GraphicsLayer.FillColour = GraphicsLayer.PenColour;
  GraphicsLayer.FillStack[0] = uint32_t(y) * uint32_t(c.W) + uint32_t(x);
  GraphicsLayer.FillSeeds = 1;
  GoOnFilling();
}

void LayerFillContinue() {
  if (LayerFillPending()) GoOnFilling();
}

void LayerScroll(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t dx, int32_t dy) {
  if (dx == 0 && dy == 0) return;
  // Corners in reverse order give the same rectangle as in order; a shift as
  // large as the rectangle empties it. Nothing outside the rectangle moves.
  const TRect64 box = CornerRect(x1, y1, x2, y2);
  const TRaster c = Canvas();
  if (c.W <= 0 || c.H <= 0) return;
  // Destination: the rectangle's pixels whose source also lies in it.
  const TRect64 dst{std::max(box.L, box.L + dx), std::max(box.T, box.T + dy),
                    std::min(box.R, box.R + dx), std::min(box.B, box.B + dy)};
  // The part of it whose source lies inside the layer is copied; the rest of
  // it has no pixels to come from and turns black.
  const TRect64 copy{std::max({dst.L, int64_t(0), int64_t(dx)}),
                     std::max({dst.T, int64_t(0), int64_t(dy)}),
                     std::min({dst.R, int64_t(c.W), int64_t(c.W) + dx}),
                     std::min({dst.B, int64_t(c.H), int64_t(c.H) + dy})};
  if (!copy.Empty()) {
    const int32_t l = int32_t(copy.L), r = int32_t(copy.R);
    const size_t bytes = size_t(r - l) * 4;
    auto moveRow = [&](int64_t y) {
      const int64_t sy = y - dy;
      std::memmove(c.Row(y) + l, c.Row(sy) + (l - dx), bytes);
      // Ink that arrives: the source row's span, shifted, within the copy.
      const int64_t sl = std::max<int64_t>(GraphicsLayer.InkLeft[sy] + int64_t(dx), l);
      const int64_t sr = std::min<int64_t>(GraphicsLayer.InkRight[sy] + int64_t(dx), r);
      if (sl < sr) {
        GraphicsLayer.InkLeft[y] = std::min<int32_t>(GraphicsLayer.InkLeft[y], int32_t(sl));
        GraphicsLayer.InkRight[y] = std::max<int32_t>(GraphicsLayer.InkRight[y], int32_t(sr));
      }
    };
    // Rows in the order that reads every source row before it is overwritten.
    if (dy > 0) {
      for (int64_t y = copy.B - 1; y >= copy.T; --y) moveRow(y);
    } else {
      for (int64_t y = copy.T; y < copy.B; ++y) moveRow(y);
    }
    GraphicsLayer.Dirty |= QRect(l, int32_t(copy.T), r - l, int32_t(copy.B - copy.T));
  }
  if (!dst.Empty()) {
    if (copy.Empty()) {
      BlackRect(dst);
    } else {
      BlackRect({dst.L, dst.T, dst.R, copy.T});
      BlackRect({dst.L, copy.B, dst.R, dst.B});
      BlackRect({dst.L, copy.T, copy.L, copy.B});
      BlackRect({copy.R, copy.T, dst.R, copy.B});
    }
  }
  // The freed strips, kept inside the rectangle.
  if (dx > 0) BlackRect({box.L, box.T, std::min(box.L + dx, box.R), box.B});
  if (dx < 0) BlackRect({std::max(box.R + dx, box.L), box.T, box.R, box.B});
  if (dy > 0) BlackRect({box.L, box.T, box.R, std::min(box.T + dy, box.B)});
  if (dy < 0) BlackRect({box.L, std::max(box.B + dy, box.T), box.R, box.B});
}

void ClearGraphicsLayer() {
  DropFill();
  LayerClear(0, 0, LayerWidth(), LayerHeight());
  GraphicsLayer.Visible = false;
  GraphicsLayer.Dirty = QRect(0, 0, LayerWidth(), LayerHeight());
}

void ResetGraphicsLayer() {
  LayerInk(255, 0, 0, 1);
  ClearGraphicsLayer();
}

void ShowGraphicsLayer() {
  // Transparency is derived from the pixels at composite time, so showing
  // only has to bring back a hidden layer.
  if (GraphicsLayer.Visible) return;
  GraphicsLayer.Visible = true;
  GraphicsLayer.Dirty = QRect(0, 0, LayerWidth(), LayerHeight());
}

QRect TakeGraphicsDirty() {
  const QRect dirty = GraphicsLayer.Dirty & QRect(0, 0, LayerWidth(), LayerHeight());
  GraphicsLayer.Dirty = QRect();
  return dirty;
}

QRect GraphicsInkBounds(const QRect& rect) {
  const QRect area = rect & QRect(0, 0, LayerWidth(), LayerHeight());
  int l = INT32_MAX, r = INT32_MIN, t = INT32_MAX, b = INT32_MIN;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    const int il = std::max(area.left(), int(GraphicsLayer.InkLeft[y]));
    const int ir = std::min(area.right() + 1, int(GraphicsLayer.InkRight[y]));
    if (il >= ir) continue;
    l = std::min(l, il);
    r = std::max(r, ir);
    t = std::min(t, y);
    b = std::max(b, y);
  }
  if (r < l) return {};
  return QRect(l, t, r - l, b - t + 1);
}

void PaintGraphicsLayer(QPainter& painter, const QRect& rect) {
  if (!GraphicsLayer.Visible) return;
  const QRect ink = GraphicsInkBounds(rect);
  if (ink.isEmpty()) return;
  const QPainter::CompositionMode mode = painter.compositionMode();
  painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
  painter.drawImage(ink.topLeft(), GraphicsLayer.Bitmap, ink);
  painter.setCompositionMode(mode);
}

void ComposeGraphicsOver(QImage& target, const QImage& textImage, const QRect& rect) {
  if (textImage.isNull()) return;
  const QImage text = textImage.format() == QImage::Format_RGB32
                          ? textImage  // shared, not copied
                          : textImage.convertToFormat(QImage::Format_RGB32);
  QRect area = rect;
  if (target.size() != text.size() || target.format() != QImage::Format_RGB32) {
    target = QImage(text.size(), QImage::Format_RGB32);
    area = text.rect();
  }
  area &= text.rect();
  if (area.isEmpty()) return;
  const QImage& layer = GraphicsLayer.Bitmap;
  const bool shown = GraphicsLayer.Visible && layer.size() == text.size();
  uint8_t* out = target.bits();
  const qsizetype outStride = target.bytesPerLine();
  const int l = area.left(), r = area.right() + 1;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    auto* d = reinterpret_cast<uint32_t*>(out + y * outStride);
    const auto* t = reinterpret_cast<const uint32_t*>(text.constScanLine(y));
    const int il = shown ? std::clamp(int(GraphicsLayer.InkLeft[y]), l, r) : r;
    const int ir = shown ? std::clamp(int(GraphicsLayer.InkRight[y]), il, r) : r;
    std::memcpy(d + l, t + l, size_t(il - l) * 4);
    std::memcpy(d + ir, t + ir, size_t(r - ir) * 4);
    const auto* g = reinterpret_cast<const uint32_t*>(layer.constScanLine(y));
    for (int x = il; x < ir; ++x) {  // branch-free, so that it vectorises
      const uint32_t keep = uint32_t(0) - uint32_t(g[x] == BlackPixel);
      d[x] = (g[x] & ~keep) | (t[x] & keep);
    }
  }
}
