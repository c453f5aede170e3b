#pragma once
// The bell's tone, sample by sample: a sine from a 360-entry table stepped by
// a phase accumulator, with a linear attack and release and an optional
// 2.5 ms on/off gate, as unsigned 8-bit mono samples at 48000 Hz around 128.
// Pure arithmetic; the sound output lives in the bell thread.
#include <cstdint>

constexpr int32_t ToneRate = 48000;         // samples per second
constexpr int32_t ToneChunkSamples = 9600;  // one chunk: 200 ms
constexpr int32_t ToneMinFrames = 2400;     // the least written per chunk: 50 ms
constexpr int32_t ToneRampSamples = 480;    // attack and release: 10 ms
constexpr int32_t ToneGateSamples = 120;    // gate half period: 2.5 ms

struct TToneSynth {
  uint32_t Frequency = 20;     // Hz, at least 20
  int32_t Volume = 0;          // peak swing 0..100
  bool Gated = false;          // switched on and off every 120 samples
  int8_t SineTable[360] = {};  // round(sin(i degrees) * Volume)
  int32_t PhaseIndex = 0;      // p: table entry of the next sample, 0..359
  int64_t Accumulator = 0;     // a: phase remainder, in 1/48000 degree
  int64_t SampleCount = 0;     // t: samples of the tone computed so far
  int64_t SamplesLeft = 0;     // n: tone samples still to compute
};

// Normalises the arguments (absolute values; at least 20 Hz and 50 ms, at
// most volume 100), builds the table and resets the counters.
void ToneStart(TToneSynth& tone, uint32_t frequency, int32_t durationMs, int32_t volume,
               bool gated);
// Fills one chunk, silence (128) after the tone's end, and returns how many
// frames of it to send: its tone samples, but at least ToneMinFrames.
int32_t ToneFillChunk(TToneSynth& tone, uint8_t (&chunk)[ToneChunkSamples]);
