#pragma once
// The transparent graphics layer over the text layer, and its primitives.
// Black (0x000000) is the transparent key; every primitive writes exactly the
// ink colour (or black), never a blend. Every primitive clips to the bitmap
// in 64-bit arithmetic and costs at most a bounded multiple of the layer's
// area, whatever its arguments.
#include <QImage>
#include <QPoint>
#include <QRect>
#include <cstdint>
#include <vector>

#include "common/colour.h"

struct TGraphicsLayer {
  QImage Bitmap;              // LayerWidth x LayerHeight, RGB32; 0xFF000000 is transparent
  bool Visible = false;       // shown over the text layer
  Colour PenColour = 0x0000FF;  // ink colour (red after reset)
  int32_t PenWidth = 1;       // line width, >= 0
  Colour FillColour = 0;      // black except inside LayerFill
  QPoint CurrentPosition;     // where DRAWTO starts
  QRect Dirty;                // pixels whose composite changed since the last TakeGraphicsDirty
  std::vector<int32_t> InkLeft;   // per row: no ink left of this column (conservative)
  std::vector<int32_t> InkRight;  // per row: no ink at or right of this column
  std::vector<uint32_t> FillStack;  // seeds of LayerFill, sized once per bitmap (2 per pixel)
};

extern TGraphicsLayer GraphicsLayer;

// (Re)creates the bitmap at 80 x cellWidth by 24 x cellHeight, all black and
// hidden. Pen and CurrentPosition are left alone.
void GraphicsLayerSetup(int cellWidth, int cellHeight);

int32_t LayerWidth();
int32_t LayerHeight();
void LayerClear(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void LayerInk(int32_t r, int32_t g, int32_t b, int32_t width);
void LayerLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
void LayerMoveTo(int32_t x, int32_t y);
void LayerDrawTo(int32_t x, int32_t y);
void LayerPlot(int32_t x, int32_t y);
void LayerArc(int32_t x1, int32_t y1, int32_t x2, int32_t y2, float start, float end);
void LayerFill(int32_t x, int32_t y);
void LayerScroll(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t dx, int32_t dy);
void ClearGraphicsLayer();
void ResetGraphicsLayer();
void ShowGraphicsLayer();

// The layer's pixel at (x, y) as a colour value (0 outside the layer).
Colour LayerPixel(int32_t x, int32_t y);

// ---- Compositing, once per repaint ----------------------------------------
// The primitives only record what they changed (Dirty, and per row where ink
// may lie); the window builds the picture it shows once per repaint:
//
//   QRect changed = TextLayerRender() | TakeGraphicsDirty();
//   if (!changed.isEmpty()) {
//     ComposeGraphicsOver(Screen, TextLayerImage(), changed);
//     update(changed);            // then paint Screen as it is
//   }
//
// ComposeGraphicsOver writes every pixel of `rect` (clipped to the images) of
// `target` (RGB32, the layer's size; created by the caller) as the screen
// shows it: the layer's pixel where the layer is visible and that pixel is
// not black, otherwise the text pixel. The result is exactly what re-deriving
// the layer's transparency after every command would show. Rows the layer
// holds no ink in cost one memcpy of the text.

// The rectangle whose composite the graphics layer changed since the last call
// (drawing, showing, hiding), then forgets it.
QRect TakeGraphicsDirty();
void ComposeGraphicsOver(QImage& target, const QImage& text, const QRect& rect);
