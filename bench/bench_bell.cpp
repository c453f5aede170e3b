// The bell's costs: what a BEL byte costs the interface thread (with the
// bell thread idle and while it plays tone after tone), and what one bell
// tone costs the worker, synthesis alone and through ALSA. ALSA's "default"
// is pointed at its null device in a temporary HOME, so no sound card is
// needed and the device never holds the worker back.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QTemporaryDir>
#include <atomic>
#include <fstream>
#include <memory>

#include "bell/bell_thread.h"
#include "bell/bell_tone.h"
#include "common/bell_state.h"
#include "link/rx_ring.h"
#include "offscreen_main.h"
#include "terminal/screen.h"

namespace {

QTemporaryDir* Home = nullptr;

void UseNullSoundDevice() {
  Home = new QTemporaryDir;
  setenv("HOME", Home->path().toLocal8Bit().constData(), 1);
  std::ofstream(Home->filePath(".asoundrc").toStdString()) << "pcm.!default { type null }\n";
}

// One BEL byte through the receive path's per-byte step, as the processing
// tick hands it on. The count is emptied every 16 bytes, so each byte counts
// a bell rather than meeting the cap.
void BelBytes(benchmark::State& state) {
  int i = 0;
  for (auto _ : state) {
    ProcessRingByte(0x07);
    if (++i == 16) {
      i = 0;
      PendingBells = 0;
    }
  }
  state.SetItemsProcessed(state.iterations());
  PendingBells = 0;
}

void BM_BelByte_WorkerIdle(benchmark::State& state) {
  BellVolume = 50;
  TCheckThread worker;
  BelBytes(state);
}
BENCHMARK(BM_BelByte_WorkerIdle);

// The worker plays tones back to back all the while (the queue never runs dry).
void BM_BelByte_WorkerPlaying(benchmark::State& state) {
  BellVolume = 50;
  TCheckThread worker;
  PendingBells = 16;
  for (auto _ : state) {
    ProcessRingByte(0x07);
    if (PendingBells.load() < 4) PendingBells = 16;
  }
  state.SetItemsProcessed(state.iterations());
  PendingBells = 0;
}
BENCHMARK(BM_BelByte_WorkerPlaying);

// The worker's arithmetic for one bell: 420 Hz, 102 ms, gated, one chunk.
void BM_BellToneSynthesis(benchmark::State& state) {
  uint8_t chunk[ToneChunkSamples];
  for (auto _ : state) {
    TToneSynth tone;
    ToneStart(tone, 420, 102, 50, true);
    benchmark::DoNotOptimize(ToneFillChunk(tone, chunk));
    benchmark::DoNotOptimize(chunk[4000]);
  }
  state.counters["samples"] = 4896;
}
BENCHMARK(BM_BellToneSynthesis);

// One whole bell on the worker: open, configure, synthesise, write, drain and
// close ALSA's "default" (the null device: no waiting for playback).
void BM_BellToneThroughAlsa(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(PlayTone(420, 102, 50, true));
}
BENCHMARK(BM_BellToneThroughAlsa)->Unit(benchmark::kMicrosecond);

// A long tone for scale: 1000 ms, five chunks.
void BM_SecondToneThroughAlsa(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(PlayTone(420, 1000, 50, true));
}
BENCHMARK(BM_SecondToneThroughAlsa)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) { return RunBenchmarksOffscreen(argc, argv, UseNullSoundDevice); }
