// The VT decoder stage alone on the receive-path streams: what the decoder
// costs before the screen and the text layer add theirs. The screen
// operations still run (the decoder calls them), but nothing is drawn for
// the bytes handed on.
#include <benchmark/benchmark.h>

#include "decoders/vt_decoder.h"
#include "graphics/screen_font.h"
#include "offscreen_main.h"
#include "streams.h"
#include "terminal/screen.h"
#include "terminal/text_layer.h"

namespace {

void RunDecoder(benchmark::State& state, const std::string& stream) {
  ScreenState = TScreenState{};
  TextLayerSetup(ScreenFont, CellWidth, CellHeight);
  ByteString out;
  int64_t handedOn = 0;
  for (auto _ : state) {
    for (char c : stream) {
      VtDecodeByte(uint8_t(c), out);
      handedOn += out.Len;
    }
  }
  benchmark::DoNotOptimize(handedOn);
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(stream.size()));
}

void BM_vt_sgr_dense(benchmark::State& s) {
  static const std::string stream = SgrDenseStream();
  RunDecoder(s, stream);
}
void BM_vt_cursor_motion(benchmark::State& s) {
  static const std::string stream = CursorMotionStream();
  RunDecoder(s, stream);
}

BENCHMARK(BM_vt_sgr_dense)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_vt_cursor_motion)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarksOffscreen(argc, argv); }
