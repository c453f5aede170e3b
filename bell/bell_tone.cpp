#include "bell/bell_tone.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

void ToneStart(TToneSynth& tone, uint32_t frequency, int32_t durationMs, int32_t volume,
               bool gated) {
  // 64-bit so that the absolute value of the most negative argument exists.
  int64_t d = std::llabs(int64_t(durationMs));
  int64_t v = std::llabs(int64_t(volume));
  tone.Frequency = frequency < 20 ? 20 : frequency;
  if (d < 50) d = 50;
  if (v > 100) v = 100;
  tone.Volume = int32_t(v);
  tone.Gated = gated;
  for (int i = 0; i < 360; ++i)
    tone.SineTable[i] = int8_t(std::lround(std::sin(i * M_PI / 180.0) * double(v)));
  tone.PhaseIndex = 0;
  tone.Accumulator = 0;
  tone.SampleCount = 0;
  tone.SamplesLeft = d * (ToneRate / 1000);
}

int32_t ToneFillChunk(TToneSynth& tone, uint8_t (&chunk)[ToneChunkSamples]) {
  const int64_t step = int64_t(tone.Frequency) * 360;
  int64_t& a = tone.Accumulator;
  int64_t& t = tone.SampleCount;
  int64_t& n = tone.SamplesLeft;
  int32_t c = 0;
  for (uint8_t& sample : chunk) {
    if (n <= 0) {
      // The tone has ended: the rest of the chunk is silence, and nothing
      // of the tone's state matters any more.
      std::memset(&sample, 128, size_t(&chunk[ToneChunkSamples] - &sample));
      break;
    }
    const int32_t s = tone.SineTable[tone.PhaseIndex];
    int32_t x;
    if (t < ToneRampSamples)
      x = int32_t(s * t / ToneRampSamples) + 128;
    else if (n < ToneRampSamples)
      x = int32_t(s * n / ToneRampSamples) + 128;
    else
      x = s + 128;
    if (tone.Gated && (t / ToneGateSamples) % 2 == 1) x = 128;
    sample = uint8_t(x);
    ++c;
    // The accumulator is brought back to at most 0 in whole steps of 48000,
    // one degree each; counting them at once gives the same phase in O(1).
    a += step;
    if (a > 0) {
      const int64_t degrees = (a + ToneRate - 1) / ToneRate;
      a -= degrees * ToneRate;
      tone.PhaseIndex = int32_t((tone.PhaseIndex + degrees) % 360);
    }
    ++t;
    --n;
  }
  return c > ToneMinFrames ? c : ToneMinFrames;
}
