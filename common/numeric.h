#pragma once
// Small numeric helpers the decoders and the screen share.
#include <cstdint>

constexpr bool IsDigit(uint8_t b) { return uint8_t(b - '0') <= 9; }

// v limited to lo..hi; takes 64 bits so that sums of 32-bit counts fit.
constexpr int32_t Clamp(int64_t v, int32_t lo, int32_t hi) {
  return v < lo ? lo : v > hi ? hi : int32_t(v);
}
