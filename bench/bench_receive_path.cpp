// Receive path throughput: ring -> both decoders -> PutChar -> DrawCell, with
// the text layer's pixels brought up to date every 64 KiB (a tick's worth or
// less), so the figures include the drawing, and the rows scrolling off the
// top kept in a history of the default size.
#include <benchmark/benchmark.h>

#include "decoders/console_decoder.h"
#include "graphics/graphics_layer.h"
#include "graphics/screen_font.h"
#include "link/rx_ring.h"
#include "link/screen_stamps.h"
#include "offscreen_main.h"
#include "streams.h"
#include "terminal/screen.h"
#include "terminal/scroll_history.h"
#include "terminal/text_layer.h"

namespace {

constexpr size_t RenderEvery = 64 * 1024;

struct TStreams {
  std::string text_fill = TextFillStream();
  std::string count_lines = CountLinesStream();
  std::string sgr_dense = SgrDenseStream();
  std::string cursor_motion = CursorMotionStream();
  std::string utf8_text = Utf8TextStream();
};
// Made once, before any timing starts (see main).
const TStreams& Streams() {
  static const TStreams streams;
  return streams;
}

void Setup() {
  // As the window runs it: rows leaving the top go to a history of the
  // default size.
  static TScrollHistory history;
  ScreenState = TScreenState{};
  ScreenState.History = &history;
  TextLayerSetup(ScreenFont, CellWidth, CellHeight);
  GraphicsLayerSetup(CellWidth, CellHeight);
  ClearCells(1, 1, 80, 24);
  EmptyRing();
}

// Stores a chunk in the ring and drains it step by step (the processing
// tick's body without its limits), then renders.
void RunStream(benchmark::State& state, const std::string& stream) {
  Setup();
  for (auto _ : state) {
    for (size_t pos = 0; pos < stream.size(); pos += RenderEvery) {
      const size_t n = std::min(RenderEvery, stream.size() - pos);
      RingStore(reinterpret_cast<const uint8_t*>(stream.data() + pos), int32_t(n));
      while (ProcessRingStep() > 0) {
      }
      benchmark::DoNotOptimize(TextLayerRender());
    }
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(stream.size()));
}

// The same through the processing tick itself (its time budget, its clock
// readings), as many ticks as the chunk needs.
void RunStreamTicks(benchmark::State& state, const std::string& stream) {
  Setup();
  int64_t ticks = 0;
  for (auto _ : state) {
    for (size_t pos = 0; pos < stream.size(); pos += RenderEvery) {
      const size_t n = std::min(RenderEvery, stream.size() - pos);
      RingStore(reinterpret_cast<const uint8_t*>(stream.data() + pos), int32_t(n));
      while (RingFill() > 0) {
        Timer2Timer();
        ++ticks;
      }
      benchmark::DoNotOptimize(TextLayerRender());
    }
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(stream.size()));
  state.counters["ticks"] = benchmark::Counter(double(ticks), benchmark::Counter::kAvgIterations);
}

void BM_text_fill(benchmark::State& s) { RunStream(s, Streams().text_fill); }
void BM_count_lines(benchmark::State& s) { RunStream(s, Streams().count_lines); }
void BM_sgr_dense(benchmark::State& s) { RunStream(s, Streams().sgr_dense); }
void BM_cursor_motion(benchmark::State& s) { RunStream(s, Streams().cursor_motion); }
void BM_tick_text_fill(benchmark::State& s) { RunStreamTicks(s, Streams().text_fill); }
void BM_tick_count_lines(benchmark::State& s) { RunStreamTicks(s, Streams().count_lines); }
void BM_tick_sgr_dense(benchmark::State& s) { RunStreamTicks(s, Streams().sgr_dense); }
void BM_tick_cursor_motion(benchmark::State& s) { RunStreamTicks(s, Streams().cursor_motion); }

// The same streams in console mode (and UTF-8 text, which only it reads as
// characters).
void RunConsoleStream(benchmark::State& s, const std::string& stream) {
  TConsoleDecoder console;
  RxRing.Console = &console;
  RunStream(s, stream);
  RxRing.Console = nullptr;
}
void BM_console_text_fill(benchmark::State& s) { RunConsoleStream(s, Streams().text_fill); }
void BM_console_count_lines(benchmark::State& s) { RunConsoleStream(s, Streams().count_lines); }
void BM_console_sgr_dense(benchmark::State& s) { RunConsoleStream(s, Streams().sgr_dense); }
void BM_console_cursor_motion(benchmark::State& s) { RunConsoleStream(s, Streams().cursor_motion); }
void BM_console_utf8_text(benchmark::State& s) { RunConsoleStream(s, Streams().utf8_text); }

// Time stamps on the screen: the ring taken byte by byte, a stamp per line.
void RunStampedStream(benchmark::State& s, const std::string& stream) {
  TScreenStamps stamps;
  RxRing.Stamps = &stamps;
  RunStream(s, stream);
  RxRing.Stamps = nullptr;
}
void BM_stamped_text_fill(benchmark::State& s) { RunStampedStream(s, Streams().text_fill); }
void BM_stamped_count_lines(benchmark::State& s) { RunStampedStream(s, Streams().count_lines); }

// A repaint in which all 1920 cells changed (the cell pictures are cached).
void BM_full_repaint_1920_cells(benchmark::State& state) {
  Setup();
  std::string screen;
  for (int i = 0; i < 24 * 80; ++i) screen += char(0x20 + (i * 7) % 95);
  int flip = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ScreenState.ForeColour = 1 + (flip++ & 1);  // every cell differs from the last frame
    MoveCursor(1, 1);
    for (char c : screen) PutChar(uint8_t(c));
    state.ResumeTiming();
    benchmark::DoNotOptimize(TextLayerRender());
  }
}

BENCHMARK(BM_text_fill)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_count_lines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_sgr_dense)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_cursor_motion)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_tick_text_fill)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_tick_count_lines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_tick_sgr_dense)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_tick_cursor_motion)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_console_text_fill)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_console_count_lines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_console_sgr_dense)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_console_cursor_motion)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_console_utf8_text)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_stamped_text_fill)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_stamped_count_lines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_full_repaint_1920_cells)->Unit(benchmark::kMicrosecond);

}  // namespace

// The streams are made once, before any timing starts.
int main(int argc, char** argv) {
  return RunBenchmarksOffscreen(argc, argv, [] { Streams(); });
}
