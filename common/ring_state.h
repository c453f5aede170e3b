#pragma once
// The receive ring and the processing tick's shared counters. The ring's
// operations are the receive unit's (link/rx_ring.h); the screen and the
// reset read these.
#include <cstdint>

constexpr int32_t RxRingSize = 262144;
constexpr int32_t RxRingMask = RxRingSize - 1;

// Line endings the processing tick rewrites before the decoders see them.
struct TLineEndingMap {
  bool LfAsCrLf = false;  // a received LF also returns the cursor to column 1
  bool CrAsCrLf = false;  // a received CR also moves to the next row
};

// What the port read step hands received bytes to besides the ring: a file
// transfer's engine, which takes them instead of the screen, or a watcher of
// what goes into the ring.
struct TReceiveHook {
  virtual ~TReceiveHook() = default;
  // Whether received bytes go to Take instead of the ring.
  virtual bool Diverting() const = 0;
  // While diverting: how many bytes Take accepts now (0 leaves them in the kernel).
  virtual int32_t Room() const = 0;
  // The diverted bytes; while not diverting, a copy of those the ring took.
  virtual void Take(const uint8_t* bytes, int32_t count) = 0;
};

class TConsoleDecoder;
class TScreenStamps;

struct TRxRing {
  uint8_t Data[RxRingSize];  // the ring storage
  int32_t WriteIndex = 0;    // next byte stored here; advanced by the port read step
  int32_t ReadIndex = 0;     // next byte to process; advanced by the processing tick
  TLineEndingMap MapIn;      // received line endings rewritten (set by the window's options)
  // Console mode's decoder while console mode is on (set by the window; it
  // owns it); null for the two decoder stages of the design.
  TConsoleDecoder* Console = nullptr;
  TReceiveHook* Hook = nullptr;  // set by its owner while it diverts or watches; null: none
  // The screen's line time stamps while they are on (set by the window; it
  // owns them); null: none, and the ring is processed in its fast lanes.
  TScreenStamps* Stamps = nullptr;
};

extern TRxRing RxRing;
extern bool DrawSuppressed;  // glyph drawing off while the ring is nearly full
extern int32_t ScrollCount;  // region scrolls in the current processing tick
extern int32_t RxUsage;      // fill in whole percent, 0..99

// Discards every unprocessed byte: WriteIndex := ReadIndex.
inline void EmptyRing() { RxRing.WriteIndex = RxRing.ReadIndex; }
