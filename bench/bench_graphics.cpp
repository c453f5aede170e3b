// Graphics layer speed: a realistic command mix through the receive path,
// whole-layer fill and scroll, and the text path with the layer shown and
// composited once per 64 KiB render (as a repaint would).
#include <benchmark/benchmark.h>

#include <QPainter>
#include <random>

#include "decoders/graphics_decoder.h"
#include "graphics/graphics_layer.h"
#include "graphics/screen_font.h"
#include "link/rx_ring.h"
#include "offscreen_main.h"
#include "streams.h"
#include "terminal/screen.h"
#include "terminal/text_layer.h"

namespace {

constexpr size_t RenderEvery = 64 * 1024;

void Setup() {
  ScreenState = TScreenState{};
  GraphicsDecoder = TGraphicsDecoder{};
  TextLayerSetup(ScreenFont, CellWidth, CellHeight);
  GraphicsLayerSetup(CellWidth, CellHeight);
  LayerInk(255, 0, 0, 1);
  ClearCells(1, 1, 80, 24);
  EmptyRing();
}

void Drain() {
  while (ProcessRingStep() > 0) {
  }
}

// Lines, plots, short arcs and ink changes of the sizes a device drawing a
// chart or a small game would send; `count` commands.
std::string CommandMix(int count) {
  std::mt19937 rng(4242);
  auto r = [&](int n) { return int(rng() % unsigned(n)); };
  std::string s;
  for (int i = 0; i < count; ++i) {
    const int x = r(800), y = r(456);
    switch (r(10)) {
      case 0:
        s += "\x10INK " + std::to_string(r(256)) + "," + std::to_string(r(256)) + "," +
             std::to_string(r(256)) + "," + std::to_string(1 + r(2)) + "\r\n";
        break;
      case 1:
      case 2:
      case 3: s += "\x10PLOT " + std::to_string(x) + "," + std::to_string(y) + "\r\n"; break;
      case 4: {
        const int rad = 5 + r(25), a = r(360);
        s += "\x10"
             "ARC " +
             std::to_string(x - rad) + "," + std::to_string(y - rad) + "," +
             std::to_string(x + rad) + "," + std::to_string(y + rad) + "," + std::to_string(a) +
             "," + std::to_string(a + 30 + r(90)) + "\r\n";
        break;
      }
      case 5:
      case 6:
        s += "\x10"
             "DRAWTO " +
             std::to_string(x) + "," + std::to_string(y) + "\r\n";
        break;
      default:
        s += "\x10LINE " + std::to_string(x) + "," + std::to_string(y) + "," +
             std::to_string(x + r(121) - 60) + "," + std::to_string(y + r(121) - 60) + "\r\n";
    }
  }
  return s;
}

int ExecutedCommands = 0;  // counted by the observer in the checking pass
void CountCommand(uint8_t, const int32_t*, int) { ++ExecutedCommands; }

void BM_command_mix(benchmark::State& state) {
  constexpr int Commands = 20000;
  static const std::string mix = CommandMix(Commands);
  Setup();
  auto runMix = [] {
    for (size_t pos = 0; pos < mix.size(); pos += RenderEvery) {
      const size_t n = std::min(RenderEvery, mix.size() - pos);
      RingStore(reinterpret_cast<const uint8_t*>(mix.data() + pos), int32_t(n));
      Drain();
    }
  };
  // The figure counts commands that ran: one untimed pass checks that every
  // command of the mix is executed, none rejected as text.
  ExecutedCommands = 0;
  GraphicsCommandObserver = CountCommand;
  runMix();
  GraphicsCommandObserver = nullptr;
  if (ExecutedCommands != Commands) {
    state.SkipWithError(("the mix ran " + std::to_string(ExecutedCommands) + " of " +
                         std::to_string(Commands) + " commands")
                            .c_str());
    return;
  }
  for (auto _ : state) runMix();
  state.SetItemsProcessed(int64_t(state.iterations()) * Commands);
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(mix.size()));
  state.counters["bytes_per_command"] = double(mix.size()) / Commands;
}

