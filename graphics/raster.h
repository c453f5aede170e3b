#pragma once
// Raster primitives on a plain 32-bit pixel buffer: one-pixel and thick
// lines, elliptic arcs and a scanline fill. Every primitive writes exactly
// one pixel value (never a blend), clips to the buffer in 64-bit arithmetic
// and costs at most a bounded multiple of the buffer's area, whatever its
// arguments.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

// A view of pixels owned elsewhere.
struct TRaster {
  uint32_t* Bits = nullptr;
  int64_t Stride = 0;  // pixels per row
  int32_t W = 0, H = 0;
  uint32_t* Row(int64_t y) const { return Bits + y * Stride; }
};

// Writes one pixel value into a raster and keeps account of where: the box
// of every pixel written and, when given (one entry per row), each row's
// written span folded into rowLeft (lowest column) and rowRight (one past
// the highest).
class TRasterPainter {
 public:
  TRasterPainter(const TRaster& raster, uint32_t pixel, int32_t* rowLeft, int32_t* rowRight)
      : C(raster), Value(pixel), RowLeft(rowLeft), RowRight(rowRight) {}
  bool Empty() const { return C.W <= 0 || C.H <= 0; }
  uint32_t Pixel() const { return Value; }
  // Pixel and span writes take coordinates already inside the raster.
  void Put(int32_t x, int32_t y) {
    C.Row(y)[x] = Value;
    Note(y, x, x);
  }
  void Span(int32_t y, int32_t x0, int32_t x1) {  // inclusive
    std::fill(C.Row(y) + x0, C.Row(y) + x1 + 1, Value);
    Note(y, x0, x1);
  }
  // The box of every pixel written so far; false when none was.
  bool Touched(int32_t& x, int32_t& y, int32_t& w, int32_t& h) const {
    if (MaxX < MinX) return false;
    x = MinX, y = MinY, w = MaxX - MinX + 1, h = MaxY - MinY + 1;
    return true;
  }
  TRaster C;

 private:
  void Note(int32_t y, int32_t x0, int32_t x1) {
    MinX = std::min(MinX, x0);
    MaxX = std::max(MaxX, x1);
    MinY = std::min(MinY, y);
    MaxY = std::max(MaxY, y);
    if (RowLeft) {
      RowLeft[y] = std::min(RowLeft[y], x0);
      RowRight[y] = std::max(RowRight[y], x1 + 1);
    }
  }
  uint32_t Value;
  int32_t* RowLeft;
  int32_t* RowRight;
  int32_t MinX = INT32_MAX, MaxX = INT32_MIN, MinY = INT32_MAX, MaxY = INT32_MIN;
};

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

// The clockwise sweep from compass bearing start to end (0 up, 90 right).
TSweep MakeSweep(float start, float end);

// A line with both end pixels: Bresenham's pixels for width 0 or 1, else the
// band of that width with round ends.
void RasterLine(TRasterPainter& p, int64_t x0, int64_t y0, int64_t x1, int64_t y1, int32_t width);
// The part of the ellipse with centre (cx, cy) and half axes a, b that the
// sweep holds, width pixels across.
void RasterArc(TRasterPainter& p, double cx, double cy, double a, double b, const TSweep& sweep,
               int32_t width);
// Four-connected scanline fill of everything up to the painter's own pixel
// value, from the seeds stack[0..seeds) (pixel indexes y * W + x) until none
// is left, or until stop() (asked every 256 spans, tens of microseconds
// apart) says so; returns the seeds left, from which it can go on later (0:
// done). stack is scratch of 2 entries per pixel, plus one.
size_t RasterFillSeeds(TRasterPainter& p, std::vector<uint32_t>& stack, size_t seeds,
                       const std::function<bool()>& stop);
