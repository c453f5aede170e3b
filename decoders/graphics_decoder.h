#pragma once
// Second decoder stage: DLE graphics commands.
#include <cstdint>

#include "common/byte_string.h"

struct TGraphicsDecoder {
  bool CommandActive = false;  // a command is being collected
  ByteString CommandBuffer;    // the command so far, from its DLE; at most 251 bytes
  bool SkipLineFeed = false;   // LFs right after an executed command are dropped
};

extern TGraphicsDecoder GraphicsDecoder;

// One byte from the VT stage in; the bytes to hand on in `out` (cleared first).
void GraphicsDecodeByte(uint8_t b, ByteString& out);

// The receive path's fast lane for plain text: when GraphicsDecodeByte(b)
// would hand b on unchanged, does what it would do to the state and returns
// true; otherwise changes nothing and returns false.
inline bool GraphicsPassesThrough(uint8_t b) {
  if (GraphicsDecoder.CommandActive || b == 0x10) return false;
  if (b == 0x0A && GraphicsDecoder.SkipLineFeed) return false;
  GraphicsDecoder.SkipLineFeed = false;
  return true;
}
