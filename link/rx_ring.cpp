#include "link/rx_ring.h"

#include <cstring>

#include "common/byte_string.h"
#include "common/clock.h"
#include "common/device_reply.h"
#include "common/paste_state.h"
#include "decoders/console_decoder.h"
#include "decoders/graphics_decoder.h"
#include "decoders/vt_decoder.h"
#include "graphics/graphics_layer.h"
#include "link/line_endings.h"
#include "link/screen_stamps.h"
#include "link/serial_port.h"
#include "terminal/screen.h"

int32_t RingFill() {
  int32_t fill = RxRing.WriteIndex - RxRing.ReadIndex;
  return fill < 0 ? fill + RxRingSize : fill;
}

int32_t RingRoom() { return RxRingSize - 1 - RingFill(); }

int32_t RingStore(const uint8_t* bytes, int32_t count) {
  const int32_t stored = count < RingRoom() ? count : RingRoom();
  if (stored <= 0) return 0;
  // Each stored LF is one echo the paste engine may be waiting for; the
  // line wait counts from the moment the last one came.
  for (int32_t i = 0; i < stored && Paste.PendingLineEchoes > 0; ++i)
    if (bytes[i] == 0x0A && --Paste.PendingLineEchoes == 0 && Paste.LineEndAwaited) {
      Paste.LineEndAwaited = false;
      Paste.LineEchoTime = NowMs();
    }
  if (RxRing.Stamps) RxRing.Stamps->Stored(stored);
  const int32_t first =
      stored < RxRingSize - RxRing.WriteIndex ? stored : RxRingSize - RxRing.WriteIndex;
  std::memcpy(RxRing.Data + RxRing.WriteIndex, bytes, size_t(first));
  std::memcpy(RxRing.Data, bytes + first, size_t(stored - first));
  RxRing.WriteIndex = (RxRing.WriteIndex + stored) & RxRingMask;
  return stored;
}

int32_t ReceiveRoom() {
  return RxRing.Hook && RxRing.Hook->Diverting() ? RxRing.Hook->Room() : RingRoom();
}

namespace {

// Received bytes go to the ring, or to the hook that diverts them.
void StoreReceived(const ByteString& chunk) {
  TReceiveHook* hook = RxRing.Hook;
  if (hook && hook->Diverting()) {
    hook->Take(chunk.Data, chunk.Len);
    return;
  }
  const int32_t stored = RingStore(chunk.Data, chunk.Len);
  if (hook && stored > 0) hook->Take(chunk.Data, stored);
}

}  // namespace

void PortReadStep() {
  // ReadPort never reads more than the ring has room for, so a full ring
  // leaves the rest in the kernel (which holds back the device) instead of
  // dropping it; the loop ends when the ring is full or the device is empty.
  // It is called on a full ring too, to notice a device that has hung up.
  ByteString chunk;
  while (PortOnline() && ReadPort(chunk, ReceiveRoom())) StoreReceived(chunk);
}

void PortReadOnce() {
  // ReadPort hands out its read-ahead in chunks: the read is done once the
  // read-ahead is.
  ByteString chunk;
  while (PortOnline() && ReadPort(chunk, ReceiveRoom())) {
    StoreReceived(chunk);
    if (Port.ReadAheadPos == Port.ReadAheadLen) break;
  }
}

namespace {

// What a decoder call queued for the device leaves at once; nothing is owed
// while offline or while a paste runs. Taken out first, so a message box the
// send opens cannot see it again.
void SendPendingReply() {
  if (PendingReply.Empty()) return;
  const ByteString reply = PendingReply;
  PendingReply.Clear();
  if (!PasteInProgress() && PortOnline()) SendReplyToPort(reply);
}

// The second stage and the screen for what the first stage handed on.
void HandOn(const ByteString& out1) {
  ByteString out2;
  for (int i = 0; i < out1.Len; ++i) {
    GraphicsDecodeByte(out1.Data[i], out2);
    SendPendingReply();
    for (int j = 0; j < out2.Len; ++j) {
      const uint8_t b2 = out2.Data[j];
      if (b2 == 0x05) {
        if (!PasteInProgress() && PortOnline()) SendReplyToPort(ByteString("\x06"));
      } else {
        PutChar(b2);
      }
    }
  }
}

}  // namespace