void BM_fill_whole_layer(benchmark::State& state) {
  Setup();
  int flip = 0;
  for (auto _ : state) {
    LayerInk(255, (flip++ & 1) * 255, 0, 1);  // every fill repaints all pixels
    LayerFill(0, 0);
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_scroll_whole_layer(benchmark::State& state) {
  Setup();
  LayerFill(0, 0);
  const int dy = int(state.range(0)), dx = int(state.range(1));
  for (auto _ : state) LayerScroll(0, 0, LayerWidth() - 1, LayerHeight() - 1, dx, dy);
  state.SetItemsProcessed(state.iterations());
}

// A framed box, a filled circle and a line fan on the layer: ink on most rows.
void DrawPicture() {
  LayerInk(0, 255, 0, 3);
  LayerLine(20, 20, 780, 20);
  LayerDrawTo(780, 436);
  LayerDrawTo(20, 436);
  LayerDrawTo(20, 20);
  LayerInk(255, 255, 0, 1);
  LayerArc(300, 130, 500, 330, 0, 0);
  LayerFill(400, 230);
  LayerInk(0, 128, 255, 1);
  for (int i = 0; i <= 20; ++i) LayerLine(40, 420, 40 + i * 35, 40);
  ShowGraphicsLayer();
}

enum class TShow {
  None,          // pixels rendered only
  PaintText,     // a repaint of the text alone (what any window does)
  PaintShown,    // a repaint: text, then the shown layer over it
  ComposeShown,  // the composite built as one image instead
};

void RunTextFill(benchmark::State& state, TShow show) {
  static const std::string stream = TextFillStream();
  Setup();
  if (show == TShow::PaintShown || show == TShow::ComposeShown) DrawPicture();
  QImage screen(TextLayerImage().size(), QImage::Format_RGB32);  // stands for the backing store
  ComposeGraphicsOver(screen, TextLayerImage(), TextLayerImage().rect());
  for (auto _ : state) {
    for (size_t pos = 0; pos < stream.size(); pos += RenderEvery) {
      const size_t n = std::min(RenderEvery, stream.size() - pos);
      RingStore(reinterpret_cast<const uint8_t*>(stream.data() + pos), int32_t(n));
      Drain();
      const QRect changed = TextLayerRender() | TakeGraphicsDirty();
      if (changed.isEmpty() || show == TShow::None) continue;
      if (show == TShow::ComposeShown) {
        ComposeGraphicsOver(screen, TextLayerImage(), changed);
      } else {
        QPainter p(&screen);
        p.drawImage(changed.topLeft(), TextLayerImage(), changed);
        if (show == TShow::PaintShown) PaintGraphicsLayer(p, changed);
      }
      benchmark::DoNotOptimize(screen.constBits());
    }
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(stream.size()));
}

void BM_text_fill(benchmark::State& s) { RunTextFill(s, TShow::None); }
void BM_text_fill_paint_text(benchmark::State& s) { RunTextFill(s, TShow::PaintText); }
void BM_text_fill_paint_layer_shown(benchmark::State& s) { RunTextFill(s, TShow::PaintShown); }
void BM_text_fill_compose_layer_shown(benchmark::State& s) { RunTextFill(s, TShow::ComposeShown); }

// One full-screen repaint with the picture shown, both ways.
void BM_paint_full_screen(benchmark::State& state) {
  Setup();
  DrawPicture();
  QImage screen(TextLayerImage().size(), QImage::Format_RGB32);
  const QRect all = TextLayerImage().rect();
  for (auto _ : state) {
    QPainter p(&screen);
    p.drawImage(0, 0, TextLayerImage());
    if (state.range(0)) PaintGraphicsLayer(p, all);
    p.end();
    benchmark::DoNotOptimize(screen.constBits());
  }
}
void BM_compose_full_screen(benchmark::State& state) {
  Setup();
  DrawPicture();
  QImage screen;
  ComposeGraphicsOver(screen, TextLayerImage(), TextLayerImage().rect());
  for (auto _ : state) {
    ComposeGraphicsOver(screen, TextLayerImage(), TextLayerImage().rect());
    benchmark::DoNotOptimize(screen.constBits());
  }
}

BENCHMARK(BM_command_mix)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_fill_whole_layer)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_scroll_whole_layer)
    ->Args({19, 0})
    ->Args({-19, 0})
    ->Args({1, 1})
    ->Args({-1, -1})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_text_fill)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_text_fill_paint_text)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_text_fill_paint_layer_shown)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_text_fill_compose_layer_shown)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_paint_full_screen)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_compose_full_screen)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarksOffscreen(argc, argv); }
