#pragma once
// Second decoder stage: DLE graphics commands.
#include <cstdint>

#include "common/byte_string.h"

// Test seam: when set, sees every command the decoder is about to execute
// (its letter and arguments) before it is drawn. The program never sets it.
using TGraphicsCommandObserver = void (*)(uint8_t letter, const int32_t* args, int count);
extern TGraphicsCommandObserver GraphicsCommandObserver;

// An argument token read as a number: sign, digits, ".", exponent, or
// "Inf"/"Nan"; truncated to 64 bits, the low 32 bits taken. False when the
// token is not a number.
bool ParseGraphicsNumber(const uint8_t* token, int length, int32_t& value);

struct TGraphicsDecoder {
  bool CommandActive = false;  // a command is being collected
  ByteString CommandBuffer;    // the command so far, from its DLE; at most 251 bytes
  bool SkipLineFeed = false;   // LFs right after an executed command are dropped
};

extern TGraphicsDecoder GraphicsDecoder;

// One byte from the VT stage in; the bytes to hand on in `out` (cleared first).
void GraphicsDecodeByte(uint8_t b, ByteString& out);

// The receive path's fast lane for plain text. GraphicsPassesThrough: whether
// GraphicsDecodeByte(b) would hand b on unchanged from the present state;
// GraphicsPassedThrough: the state change of handing on such bytes (one or
// more, none of them LF) without calling GraphicsDecodeByte for each.
inline bool GraphicsPassesThrough(uint8_t b) {
  return !GraphicsDecoder.CommandActive && b != 0x10 &&
         !(b == 0x0A && GraphicsDecoder.SkipLineFeed);
}
inline void GraphicsPassedThrough() { GraphicsDecoder.SkipLineFeed = false; }
// Whether a command is being collected (bytes go in, nothing comes out).
inline bool GraphicsCollecting() { return GraphicsDecoder.CommandActive; }