namespace {

[[gnu::always_inline]] inline void DecodeRingByte(uint8_t b0) {
  // Most bytes are plain text that both stages hand on unchanged.
  if (b0 != 0x05 && VtPassesThrough(b0) && GraphicsPassesThrough(b0)) {
    GraphicsPassedThrough();
    PutChar(b0);
    return;
  }
  ByteString out1;
  VtDecodeByte(b0, out1);
  SendPendingReply();
  HandOn(out1);
}

[[gnu::noinline]] void DecodeMappedByte(uint8_t b0) {
  uint8_t mapped[2];
  const int32_t n = MapLineEnding(RxRing.MapIn, b0, mapped);
  for (int32_t i = 0; i < n; ++i) DecodeRingByte(mapped[i]);
}

}  // namespace

void ProcessRingByte(uint8_t b0) {
  if (LineEndingMapped(RxRing.MapIn, b0)) {
    DecodeMappedByte(b0);
    return;
  }
  DecodeRingByte(b0);
}

namespace {

// A run of plain text at p (within the `avail` contiguous bytes there) that
// both decoder stages would hand on unchanged goes to the screen in one
// piece, exactly as byte after byte would; returns the bytes taken. Called
// only while neither stage collects: a printable byte is then neither ESC
// nor DLE nor LF, so both pass it on.
int32_t TakeTextRun(const uint8_t* p, int32_t avail) {
  const int32_t limit = avail < ScreenCols ? avail : ScreenCols;
  int32_t n = 0;
  while (n < limit && uint8_t(p[n] - 0x20) < 0x5F) ++n;
  if (n == 0) return 0;
  n = PutPrintableRun(p, n);
  if (n > 0) GraphicsPassedThrough();
  return n;
}

// Text and the control bytes both stages hand on (CR, LF, BS ...), from p
// (ring offset `start`, `avail` contiguous bytes there) up to the first byte
// a decoder or the line-ending map must see, at most PlainRunBytes of them:
// straight to the screen, exactly as byte after byte would. Returns the
// bytes taken. Called only while neither stage collects, which nothing
// handed to the screen can change.
constexpr int32_t PlainRunBytes = 256;

int32_t TakePlainRun(const uint8_t* p, int32_t avail) {
  const int32_t start = int32_t(p - RxRing.Data);
  const int32_t limit = avail < PlainRunBytes ? avail : PlainRunBytes;
  int32_t taken = 0;
  while (taken < limit) {
    if (const int32_t n = TakeTextRun(p + taken, limit - taken); n > 0) {
      taken += n;
      RxRing.ReadIndex = (start + taken) & RxRingMask;
      continue;
    }
    const uint8_t b = p[taken];
    if (b == 0x1B || b == 0x10 || b == 0x05 || !GraphicsPassesThrough(b) ||
        LineEndingMapped(RxRing.MapIn, b))
      break;
    ++taken;
    RxRing.ReadIndex = (start + taken) & RxRingMask;  // before anything can re-enter
    GraphicsPassedThrough();
    PutChar(b);
  }
  return taken;
}

// Console mode: the bytes from the read position up to the ring's end (at
// most PlainRunBytes, stopping after a line ending the map rewrites) go to
// console mode's decoder in one piece.
[[gnu::noinline]] int32_t ConsoleRingStep(TConsoleDecoder& console) {
  const int32_t start = RxRing.ReadIndex;
  const uint8_t* p = RxRing.Data + start;
  const int32_t end = RxRing.WriteIndex > start ? RxRing.WriteIndex : RxRingSize;
  const int32_t limit = end - start < PlainRunBytes ? end - start : PlainRunBytes;
  const TLineEndingMap& map = RxRing.MapIn;
  int32_t n = 0;
  while (n < limit && !LineEndingMapped(map, p[n])) ++n;
  // The bytes are decoded where they lie; nothing the decoder does opens a
  // message box, so nothing processes the ring meanwhile.
  if (n > 0) {
    n = console.Feed(p, n);
    RxRing.ReadIndex = (start + n) & RxRingMask;
  } else {
    uint8_t mapped[2];
    const int32_t m = MapLineEnding(map, p[0], mapped);
    RxRing.ReadIndex = (start + 1) & RxRingMask;
    console.Feed(mapped, m);
    n = 1;
  }
  SendPendingReply();
  return n;
}

bool IsLineFeed(uint8_t b) { return b >= 0x0A && b <= 0x0C; }

// Whether ring byte b, processed now, reaches the screen as a line feed
// (LF, VT, FF: each moves to the next row) or the map makes one of it.
bool EndsLine(uint8_t b, const TConsoleDecoder* console) {
  const TLineEndingMap& map = RxRing.MapIn;
  if (LineEndingMapped(map, b)) {
    uint8_t mapped[2];
    const int32_t n = MapLineEnding(map, b, mapped);
    if (!IsLineFeed(mapped[n - 1])) return false;
    // What comes before the LF (a CR) passes the decoders unchanged.
    if (console) return console->InGround();
    return !VtCollecting() && !GraphicsCollecting() && (n > 1 || GraphicsPassesThrough(0x0A));
  }
  if (!IsLineFeed(b)) return false;
  if (console) return console->InGround();
  return VtPassesThrough(b) && GraphicsPassesThrough(b);
}

// Time stamps on: one ring byte at a time, so that the first byte of a line
// that prints finds its stamp drawn before it, with its own arrival time.
// (Byte after byte is what the fast lanes stand for.) A line starts after a
// line feed reached the screen; on console mode's alternate screen, where
// full-screen programs draw, nothing is stamped.
[[gnu::noinline]] int32_t StampedRingStep(TScreenStamps& stamps) {
  const int32_t index = RxRing.ReadIndex;
  const uint8_t b = RxRing.Data[index];
  const TLineEndingMap& map = RxRing.MapIn;
  TConsoleDecoder* console = RxRing.Console;
  stamps.Reached(index);
  if (stamps.Pending && !LineEndingMapped(map, b)) {
    const bool prints =
        console ? console->StartsText(b) && !console->AlternateScreen()
                : (b >= 0x20 || b == 0x09) && VtPassesThrough(b) && GraphicsPassesThrough(b);
    if (prints) stamps.Put(index);
  }
  const bool endsLine = EndsLine(b, console);
  RxRing.ReadIndex = (index + 1) & RxRingMask;
  if (!console) {
    ProcessRingByte(b);
  } else if (LineEndingMapped(map, b)) {
    uint8_t mapped[2];
    console->Feed(mapped, MapLineEnding(map, b, mapped));
    SendPendingReply();
  } else {
    console->Feed(b);
    SendPendingReply();
  }
  if (endsLine) stamps.Pending = true;
  return 1;
}

}  // namespace

