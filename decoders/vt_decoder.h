#pragma once
// First decoder stage: VT100-style escape sequences.
#include <cstdint>

#include "common/byte_string.h"
#include "common/mouse_mode.h"

struct TSavedCursor {
  int32_t Col = -1;         // saved column; below 1: nothing saved
  int32_t Row = -1;         // saved row
  int32_t ForeColour = -1;  // saved colour indices
  int32_t BackColour = -1;
  uint8_t FontStyle = 0;  // saved FontStyleBit set
  bool Dim = false;
  bool Reverse = false;
};

struct TVtDecoder {
  bool EscapeActive = false;     // a sequence is being collected
  ByteString EscapeBuffer;       // the sequence so far, from its ESC; at most 251 bytes
  TSavedCursor SavedCursor;      // state saved by ESC 7
  int64_t LastSequenceTime = 0;  // when the last sequence was recognised
};

extern TVtDecoder VtDecoder;

// One received byte in; the bytes to hand on in `out` (cleared first).
void VtDecodeByte(uint8_t b, ByteString& out);

// The receive path's lane for whole CSI sequences. VtSequenceLength gives the
// length of the complete ESC [ ... sequence that starts at p within the
// `avail` bytes there (0 when none does, or when a sequence is already being
// collected); VtDecodeSequence then acts on those `len` bytes exactly as
// VtDecodeByte would byte after byte, leaving in `out` what it hands on.
int32_t VtSequenceLength(const uint8_t* p, int32_t avail);
void VtDecodeSequence(const uint8_t* p, int32_t len, ByteString& out);

// The lane for the commonest sequences, cursor position (H, f) and
// attributes (m) with plain numbers: when p starts one that lies whole in
// the `avail` bytes and no sequence is being collected, acts on it exactly as
// VtDecodeByte would byte after byte and returns its length; else returns 0
// and changes nothing. Parses as it scans, once.
int32_t VtDecodeCommonSequence(const uint8_t* p, int32_t avail);

// The receive path's fast lane for plain text: whether VtDecodeByte(b) would
// hand b on unchanged and change nothing (so any number of such bytes in a
// row pass through as well).
inline bool VtPassesThrough(uint8_t b) { return !VtDecoder.EscapeActive && b != 0x1B; }
// Whether a sequence is being collected (bytes go in, nothing comes out).
inline bool VtCollecting() { return VtDecoder.EscapeActive; }
