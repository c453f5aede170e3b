#include "link/rx_ring.h"

#include "app/paste_engine.h"
#include "common/byte_string.h"
#include "common/clock.h"
#include "decoders/graphics_decoder.h"
#include "decoders/vt_decoder.h"
#include "link/serial_port.h"
#include "terminal/screen.h"

TRxRing RxRing;
bool DrawSuppressed = false;
int32_t ScrollCount = 0;
int32_t RxUsage = 0;

int32_t RingFill() {
  int32_t fill = RxRing.WriteIndex - RxRing.ReadIndex;
  return fill < 0 ? fill + RxRingSize : fill;
}

int32_t RingRoom() { return RxRingSize - 1 - RingFill(); }

void EmptyRing() { RxRing.WriteIndex = RxRing.ReadIndex; }

int32_t RingStore(const uint8_t* bytes, int32_t count) {
  int32_t stored = 0;
  for (; stored < count; ++stored) {
    const int32_t next = (RxRing.WriteIndex + 1) % RxRingSize;
    if (next == RxRing.ReadIndex) break;  // full
    const uint8_t b = bytes[stored];
    if (b == 0x0A && Paste.PendingLineEchoes > 0) --Paste.PendingLineEchoes;
    RxRing.Data[RxRing.WriteIndex] = b;
    RxRing.WriteIndex = next;
  }
  return stored;
}

void PortReadStep() {
  // ReadPort never reads more than the ring has room for, so a full ring
  // leaves the rest in the kernel (which holds back the device) instead of
  // dropping it; the loop ends when the ring is full or the device is empty.
  ByteString chunk;
  while (PortOnline() && RingRoom() > 0 && ReadPort(chunk)) RingStore(chunk.Data, chunk.Len);
}

void ProcessRingByte(uint8_t b0) {
  ByteString out1, out2;
  VtDecodeByte(b0, out1);
  for (int i = 0; i < out1.Len; ++i) {
    GraphicsDecodeByte(out1.Data[i], out2);
    for (int j = 0; j < out2.Len; ++j) {
      const uint8_t b2 = out2.Data[j];
      if (b2 == 0x05) {
        if (!PasteInProgress() && PortOnline()) SendToPort(ByteString("\x06"));
      } else {
        PutChar(b2);
      }
    }
  }
}

void Timer2Timer() {
  const int64_t t0 = NowMs();
  ScrollCount = 0;
  // Printable text costs a few nanoseconds a byte, so the clock is read only
  // every 32 bytes and after every control byte (which ends any command or
  // line that could take longer); the 29 ms budget holds to well under 1 ms.
  int sinceClock = 0;
  uint8_t previous = 0;
  for (;;) {
    if (++sinceClock >= 32 || previous < 0x20) {
      sinceClock = 0;
      if (Elapsed(t0) >= 30) break;
    }
    if (RxRing.WriteIndex == RxRing.ReadIndex) break;
    if (ScrollCount >= 25) break;
    const uint8_t b0 = RxRing.Data[RxRing.ReadIndex];
    RxRing.ReadIndex = (RxRing.ReadIndex + 1) % RxRingSize;
    ProcessRingByte(b0);
    previous = b0;
  }
}

int32_t UsageUpdate() {
  const int64_t usage = int64_t(RingFill()) * 100 / RxRingSize;
  RxUsage = usage > 99 ? 99 : int32_t(usage);
  if (RxUsage > 98) DrawSuppressed = true;
  if (RxUsage < 95) DrawSuppressed = false;
  return RxUsage;
}