int32_t ProcessRingStep() {
  if (RxRing.WriteIndex == RxRing.ReadIndex) return 0;
  if (RxRing.Console || RxRing.Stamps) [[unlikely]] {
    if (RxRing.Stamps) return StampedRingStep(*RxRing.Stamps);
    return ConsoleRingStep(*RxRing.Console);
  }
  const int32_t start = RxRing.ReadIndex;
  const uint8_t* p = RxRing.Data + start;
  const int32_t end = RxRing.WriteIndex > start ? RxRing.WriteIndex : RxRingSize;
  if (!VtCollecting() && !GraphicsCollecting()) {
    // A cursor position or an attribute change, then the text after it; up
    // to four of them in a row in one step, which counts as one sequence in
    // the tick's work (each takes well under a microsecond).
    if (*p == 0x1B) {
      int32_t taken = 0;
      for (int k = 0; k < 4 && taken < end - start && p[taken] == 0x1B; ++k) {
        const int32_t len = VtDecodeCommonSequence(p + taken, end - start - taken);
        if (len == 0) break;
        taken += len;
        RxRing.ReadIndex = (start + taken) & RxRingMask;
        taken += TakeTextRun(p + taken, end - start - taken);
        RxRing.ReadIndex = (start + taken) & RxRingMask;
      }
      if (taken > 0) return taken;
    } else if (const int32_t n = TakePlainRun(p, end - start); n > 0) {
      return n;
    }
  }
  // An escape sequence hands nothing on until it ends: take it in one step
  // that stops right after the byte that ends it, so the tick's limits are
  // still tested between every sequence and the next byte.
  // (A CR or LF that the line-ending map rewrites goes alone, at the end, even
  // in the middle of a sequence.)
  const TLineEndingMap& map = RxRing.MapIn;
  if (*p == 0x1B || (VtCollecting() && !LineEndingMapped(map, *p))) {
    ByteString out1;
    // Most sequences lie whole in the ring and are parsed in one go. The text
    // run after one comes along when the sequence scrolled nothing: text runs
    // never scroll, so the tick's limits still fall where they would.
    if (const int32_t len = VtSequenceLength(p, end - start);
        len > 0 && !LineEndingMapped(map, p[len - 1])) {
      RxRing.ReadIndex = (start + len) & RxRingMask;
      const int32_t scrolls = ScrollCount;
      VtDecodeSequence(p, len, out1);
      SendPendingReply();
      if (out1.Len > 0) {
        HandOn(out1);
        return len;
      }
      if (ScrollCount != scrolls || RxRing.ReadIndex != ((start + len) & RxRingMask) ||
          GraphicsCollecting())
        return len;
      const int32_t n = TakeTextRun(p + len, end - start - len);
      RxRing.ReadIndex = (start + len + n) & RxRingMask;
      return len + n;
    }
    int32_t n = 0;
    while (start + n < end && !LineEndingMapped(map, p[n])) {
      const uint8_t b = p[n++];
      RxRing.ReadIndex = (start + n) & RxRingMask;  // before anything can re-enter
      VtDecodeByte(b, out1);
      SendPendingReply();
      if (out1.Len > 0) {
        HandOn(out1);
        break;
      }
      if (!VtCollecting()) break;
    }
    return n;
  }
  RxRing.ReadIndex = (start + 1) & RxRingMask;
  ProcessRingByte(*p);
  return 1;
}

