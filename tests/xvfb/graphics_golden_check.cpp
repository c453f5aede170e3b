// Reference for the real-window graphics test: replays a session file through
// the receive path into the text and graphics layers at the default cell,
// writes the picture the screen must show, and looks for it pixel-exact in a
// screenshot.
//   graphics_golden_check <session> <screenshot.png> <expected.png>
// Exit 0 when found (prints the offset), 1 otherwise (prints the closest
// match's differing pixel count).
#include <QGuiApplication>
#include <QImage>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "graphics/graphics_layer.h"
#include "graphics/screen_font.h"
#include "support/fixtures.h"
#include "terminal/text_layer.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s <session> <screenshot.png> <expected.png>\n", argv[0]);
    return 2;
  }
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QGuiApplication app(argc, argv);
  std::ifstream in(argv[1], std::ios::binary);
  const std::string session((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ResetAllState();
  // The window's first run measures its cell from the default screen font.
  UseDefaultScreenFont();
  TextLayerSetup(ScreenFont, CellWidth, CellHeight);
  GraphicsLayerSetup(CellWidth, CellHeight);
  ResetGraphicsLayer();
  Feed(session);
  TextLayerRender();
  QImage expected;
  ComposeGraphicsOver(expected, TextLayerImage(), TextLayerImage().rect());
  expected.save(argv[3]);

  const QImage shot = QImage(argv[2]).convertToFormat(QImage::Format_RGB32);
  if (shot.isNull()) {
    std::fprintf(stderr, "cannot read %s\n", argv[2]);
    return 1;
  }
  const int w = expected.width(), h = expected.height();
  long best = long(w) * h + 1;
  int bestX = -1, bestY = -1;
  for (int oy = 0; oy + h <= shot.height(); ++oy)
    for (int ox = 0; ox + w <= shot.width(); ++ox) {
      long diff = 0;
      for (int y = 0; y < h && diff < best; ++y) {
        const auto* s = reinterpret_cast<const uint32_t*>(shot.constScanLine(oy + y)) + ox;
        const auto* e = reinterpret_cast<const uint32_t*>(expected.constScanLine(y));
        for (int x = 0; x < w; ++x) diff += (s[x] & 0xFFFFFF) != (e[x] & 0xFFFFFF);
        if (y == 0 && diff > w / 2) diff = best;  // not here: skip the rest quickly
      }
      if (diff < best) {
        best = diff;
        bestX = ox;
        bestY = oy;
      }
      if (best == 0) {
        std::printf("found at %d,%d\n", ox, oy);
        return 0;
      }
    }
  std::printf("not found; closest at %d,%d with %ld differing pixels\n", bestX, bestY, best);
  return 1;
}
