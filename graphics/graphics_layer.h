#pragma once
// The transparent graphics layer over the text layer, and its primitives.
// Black (0x000000) is the transparent key; every primitive writes exactly the
// ink colour (or black), never a blend. Every primitive clips to the bitmap
// in 64-bit arithmetic and costs at most a bounded multiple of the layer's
// area, whatever its arguments.
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <cstdint>
#include <vector>

#include "common/colour.h"

struct TGraphicsLayer {
  QImage Bitmap;  // LayerWidth x LayerHeight; black stored as 0 (alpha 0), other colours opaque
  bool Visible = false;           // shown over the text layer
  Colour PenColour = 0x0000FF;    // ink colour (red after reset)
  int32_t PenWidth = 1;           // line width, >= 0
  Colour FillColour = 0;          // black except inside LayerFill
  QPoint CurrentPosition;         // where DRAWTO starts
  QRect Dirty;                    // pixels whose composite changed since the last TakeGraphicsDirty
  std::vector<int32_t> InkLeft;   // per row: no ink left of this column (conservative)
  std::vector<int32_t> InkRight;  // per row: no ink at or right of this column
  std::vector<uint32_t> FillStack;  // seeds of LayerFill, sized once per bitmap (2 per pixel)
  size_t FillSeeds = 0;             // seeds of a fill that ran out of time; 0: none waits
  int64_t FillDeadline = 0;         // clock time at which a fill stops to go on later; 0: never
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
// Runs to its end unless FillDeadline comes first; then the fill waits,
// unfinished, for LayerFillContinue (the processing tick's next turn). The
// finished fill is the same either way.
void LayerFill(int32_t x, int32_t y);
inline bool LayerFillPending() { return GraphicsLayer.FillSeeds > 0; }
void LayerFillContinue();
void LayerScroll(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t dx, int32_t dy);
void ClearGraphicsLayer();
void ResetGraphicsLayer();
void ShowGraphicsLayer();

// The layer's pixel at (x, y) as a colour value (0 outside the layer).
Colour LayerPixel(int32_t x, int32_t y);

// ---- Compositing, once per repaint ----------------------------------------
// The primitives only record what they changed (Dirty, and per row where ink
// may lie). The bitmap is ARGB32 premultiplied with black stored as fully
// transparent and every other colour fully opaque, so drawing it over the
// text with source-over gives exactly the text where the layer is black and
// exactly the ink elsewhere: what re-deriving the transparency after every
// command would show, at no cost per command. Nobody may keep a copy of
// Bitmap (a shared QImage would be copied by the next primitive).
//
// In the window's paint handler, once per repaint (after the tick has marked
// update(TextLayerRender() | TakeGraphicsDirty())):
//
//   QPainter p(this);
//   p.drawImage(r.topLeft(), TextLayerImage(), r);   // r = event->rect()
//   PaintGraphicsLayer(p, r);
//
// PaintGraphicsLayer draws nothing while the layer is hidden and otherwise
// only the part of r where rows hold ink.
void PaintGraphicsLayer(QPainter& painter, const QRect& rect);

// The rectangle whose picture the graphics layer changed since the last call
// (drawing, showing, hiding), then forgets it.
QRect TakeGraphicsDirty();

// The same composite into one image, for callers that want a single picture
// (screenshots, tests): writes every pixel of `rect` of `target` (RGB32, the
// text's size; (re)created and filled whole when it is not) as the screen
// shows it. Rows without ink cost one memcpy of the text.
void ComposeGraphicsOver(QImage& target, const QImage& text, const QRect& rect);

// The smallest rectangle inside `rect` outside which the layer holds no ink
// (conservative).
QRect GraphicsInkBounds(const QRect& rect);
