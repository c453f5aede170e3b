// An opaque image control paints its picture straight into the window's
// backing store, without a painter: the pixels must be exactly the
// painter's, in exactly the repainted part, wherever the control lies.
#include "ui/ui_controls.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <QRegion>
#include <QScreen>
#include <QWidget>
#include <QtTest/QTest>

#include "graphics/graphics_layer.h"
#include "support/fixtures.h"

namespace {

// A picture whose every pixel differs from its neighbours.
QImage Picture(int w, int h) {
  QImage img(w, h, QImage::Format_RGB32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) img.setPixel(x, y, qRgb(x * 7 % 256, y * 11 % 256, (x ^ y) % 256));
  return img;
}

TEST(ImageControl, RepaintsOnlyItsRegionWithThePaintersPixels) {
  QImage source = Picture(80, 38);
  QWidget window;
  window.resize(100, 60);
  TImageControl control(&window, false);
  control.setGeometry(3, 5, 80, 38);
  control.SetSource(&source);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  // What the window's backing store holds (the offscreen screen's grab).
  auto shown = [&] {
    return window.screen()
        ->grabWindow(window.winId())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
  };
  control.repaint();
  ASSERT_EQ(shown().copy(3, 5, 80, 38), source);

  const struct {
    const char* What;
    QRegion Part;
  } cases[] = {
      {"one cell", QRegion(10, 19, 10, 19)},
      {"two apart", QRegion(0, 0, 10, 19) + QRegion(60, 10, 20, 9)},
      {"beyond the control's edge", QRegion(70, 30, 40, 40)},
  };
  for (const auto& c : cases) {
    QImage expected = shown();
    source.invertPixels();  // new pixels everywhere; only the part may show them
    control.repaint(c.Part);
    for (const QRect& r : c.Part& control.rect())
      for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
          expected.setPixel(x + 3, y + 5, source.pixel(x, y));
    EXPECT_EQ(shown(), expected) << c.What;
    EXPECT_EQ(control.grab().toImage().convertToFormat(QImage::Format_RGB32), source)
        << "the painter's pixels, " << c.What;
  }
}

TEST(ImageControl, GraphicsInkInThePartIsLeftToThePainter) {
  const QImage source = Picture(80, 38);
  GraphicsLayerSetup(1, 2);  // 80 x 48
  ShowGraphicsLayer();
  LayerInk(255, 255, 0, 1);
  LayerLine(5, 5, 60, 30);
  QWidget window;
  window.resize(80, 38);
  TImageControl control(&window, false);
  control.setGeometry(0, 0, 80, 38);
  control.SetSource(&source);
  control.PaintsGraphicsLayer = true;
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  control.repaint();
  const QImage shown =
      window.screen()->grabWindow(window.winId()).toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(shown.pixel(5, 5), qRgb(255, 255, 0));
  EXPECT_EQ(shown, control.grab().toImage().convertToFormat(QImage::Format_RGB32));
  ResetAllState();
}

}  // namespace
