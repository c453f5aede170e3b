#include "ui/ui_controls.h"

#include <QPaintEvent>
#include <QPainter>
#include <cstring>

#include "graphics/graphics_layer.h"

TImageControl::TImageControl(QWidget* parent, bool blackTransparent)
    : QWidget(parent), BlackTransparent(blackTransparent) {
  setAttribute(Qt::WA_OpaquePaintEvent, !blackTransparent);
}

void TImageControl::SetSource(const QImage* source) {
  Source = source;
  update();
}

void TImageControl::UpdatePicture(const QImage& source, const QRect& rect) {
  QRect r = rect;
  if (Overlay.size() != source.size()) {
    Overlay = QImage(source.size(), QImage::Format_ARGB32_Premultiplied);
    r = Overlay.rect();
  }
  r &= Overlay.rect();
  if (r.isEmpty()) return;
  const QImage rgb =
      source.format() == QImage::Format_RGB32 || source.format() == QImage::Format_ARGB32
          ? source
          : source.convertToFormat(QImage::Format_RGB32);
  for (int y = r.top(); y <= r.bottom(); ++y) {
    const QRgb* in = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
    QRgb* out = reinterpret_cast<QRgb*>(Overlay.scanLine(y));
    for (int x = r.left(); x <= r.right(); ++x) {
      const QRgb c = in[x] & 0xFFFFFF;
      out[x] = c == 0 && BlackTransparent ? 0 : 0xFF000000u | c;
    }
  }
  update(r);
}

bool TImageControl::CopySourceDirectly(const QPaintEvent& event) {
  // While the repaint manager (or a grab) paints this widget, its painter
  // is redirected to that device; a device point is the widget point less
  // the offset.
  QPoint offset;
  QPaintDevice* device = redirected(&offset);
  if (!Source || !device || device->devType() != QInternal::Image || sharedPainter()) return false;
  if (Source->format() != QImage::Format_RGB32 || devicePixelRatio() != 1) return false;
  QImage& target = *static_cast<QImage*>(device);
  const QImage::Format f = target.format();
  if ((f != QImage::Format_RGB32 && f != QImage::Format_ARGB32_Premultiplied &&
       f != QImage::Format_ARGB32) ||
      target.devicePixelRatio() != 1)
    return false;
  const QRect area = rect() & Source->rect();
  if (PaintsGraphicsLayer && GraphicsLayer.Visible &&
      !GraphicsInkBounds(event.rect() & area).isEmpty())
    return false;
  const QRect into = target.rect().translated(offset);
  for (const QRect& part : event.region()) {
    const QRect r = part & area & into;
    if (r.isEmpty()) continue;
    for (int y = r.top(); y <= r.bottom(); ++y)
      std::memcpy(target.scanLine(y - offset.y()) + size_t(r.left() - offset.x()) * 4,
                  Source->constScanLine(y) + size_t(r.left()) * 4, size_t(r.width()) * 4);
  }
  return true;
}

void TImageControl::paintEvent(QPaintEvent* event) {
  if (!Source && Overlay.isNull()) return;  // nothing of its own: no painter to open
  // An opaque 32-bit picture copied as it is gives exactly the painter's
  // pixels, without its set-up, which is much of what a one-cell echo costs.
  if (CopySourceDirectly(*event)) return;
  QPainter p(this);
  const QRect r = event->rect();
  if (Source) {
    p.drawImage(r.topLeft(), *Source, r);
    if (PaintsGraphicsLayer) PaintGraphicsLayer(p, r);
  } else if (!Overlay.isNull())
    p.drawImage(r.topLeft(), Overlay, r);
}

void TCursorLabel::paintEvent(QPaintEvent* event) {
  const QPalette& pal = palette();
  if (pal.color(QPalette::WindowText) != pal.color(QPalette::Window) || !autoFillBackground()) {
    QLabel::paintEvent(event);
    return;
  }
  // The background is filled already (autoFillBackground); the caption in
  // the same colour would change no pixel.
}

TShape::TShape(QWidget* parent) : QWidget(parent) {}

void TShape::SetPen(uint32_t rgb, int width) {
  PenRgb = rgb;
  PenWidth = width;
  update();
}

void TShape::paintEvent(QPaintEvent*) {
  // The pen lies wholly inside the control, from its outer edge inwards.
  QPainter p(this);
  const QColor colour(QRgb(0xFF000000u | PenRgb));
  const int w = width(), h = height(), pw = PenWidth;
  p.fillRect(0, 0, w, pw, colour);
  p.fillRect(0, h - pw, w, pw, colour);
  p.fillRect(0, 0, pw, h, colour);
  p.fillRect(w - pw, 0, pw, h, colour);
}

QColor RgbColour(uint32_t rgb) { return QColor(QRgb(0xFF000000u | rgb)); }

void SetBackground(QWidget* w, uint32_t rgb) {
  QPalette pal = w->palette();
  pal.setColor(QPalette::Window, RgbColour(rgb));
  w->setPalette(pal);
  w->setAutoFillBackground(true);
}
