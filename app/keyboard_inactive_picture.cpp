/*
 * Draws the picture in layers from back to front: black ground, keyboard body, keys, then the red
 * sign. All sizes are fixed pixel values laid out for a 150 pixel square, so changing
 * KeyboardPictureSize alone does not scale the drawing.
 */
#include "app/keyboard_inactive_picture.h"

#include <QPainter>
#include <QPen>

QImage KeyboardInactivePicture() {
  QImage image(KeyboardPictureSize, KeyboardPictureSize, QImage::Format_RGB32);
  image.fill(QColor(0, 0, 0));
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, false);

  // Keyboard body with four rows of keys and a space bar.
  const QRect body(18, 48, 114, 54);
  p.fillRect(body, QColor(160, 160, 160));
  p.setPen(QPen(QColor(96, 96, 96), 1));
  // Made one smaller because a one-pixel outline reaches one pixel beyond the rectangle's width
  // and height.
  p.drawRect(body.adjusted(0, 0, -1, -1));
  const QColor key(240, 240, 240);
  for (int row = 0; row < 4; ++row) {
    const int top = body.top() + 5 + row * 11;
    const int indent = row * 3;
    // Rows 0 and 1 have 11 keys, row 2 has 10 and row 3 only the space bar. The first key of row 2
    // starts at x 29, y 75.
    const int keys = row == 3 ? 0 : 11 - (row == 2 ? 1 : 0);
    for (int k = 0; k < keys; ++k) p.fillRect(body.left() + 5 + indent + k * 10, top, 8, 8, key);
    if (row == 3) p.fillRect(body.left() + 30, top, 54, 8, key);
  }

  // The red "not available" sign over it.
  const QColor red(255, 0, 0);
  p.setPen(QPen(red, 12, Qt::SolidLine, Qt::FlatCap));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QRect(11, 11, 128, 128));
  // The ends lie about 61 pixels from the centre, inside the ring's band of 58 to 70, so the flat
  // caps do not show.
  p.drawLine(32, 32, 118, 118);
  return image;
}
