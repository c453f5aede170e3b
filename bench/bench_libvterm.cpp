// The comparison for the receive path's figures: the same 8 MiB benchmark
// streams through libvterm (a parser, a state machine and an 80 x 24 cell
// model; it draws no pixels), fed in the same 64 KiB chunks. Built only when
// libvterm's development files are installed. Run beside bench_receive_path
// on the same quiet core, for example
//   taskset -c 12 build/bench/bench_libvterm
//   taskset -c 12 build/bench/bench_receive_path --benchmark_filter='BM_(sgr|cursor)'
#include <benchmark/benchmark.h>
#include <vterm.h>

#include <string>

#include "streams.h"

namespace {

constexpr size_t Chunk = 64 * 1024;

struct TStreams {
  std::string text_fill = TextFillStream();
  std::string count_lines = CountLinesStream();
  std::string sgr_dense = SgrDenseStream();
  std::string cursor_motion = CursorMotionStream();
};
const TStreams& Streams() {
  static const TStreams streams;
  return streams;
}

void RunStream(benchmark::State& state, const std::string& stream) {
  VTerm* vt = vterm_new(24, 80);
  vterm_set_utf8(vt, 0);  // bytes, as the terminal takes them
  VTermScreen* screen = vterm_obtain_screen(vt);
  vterm_screen_reset(screen, 1);
  size_t taken = 0;
  for (auto _ : state) {
    for (size_t pos = 0; pos < stream.size(); pos += Chunk) {
      const size_t n = std::min(Chunk, stream.size() - pos);
      taken += vterm_input_write(vt, stream.data() + pos, n);
    }
    vterm_screen_flush_damage(screen);
  }
  // Counted from what libvterm says it took.
  state.SetBytesProcessed(int64_t(taken));
  vterm_free(vt);
}

void BM_text_fill(benchmark::State& s) { RunStream(s, Streams().text_fill); }
void BM_count_lines(benchmark::State& s) { RunStream(s, Streams().count_lines); }
void BM_sgr_dense(benchmark::State& s) { RunStream(s, Streams().sgr_dense); }
void BM_cursor_motion(benchmark::State& s) { RunStream(s, Streams().cursor_motion); }

BENCHMARK(BM_text_fill)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_count_lines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_sgr_dense)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_cursor_motion)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  Streams();  // made before any timing starts
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
