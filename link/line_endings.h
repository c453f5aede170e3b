#pragma once
// The receive path's line-ending step, before the decoders: an LF or a CR
// whose mapping is on becomes CR LF. Every other byte is left alone, so the
// lanes for plain text (bytes 32..126) never need it.
#include <bit>
#include <cstdint>

#include "common/ring_state.h"

// Whether the map rewrites b.
inline bool LineEndingMapped(const TLineEndingMap& map, uint8_t b) {
  // The lanes ask this for every control byte and sequence: with no mapping
  // on (the usual case) one test of both switches at once answers.
  static_assert(sizeof(TLineEndingMap) == sizeof(uint16_t));
  if (std::bit_cast<uint16_t>(map) == 0) return false;
  return b == 0x0A ? map.LfAsCrLf : b == 0x0D && map.CrAsCrLf;
}

// What b becomes: 1 or 2 bytes written to out.
int32_t MapLineEnding(const TLineEndingMap& map, uint8_t b, uint8_t out[2]);
