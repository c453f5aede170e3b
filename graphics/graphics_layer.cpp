// Placeholder until the graphics layer lands.
#include "graphics/graphics_layer.h"

TGraphicsLayer GraphicsLayer;

void GraphicsLayerSetup(int cellWidth, int cellHeight) {
  GraphicsLayer.Bitmap = QImage(80 * cellWidth, 24 * cellHeight, QImage::Format_RGB32);
  GraphicsLayer.Bitmap.fill(0xFF000000u);
  GraphicsLayer.Visible = false;
}
int32_t LayerWidth() { return GraphicsLayer.Bitmap.width(); }
int32_t LayerHeight() { return GraphicsLayer.Bitmap.height(); }
void LayerClear(int32_t, int32_t, int32_t, int32_t) {}
void LayerInk(int32_t, int32_t, int32_t, int32_t) {}
void LayerLine(int32_t, int32_t, int32_t, int32_t) {}
void LayerMoveTo(int32_t, int32_t) {}
void LayerDrawTo(int32_t, int32_t) {}
void LayerPlot(int32_t, int32_t) {}
void LayerArc(int32_t, int32_t, int32_t, int32_t, float, float) {}
void LayerFill(int32_t, int32_t) {}
void LayerScroll(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) {}
void ClearGraphicsLayer() { GraphicsLayer.Visible = false; }
void ResetGraphicsLayer() { ClearGraphicsLayer(); }
void ShowGraphicsLayer() { GraphicsLayer.Visible = true; }
