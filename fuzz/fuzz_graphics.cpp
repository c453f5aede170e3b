// libFuzzer target over the graphics layer directly: the input is a program
// of primitive calls with extreme arguments (and stretches of raw bytes for
// the command decoder), run on a bitmap that lives inside guard pixels. After
// each input the guards must be intact, the drawing state sane and both ways
// of compositing equal to the layer's pixels over the text.
#include <QGuiApplication>
#include <QPainter>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "decoders/graphics_decoder.h"
#include "graphics/graphics_layer.h"

namespace {

constexpr uint32_t Guard = 0xA5C3E1F7u;
constexpr int Pad = 8;

// Reads the input front to back; past its end everything reads as 0.
struct TReader {
  const uint8_t* Data;
  size_t Size;
  uint8_t Byte() {
    if (Size == 0) return 0;
    --Size;
    return *Data++;
  }
  int32_t Arg() {
    static const int32_t Values[] = {
        0,        1,           -1,      2,          3,       5,     9,       10,
        18,       19,          50,      79,         80,      99,    100,     455,
        456,      799,         800,     1000,       -1000,   65535, INT_MAX, INT_MIN,
        -INT_MAX, INT_MAX - 1, 1 << 30, -(1 << 30), 1 << 16, 45,    90,      360,
    };
    const uint8_t sel = Byte();
    if (sel < 0xC0) return Values[sel % (sizeof Values / sizeof Values[0])];
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = v << 8 | Byte();
    return int32_t(v);
  }
  float Bearing() {
    const uint8_t sel = Byte();
    if (sel == 0xFF) return NAN;
    if (sel == 0xFE) return INFINITY;
    if (sel == 0xFD) return 1e30f;
    return float(Arg()) + (sel & 1 ? 0.5f : 0.0f);
  }
};

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static QGuiApplication app(*argc, *argv);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TReader in{data, size};
  // Small cells keep most inputs fast; some run on the real default size.
  const uint8_t shape = in.Byte();
  const int cw = shape & 0x80 ? 10 : 1 + (shape & 3),
            ch = shape & 0x80 ? 19 : 1 + ((shape >> 2) & 7);
  GraphicsLayerSetup(cw, ch);
  GraphicsLayer.PenColour = 0x0000FF;
  GraphicsLayer.PenWidth = 1;
  GraphicsLayer.CurrentPosition = QPoint(0, 0);
  GraphicsDecoder = TGraphicsDecoder{};
  const int w = LayerWidth(), h = LayerHeight(), stride = w + Pad;
  std::vector<uint32_t> buffer(size_t(stride) * h + 2 * Pad, Guard);
  for (int y = 0; y < h; ++y) std::fill_n(&buffer[Pad + size_t(y) * stride], w, 0u);
  GraphicsLayer.Bitmap = QImage(reinterpret_cast<uchar*>(&buffer[Pad]), w, h, stride * 4,
                                QImage::Format_ARGB32_Premultiplied);

  ByteString out;
  for (int step = 0; step < 64 && in.Size > 0; ++step) {
    switch (in.Byte() % 13) {
      case 0: {
        const int32_t r = in.Arg(), g = in.Arg(), b = in.Arg();
        LayerInk(r, g, b, in.Arg());
        break;
      }
      case 1: {
        const int32_t a = in.Arg(), b = in.Arg(), c = in.Arg();
        LayerClear(a, b, c, in.Arg());
        break;
      }
      case 2: {
        const int32_t a = in.Arg(), b = in.Arg(), c = in.Arg();
        LayerLine(a, b, c, in.Arg());
        break;
      }
      case 3: {
        const int32_t a = in.Arg();
        LayerPlot(a, in.Arg());
        break;
      }
      case 4: {
        const int32_t a = in.Arg(), b = in.Arg(), c = in.Arg(), d = in.Arg();
        const float s = in.Bearing();
        LayerArc(a, b, c, d, s, in.Bearing());
        break;
      }
      case 5: {
        const int32_t a = in.Arg();
        LayerFill(a, in.Arg());
        break;
      }
      case 6: {
        const int32_t a = in.Arg();
        LayerMoveTo(a, in.Arg());
        break;
      }
      case 7: {
        const int32_t a = in.Arg();
        LayerDrawTo(a, in.Arg());
        break;
      }
      case 8: {
        const int32_t a = in.Arg(), b = in.Arg(), c = in.Arg(), d = in.Arg(), e = in.Arg();
        LayerScroll(a, b, c, d, e, in.Arg());
        break;
      }
      case 9: ShowGraphicsLayer(); break;
      case 10: ClearGraphicsLayer(); break;
      case 11: ResetGraphicsLayer(); break;
      default: {  // raw bytes through the command decoder
        const int n = in.Byte();
        for (int i = 0; i < n && in.Size > 0; ++i) {
          GraphicsDecodeByte(in.Byte(), out);
          Check(out.Len <= 251);
        }
      }
    }
    Check(GraphicsLayer.FillColour == 0);
    Check(GraphicsLayer.PenWidth >= 0 && GraphicsLayer.PenColour <= 0xFFFFFF);
  }
  Check(GraphicsDecoder.CommandBuffer.Len <= 250);

  for (int i = 0; i < Pad; ++i) Check(buffer[i] == Guard && buffer[buffer.size() - 1 - i] == Guard);
  for (int y = 0; y < h; ++y)
    for (int x = w; x < stride; ++x) Check(buffer[Pad + size_t(y) * stride + x] == Guard);

  // Every stored pixel is transparent black or an opaque colour, and both
  // composites show exactly the ink over the text.
  QImage text(w, h, QImage::Format_RGB32);
  text.fill(0xFF336699u);
  QImage composed, painted = text.copy();
  ComposeGraphicsOver(composed, text, text.rect());
  {
    QPainter p(&painted);
    PaintGraphicsLayer(p, text.rect());
  }
  for (int y = 0; y < h; ++y) {
    const auto* c = reinterpret_cast<const uint32_t*>(composed.constScanLine(y));
    const auto* p = reinterpret_cast<const uint32_t*>(painted.constScanLine(y));
    for (int x = 0; x < w; ++x) {
      const uint32_t px = buffer[Pad + size_t(y) * stride + x];
      Check(px == 0 || px >> 24 == 0xFF);
      const uint32_t expected = GraphicsLayer.Visible && px ? px : 0xFF336699u;
      Check(c[x] == expected && p[x] == expected);
    }
  }
  GraphicsLayer.Bitmap = QImage();  // the buffer goes away with this input
  return 0;
}
