#pragma once
// The transparent graphics layer over the text layer, and its primitives.
// Black (0x000000) is the transparent key; every primitive writes exactly the
// ink colour (or black), never a blend.
#include <QImage>
#include <QPoint>
#include <QRect>
#include <cstdint>

#include "common/colour.h"

struct TGraphicsLayer {
  QImage Bitmap;              // LayerWidth x LayerHeight, RGB32
  bool Visible = false;       // shown over the text layer
  Colour PenColour = 0x0000FF;  // ink colour (red after reset)
  int32_t PenWidth = 1;       // line width, >= 0
  Colour FillColour = 0;      // black except inside LayerFill
  QPoint CurrentPosition;     // where DRAWTO starts
  QRect Dirty;                // pixels changed since the window last composited
};

extern TGraphicsLayer GraphicsLayer;

// (Re)creates the bitmap at 80 x cellWidth by 24 x cellHeight, all black.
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
