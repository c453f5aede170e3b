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