void Timer2Timer() { Timer2Timer(NowMs() + 30); }

void Timer2Timer(int64_t deadline) {
  // An event loop run from inside this tick (a message box) must not start a
  // second one: it would take bytes from the middle of a sequence this tick
  // is still decoding, whose end then wipes what the nested one gathered.
  static bool running = false;
  if (running) return;
  running = true;
  ScrollCount = 0;
  // Bounded by the time budget alone: a one-row scroll costs well under a
  // microsecond, so a flood of short lines scrolls as far as the 29 ms allow
  // instead of stopping after a fixed count of scrolls. The clock is read
  // once about 32 units of work are done, a unit being at most a microsecond
  // or so: a byte of text or a control byte (a line feed moves row slots) is
  // one, an escape sequence eight (the costliest, a full clear or 24 line
  // inserts, takes microseconds). Only a graphics command can draw for
  // longer, so the clock is read right after the byte that may end one, and
  // a fill stops itself at the deadline and goes on at the next tick, the
  // bytes after it waiting. The budget thus holds to within microseconds.
  GraphicsLayer.FillDeadline = deadline;
  int32_t sinceClock = 32;
  for (;;) {
    if (sinceClock >= 32) {
      sinceClock = 0;
      if (NowMs() >= deadline) break;
    }
    if (LayerFillPending()) {
      LayerFillContinue();
      if (LayerFillPending()) break;
      sinceClock = 32;
      continue;
    }
    if (RxRing.WriteIndex == RxRing.ReadIndex) break;
    if (!ReplyRoom()) break;  // the device is not taking its replies
    const bool graphics = GraphicsCollecting();
    const bool sequence = RxRing.Data[RxRing.ReadIndex] == 0x1B || VtCollecting();
    const int32_t n = ProcessRingStep();
    sinceClock = graphics ? 32 : sinceClock + (sequence ? 8 : n);
  }
  GraphicsLayer.FillDeadline = 0;
  running = false;
}

int32_t UsageUpdate() {
  const int64_t usage = int64_t(RingFill()) * 100 / RxRingSize;
  RxUsage = usage > 99 ? 99 : int32_t(usage);
  if (RxUsage > 98) DrawSuppressed = true;
  if (RxUsage < 95) DrawSuppressed = false;
  return RxUsage;
}
