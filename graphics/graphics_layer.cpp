#include "graphics/graphics_layer.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>

TGraphicsLayer GraphicsLayer;

namespace {

// Stored pixels: black, the transparent key, is 0 (alpha 0); every other
// colour is opaque 0xFFRRGGBB, so the bitmap can be drawn over the text as it
// is, and its transparency never needs re-deriving.
constexpr uint32_t BlackPixel = 0;

// Raw view of the bitmap for one primitive.
struct TCanvas {
  uint32_t* Bits = nullptr;
  int64_t Stride = 0;  // pixels per row
  int32_t W = 0, H = 0;
  uint32_t* Row(int64_t y) const { return Bits + y * Stride; }
};

TCanvas Canvas() {
  TCanvas c;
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

// The pixels one primitive touched; folded into Dirty once at the end, and
// the per-row ink spans kept up to date as pixels are written.
class TPainter {
 public:
  explicit TPainter(uint32_t pixel) : C(Canvas()), Pixel(pixel), Ink(pixel != BlackPixel) {}
  ~TPainter() {
    if (MaxX >= MinX) GraphicsLayer.Dirty |= QRect(MinX, MinY, MaxX - MinX + 1, MaxY - MinY + 1);
  }
  bool Empty() const { return C.W <= 0 || C.H <= 0; }
  // Pixel and span writes take coordinates already inside the layer.
  void Put(int32_t x, int32_t y) {
    C.Row(y)[x] = Pixel;
    Note(y, x, x);
  }
  void Span(int32_t y, int32_t x0, int32_t x1) {  // inclusive
    std::fill(C.Row(y) + x0, C.Row(y) + x1 + 1, Pixel);
    Note(y, x0, x1);
  }
  // Span clipped to the layer, given in 64-bit or real coordinates.
  void ClippedSpan(int64_t y, int64_t x0, int64_t x1) {
    if (y < 0 || y >= C.H) return;
    x0 = std::max<int64_t>(x0, 0);
    x1 = std::min<int64_t>(x1, C.W - 1);
    if (x0 <= x1) Span(int32_t(y), int32_t(x0), int32_t(x1));
  }
  TCanvas C;

 private:
  void Note(int32_t y, int32_t x0, int32_t x1) {
    MinX = std::min(MinX, x0);
    MaxX = std::max(MaxX, x1);
    MinY = std::min(MinY, y);
    MaxY = std::max(MaxY, y);
    if (Ink) {
      int32_t& l = GraphicsLayer.InkLeft[y];
      int32_t& r = GraphicsLayer.InkRight[y];
      l = std::min(l, x0);
      r = std::max(r, x1 + 1);
    }
  }
  uint32_t Pixel;
  bool Ink;
  int32_t MinX = INT32_MAX, MaxX = INT32_MIN, MinY = INT32_MAX, MaxY = INT32_MIN;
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

TRect64 ClipToLayer(TRect64 r, const TCanvas& c) {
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

// One-pixel line with both end pixels, Bresenham's pixels computed in closed
// form from the first column (or row) inside the layer, so that only the part
// that can be visible is stepped.
void ThinLine(int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
  TPainter p(PenPixel());
  if (p.Empty()) return;
  const bool xMajor = std::llabs(x1 - x0) >= std::llabs(y1 - y0);
  // Work in (major, minor) coordinates.
  int64_t m0 = xMajor ? x0 : y0, n0 = xMajor ? y0 : x0;
  const int64_t m1 = xMajor ? x1 : y1, n1 = xMajor ? y1 : x1;
  const int64_t majorSize = xMajor ? p.C.W : p.C.H, minorSize = xMajor ? p.C.H : p.C.W;
  const int64_t am = std::llabs(m1 - m0), an = std::llabs(n1 - n0);
  const int64_t sm = m1 >= m0 ? 1 : -1, sn = n1 >= n0 ? 1 : -1;
  // Steps i in 0..am with m = m0 + sm*i inside 0..majorSize-1.
  int64_t iFirst, iLast;
  if (sm > 0) {
    iFirst = std::max<int64_t>(0, -m0);
    iLast = std::min<int64_t>(am, majorSize - 1 - m0);
  } else {
    iFirst = std::max<int64_t>(0, m0 - (majorSize - 1));
    iLast = std::min<int64_t>(am, m0);
  }
  if (iFirst > iLast) return;
  // Minor offset at step i: floor((2*i*an + am) / (2*am)).
  const int64_t den = 2 * am;
  int64_t q = 0, rem = 0;
  if (am > 0) {
    const __int128 num = __int128(2) * iFirst * an + am;
    q = int64_t(num / den);
    rem = int64_t(num % den);
  }
  for (int64_t i = iFirst; i <= iLast; ++i) {
    const int64_t m = m0 + sm * i, n = n0 + sn * q;
    if (n >= 0 && n < minorSize) {
      if (xMajor)
        p.Put(int32_t(m), int32_t(n));
      else
        p.Put(int32_t(n), int32_t(m));
    }
    if (am > 0) {
      rem += 2 * an;
      if (rem >= den) {
        rem -= den;
        ++q;
      }
    }
  }
}

// Pixel columns inside a real interval whose ends are open or closed. Thick
// shapes are bands of width w around a curve; a closed band [c - w/2, c + w/2]
// holds w + 1 pixel centres whenever its edges fall on pixels (every even width
// of an axis-parallel line), so every band here is half-open: exactly w pixels
// across wherever the band is w wide.
struct TColumns {
  double First = INFINITY, Last = -INFINITY;  // integer-valued once taken
  bool Empty() const { return First > Last; }
  void Take(double lo, bool loOpen, double hi, bool hiOpen) {
    if (!(lo <= hi)) return;  // also NaN
    const double f = loOpen ? std::floor(lo) + 1 : std::ceil(lo);
    const double l = hiOpen ? std::ceil(hi) - 1 : std::floor(hi);
    if (f > l) return;
    First = std::min(First, f);
    Last = std::max(Last, l);
  }
};

// Line of the given width: the pixels whose centre lies in the half-open band
// -w/2 <= d < w/2 around the segment, d the distance across it (measured
// downwards, or rightwards for a vertical line), plus open discs of radius w/2
// at both ends, so consecutive DRAWTOs join without gaps. Solved per row, so
// the cost is bounded by the layer's height and area.
void ThickLine(int64_t x0, int64_t y0, int64_t x1, int64_t y1, int32_t width) {
  TPainter p(PenPixel());
  if (p.Empty()) return;
  const double r = width / 2.0;
  const double fx0 = double(x0), fy0 = double(y0), fx1 = double(x1), fy1 = double(y1);
  const double dx = fx1 - fx0, dy = fy1 - fy0;
  const double len2 = dx * dx + dy * dy, len = std::sqrt(len2);
  // Unit normal pointing down (right when the line is vertical): d = (p - p0) . n.
  double nx = 0, ny = 1;
  if (len2 > 0) {
    nx = -dy / len;
    ny = dx / len;
    if (ny < 0 || (ny == 0 && nx < 0)) {
      nx = -nx;
      ny = -ny;
    }
    if (dy == 0) nx = 0, ny = 1;  // exact for axis-parallel lines
    if (dx == 0) nx = 1, ny = 0;
  }
  const double top = std::max(0.0, std::floor(std::min(fy0, fy1) - r));
  const double bottom = std::min(double(p.C.H - 1), std::ceil(std::max(fy0, fy1) + r));
  for (double fy = top; fy <= bottom; fy += 1.0) {
    TColumns cols;
    for (int e = 0; e < 2; ++e) {  // the round ends
      const double ex = e ? fx1 : fx0, ey = fy - (e ? fy1 : fy0);
      if (std::fabs(ey) < r) {
        const double h = std::sqrt(r * r - ey * ey);
        cols.Take(ex - h, true, ex + h, true);
      }
    }
    if (len2 > 0) {  // the body: inside the band, projection on the segment
      const double ry = fy - fy0;
      double bl = -INFINITY, bh = INFINITY;
      bool blOpen = false, bhOpen = false;
      const double k = ry * ny;  // the row's part of d
      if (nx == 0) {
        if (!(k >= -r && k < r)) bl = INFINITY;
      } else {
        // -r <= (x - x0) nx + k < r
        const double a = fx0 + (-r - k) / nx, b = fx0 + (r - k) / nx;
        if (nx > 0) {
          bl = a, bh = b, bhOpen = true;
        } else {
          bl = b, bh = a, blOpen = true;
        }
      }
      if (dx == 0) {
        const double t = ry * dy;
        if (t < 0 || t > len2) bl = INFINITY;
      } else {
        double a = fx0 - ry * dy / dx, b = fx0 + (len2 - ry * dy) / dx;
        if (a > b) std::swap(a, b);
        if (a > bl) bl = a, blOpen = false;
        if (b < bh) bh = b, bhOpen = false;
      }
      cols.Take(bl, blOpen, bh, bhOpen);
    }
    if (cols.Empty()) continue;
    const double lo = std::max(cols.First, 0.0), hi = std::min(cols.Last, double(p.C.W - 1));
    if (lo <= hi) p.Span(int32_t(fy), int32_t(lo), int32_t(hi));
  }
}

void DrawLine(int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
  if (GraphicsLayer.PenWidth <= 1)
    ThinLine(x0, y0, x1, y1);
  else
    ThickLine(x0, y0, x1, y1, GraphicsLayer.PenWidth);
}

// Direction of the radial point of a compass bearing: 0 up, 90 right.
void BearingDirection(float bearing, double& vx, double& vy) {
  if (!std::isfinite(bearing)) bearing = 0;
  const float pi = 3.14159265358979f;
  const float theta = bearing * pi / 180.0f - pi / 2.0f;
  vx = std::trunc(1000.0f * std::cos(theta));
  vy = std::trunc(1000.0f * std::sin(theta));
}

// Whether direction (px, py) from the centre lies on the arc that runs
// clockwise on the screen (y down) from direction e to direction s.
struct TSweep {
  double Ex, Ey, Sx, Sy;
  int Kind;  // 0 whole ellipse, 1 at most a half turn, 2 more than a half turn
  bool Contains(double px, double py) const {
    if (Kind == 0) return true;
    const double ep = Ex * py - Ey * px, ps = px * Sy - py * Sx;
    if (Kind == 1) return ep >= 0 && ps >= 0;
    const double sp = Sx * py - Sy * px, pe = px * Ey - py * Ex;
    return !(sp > 0 && pe > 0);
  }
};

TSweep MakeSweep(float start, float end) {
  TSweep w;
  BearingDirection(start, w.Ex, w.Ey);
  BearingDirection(end, w.Sx, w.Sy);
  const double cross = w.Ex * w.Sy - w.Ey * w.Sx, dot = w.Ex * w.Sx + w.Ey * w.Sy;
  if (cross == 0 && dot > 0)
    w.Kind = 0;
  else if (cross > 0)
    w.Kind = 1;
  else if (cross == 0)
    w.Kind = 1;  // exactly half a turn: e to s through the clockwise side
  else
    w.Kind = 2;
  return w;
}

// sqrt(1 - q*q) for |q| <= 1, without cancellation near the ends.
double Semi(double q) { return std::sqrt(std::max(0.0, (1.0 - q) * (1.0 + q))); }

// One-pixel outline: the ellipse sampled once per column where it is flat and
// once per row where it is steep, so at most 2 x (width + height) pixels are
// looked at however large the ellipse is.
void ThinArc(double cx, double cy, double a, double b, const TSweep& sweep) {
  TPainter p(PenPixel());
  if (p.Empty()) return;
  auto plot = [&](double x, double y) {
    if (!(x >= 0 && x < p.C.W && y >= 0 && y < p.C.H)) return;
    if (sweep.Contains(x - cx, y - cy)) p.Put(int32_t(x), int32_t(y));
  };
  for (int32_t x = 0; x < p.C.W; ++x) {
    const double u = x - cx;
    if (std::fabs(u) > a) continue;
    const double v = b * Semi(a > 0 ? u / a : 0.0);
    if (b * b * std::fabs(u) > a * a * v) continue;  // steep here: the row pass draws it
    plot(x, std::floor(cy - v + 0.5));
    plot(x, std::floor(cy + v + 0.5));
  }
  for (int32_t y = 0; y < p.C.H; ++y) {
    const double w = y - cy;
    if (std::fabs(w) > b) continue;
    const double u = a * Semi(b > 0 ? w / b : 0.0);
    if (a * a * std::fabs(w) > b * b * u) continue;
    plot(std::floor(cx - u + 0.5), y);
    plot(std::floor(cx + u + 0.5), y);
  }
}

// Thick outline: the ring on or outside the ellipse width/2 inside the curve
// and strictly inside the one width/2 outside it (the same half-open band as
// thick lines, so w pixels across), cut radially at the ends, solved per row.
void ThickArc(double cx, double cy, double a, double b, const TSweep& sweep, int32_t width) {
  TPainter p(PenPixel());
  if (p.Empty()) return;
  const double r = width / 2.0;
  const double oa = a + r, ob = b + r, ia = a - r, ib = b - r;
  const double top = std::max(0.0, std::floor(cy - ob));
  const double bottom = std::min(double(p.C.H - 1), std::ceil(cy + ob));
  auto run = [&](double y, const TColumns& cols) {
    if (cols.Empty()) return;
    const double lo = std::max(cols.First, 0.0), hi = std::min(cols.Last, double(p.C.W - 1));
    if (lo > hi) return;
    if (sweep.Kind == 0) {
      p.Span(int32_t(y), int32_t(lo), int32_t(hi));
      return;
    }
    for (double x = lo; x <= hi; x += 1.0)
      if (sweep.Contains(x - cx, y - cy)) p.Put(int32_t(x), int32_t(y));
  };
  for (double y = top; y <= bottom; y += 1.0) {
    const double w = y - cy;
    if (!(std::fabs(w) < ob)) continue;
    const double ou = oa * Semi(w / ob);
    if (ia > 0 && ib > 0 && std::fabs(w) < ib) {
      const double iu = ia * Semi(w / ib);
      // Outside the inner ellipse or on it: x <= cx - iu or x >= cx + iu.
      TColumns left, right;
      left.Take(cx - ou, true, cx - iu, false);
      right.Take(cx + iu, false, cx + ou, true);
      run(y, left);
      run(y, right);
    } else {
      TColumns all;
      all.Take(cx - ou, true, cx + ou, true);
      run(y, all);
    }
  }
}

}  // namespace

void GraphicsLayerSetup(int cellWidth, int cellHeight) {
  const int w = 80 * std::max(1, cellWidth), h = 24 * std::max(1, cellHeight);
  GraphicsLayer.Bitmap = QImage(w, h, QImage::Format_ARGB32_Premultiplied);
  GraphicsLayer.Bitmap.fill(BlackPixel);
  GraphicsLayer.Visible = false;
  GraphicsLayer.FillColour = 0;
  GraphicsLayer.InkLeft.assign(h, w);
  GraphicsLayer.InkRight.assign(h, 0);
  GraphicsLayer.FillStack.resize(size_t(2) * w * h + 1);  // scratch: contents never read
  GraphicsLayer.Dirty = QRect(0, 0, w, h);
}

int32_t LayerWidth() { return GraphicsLayer.Bitmap.width(); }
int32_t LayerHeight() { return GraphicsLayer.Bitmap.height(); }

Colour LayerPixel(int32_t x, int32_t y) {
  const TCanvas c = Canvas();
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
  const TSweep sweep = MakeSweep(start, end);
  if (GraphicsLayer.PenWidth <= 1)
    ThinArc(cx, cy, a, b, sweep);
  else
    ThickArc(cx, cy, a, b, sweep, GraphicsLayer.PenWidth);
}

void LayerFill(int32_t x, int32_t y) {
  TPainter p(PenPixel());
  const TCanvas& c = p.C;
  if (x < 0 || y < 0 || x >= c.W || y >= c.H) return;
  const uint32_t pen = PenPixel();
  if (c.Row(y)[x] == pen) return;
  GraphicsLayer.FillColour = GraphicsLayer.PenColour;
  // Scanline fill, four-connected. Each pixel is pushed at most once from the
  // row above and once from the row below, so the stack (2 per pixel) cannot
  // overflow.
  std::vector<uint32_t>& stack = GraphicsLayer.FillStack;
  const size_t capacity = stack.size();
  size_t top = 0;
  stack[top++] = uint32_t(y) * uint32_t(c.W) + uint32_t(x);
  while (top > 0) {
    const uint32_t seed = stack[--top];
    const int32_t sy = int32_t(seed / uint32_t(c.W)), sx = int32_t(seed % uint32_t(c.W));
    uint32_t* row = c.Row(sy);
    if (row[sx] == pen) continue;
    int32_t l = sx, r = sx;
    while (l > 0 && row[l - 1] != pen) --l;
    while (r < c.W - 1 && row[r + 1] != pen) ++r;
    p.Span(sy, l, r);
    for (int32_t ny = sy - 1; ny <= sy + 1; ny += 2) {
      if (ny < 0 || ny >= c.H) continue;
      const uint32_t* next = c.Row(ny);
      bool inRun = false;
      for (int32_t i = l; i <= r; ++i) {
        if (next[i] != pen) {
          if (!inRun && top < capacity) stack[top++] = uint32_t(ny) * uint32_t(c.W) + uint32_t(i);
          inRun = true;
        } else {
          inRun = false;
        }
      }
    }
  }
  GraphicsLayer.FillColour = 0;
}

void LayerScroll(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t dx, int32_t dy) {
  if (dx == 0 && dy == 0) return;
  // Corners in reverse order give the same rectangle as in order; a shift as
  // large as the rectangle empties it. Nothing outside the rectangle moves.
  const TRect64 box = CornerRect(x1, y1, x2, y2);
  const TCanvas c = Canvas();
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
