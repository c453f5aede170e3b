// libFuzzer target over the graphics layer directly: the input is a program
// of primitive calls with extreme arguments (and stretches of raw bytes for
// the command decoder), run on a bitmap that lives inside guard pixels. After
// each input the guards must be intact, the drawing state sane and both ways
// of compositing equal to the layer's pixels over the text.
//
// Each cell size keeps its layer, guarded bitmap and composite images from
// one input to the next (setting them up per input cost most of its time);
// an input starts on black pixels and the layer's start values.
// VANTREL_FUZZ_CHECK_RESET=1 runs every input a second time on state set up
// afresh and stops when the two runs differ.
#include <QGuiApplication>
#include <QPainter>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "decoders/graphics_decoder.h"
#include "fuzz/fuzz_start_state.h"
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

// Everything one cell size keeps: the layer (while another size is in use),
// its bitmap inside guard pixels, and the text and composite images.
struct TShape {
  TGraphicsLayer Layer;
  int W = 0, H = 0, Stride = 0;
  std::vector<uint32_t> Buffer;
  QImage Text, Composed, Painted;
};

std::unique_ptr<TShape> NewShape(int cw, int ch) {
  auto s = std::make_unique<TShape>();
  std::swap(GraphicsLayer, s->Layer);
  GraphicsLayerSetup(cw, ch);
  s->W = LayerWidth(), s->H = LayerHeight(), s->Stride = s->W + Pad;
  s->Buffer.assign(size_t(s->Stride) * s->H + 2 * Pad, Guard);
  GraphicsLayer.Bitmap = QImage(reinterpret_cast<uchar*>(&s->Buffer[Pad]), s->W, s->H,
                                s->Stride * 4, QImage::Format_ARGB32_Premultiplied);
  std::swap(GraphicsLayer, s->Layer);
  s->Text = QImage(s->W, s->H, QImage::Format_RGB32);
  s->Text.fill(0xFF336699u);
  s->Composed = QImage(s->W, s->H, QImage::Format_RGB32);
  s->Painted = QImage(s->W, s->H, QImage::Format_RGB32);
  return s;
}

// The layer as set up, on black pixels: the guards were checked after the
// last input, so only the pixels inside them are written.
void StartShape(TShape& s) {
  for (int y = 0; y < s.H; ++y)
    std::memset(&s.Buffer[Pad + size_t(y) * s.Stride], 0, size_t(s.W) * 4);
  GraphicsLayer.InkLeft.assign(size_t(s.H), s.W);
  GraphicsLayer.InkRight.assign(size_t(s.H), 0);
  GraphicsLayer.Visible = false;
  GraphicsLayer.FillColour = 0;
  GraphicsLayer.FillSeeds = 0;
  GraphicsLayer.Dirty = QRect(0, 0, s.W, s.H);
  GraphicsLayer.PenColour = 0x0000FF;
  GraphicsLayer.PenWidth = 1;
  GraphicsLayer.CurrentPosition = QPoint(0, 0);
  GraphicsDecoder = TGraphicsDecoder{};
  PendingReply.Clear();
}

// Every stored pixel is transparent black or an opaque colour, and both
// composites show exactly the ink over the text. Per pixel of the window's
// layer size this loop would cost more than the input: it runs without the
// fuzzer's tracing and the address checks (it reads only the images above).
__attribute__((no_sanitize("coverage", "address", "undefined"))) bool CompositesRight(
    const TShape& s) {
  bool ok = true;
  const bool visible = GraphicsLayer.Visible;
  for (int y = 0; y < s.H; ++y) {
    const auto* c = reinterpret_cast<const uint32_t*>(s.Composed.constScanLine(y));
    const auto* p = reinterpret_cast<const uint32_t*>(s.Painted.constScanLine(y));
    const uint32_t* g = &s.Buffer[Pad + size_t(y) * s.Stride];
    for (int x = 0; x < s.W; ++x) {
      const uint32_t px = g[x];
      const uint32_t expected = visible && px ? px : 0xFF336699u;
      ok &= (px == 0 || px >> 24 == 0xFF) & (c[x] == expected) & (p[x] == expected);
    }
  }
  return ok;
}

// Runs the program on layer, which is in use as GraphicsLayer.
void Run(TShape& layer, TReader in) {
  StartShape(layer);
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

  const std::vector<uint32_t>& buffer = layer.Buffer;
  for (int i = 0; i < Pad; ++i) Check(buffer[i] == Guard && buffer[buffer.size() - 1 - i] == Guard);
  for (int y = 0; y < layer.H; ++y)
    for (int x = layer.W; x < layer.Stride; ++x)
      Check(buffer[Pad + size_t(y) * layer.Stride + x] == Guard);

  std::memcpy(layer.Painted.bits(), layer.Text.constBits(), size_t(layer.Text.sizeInBytes()));
  ComposeGraphicsOver(layer.Composed, layer.Text, layer.Text.rect());
  {
    QPainter p(&layer.Painted);
    PaintGraphicsLayer(p, layer.Text.rect());
  }
  Check(CompositesRight(layer));
}

// Everything an input can leave in its shape, as text.
std::string Result(const TShape& s) {
  return GraphicsLayerRecord() + " decoder " + std::to_string(GraphicsDecoder.CommandActive) +
         std::to_string(GraphicsDecoder.SkipLineFeed) + GraphicsDecoder.CommandBuffer.Str() +
         " reply " + PendingReply.Str() + " pixels " +
         HashOf(s.Buffer.data(), s.Buffer.size() * sizeof s.Buffer[0]) + " composed " +
         HashOf(s.Composed.constBits(), size_t(s.Composed.sizeInBytes())) + " painted " +
         HashOf(s.Painted.constBits(), size_t(s.Painted.sizeInBytes()));
}

bool CheckReset = false;
std::map<int, std::unique_ptr<TShape>> Shapes;  // by cell size

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static QGuiApplication app(*argc, *argv);
  CheckReset = CheckResetWanted();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TReader in{data, size};
  // Small cells keep most inputs fast; some run on the real default size.
  const uint8_t shape = in.Byte();
  const int cw = shape & 0x80 ? 10 : 1 + (shape & 3),
            ch = shape & 0x80 ? 19 : 1 + ((shape >> 2) & 7);
  std::unique_ptr<TShape>& kept = Shapes[cw << 8 | ch];
  if (!kept) kept = NewShape(cw, ch);
  std::swap(GraphicsLayer, kept->Layer);
  Run(*kept, in);
  const std::string result = CheckReset ? Result(*kept) : std::string();
  std::swap(GraphicsLayer, kept->Layer);
  if (CheckReset) {
    std::unique_ptr<TShape> fresh = NewShape(cw, ch);
    std::swap(GraphicsLayer, fresh->Layer);
    Run(*fresh, in);
    CheckSameResult(result, Result(*fresh));
    std::swap(GraphicsLayer, fresh->Layer);
  }
  return 0;
}
