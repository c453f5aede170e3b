#include "graphics/raster.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// One-pixel line with both end pixels, Bresenham's pixels computed in closed
// form from the first column (or row) inside the layer, so that only the part
// that can be visible is stepped.
void ThinLine(TRasterPainter& p, int64_t x0, int64_t y0, int64_t x1, int64_t y1) {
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
void ThickLine(TRasterPainter& p, int64_t x0, int64_t y0, int64_t x1, int64_t y1, int32_t width) {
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

// Direction of the radial point of a compass bearing: 0 up, 90 right.
void BearingDirection(float bearing, double& vx, double& vy) {
  if (!std::isfinite(bearing)) bearing = 0;
  const float pi = 3.14159265358979f;
  const float theta = bearing * pi / 180.0f - pi / 2.0f;
  vx = std::trunc(1000.0f * std::cos(theta));
  vy = std::trunc(1000.0f * std::sin(theta));
}

// sqrt(1 - q*q) for |q| <= 1, without cancellation near the ends.
double Semi(double q) { return std::sqrt(std::max(0.0, (1.0 - q) * (1.0 + q))); }

// One-pixel outline: the ellipse sampled once per column where it is flat and
// once per row where it is steep, so at most 2 x (width + height) pixels are
// looked at however large the ellipse is.
void ThinArc(TRasterPainter& p, double cx, double cy, double a, double b, const TSweep& sweep) {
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
void ThickArc(TRasterPainter& p, double cx, double cy, double a, double b, const TSweep& sweep,
              int32_t width) {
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

void RasterLine(TRasterPainter& p, int64_t x0, int64_t y0, int64_t x1, int64_t y1, int32_t width) {
  if (p.Empty()) return;
  if (width <= 1)
    ThinLine(p, x0, y0, x1, y1);
  else
    ThickLine(p, x0, y0, x1, y1, width);
}

void RasterArc(TRasterPainter& p, double cx, double cy, double a, double b, const TSweep& sweep,
               int32_t width) {
  if (p.Empty()) return;
  if (width <= 1)
    ThinArc(p, cx, cy, a, b, sweep);
  else
    ThickArc(p, cx, cy, a, b, sweep, width);
}

size_t RasterFillSeeds(TRasterPainter& p, std::vector<uint32_t>& stack, size_t seeds,
                       const std::function<bool()>& stop) {
  const TRaster& c = p.C;
  const uint32_t pen = p.Pixel();
  // Scanline fill, four-connected. Each pixel is pushed at most once from the
  // row above and once from the row below, so the stack (2 per pixel) cannot
  // overflow.
  const size_t capacity = stack.size();
  size_t top = seeds;
  int spans = 0;
  while (top > 0) {
    if (stop && ++spans % 256 == 0 && stop()) return top;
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
  return 0;
}
