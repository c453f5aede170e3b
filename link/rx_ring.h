#pragma once
// The receive ring and the processing tick that drains it through the two
// decoder stages to the screen.
#include <cstdint>

#include "common/ring_state.h"

int32_t RingFill();  // bytes held, 0..262143
int32_t RingRoom();  // bytes that still fit, 0..262143
// Stores bytes into the ring (at most RingRoom() of them; the rest are
// refused and the count stored is returned). Counts LFs for the paste engine.
int32_t RingStore(const uint8_t* bytes, int32_t count);
// What the port read step may read now: the ring's room, or while a hook
// diverts the received bytes, the hook's.
int32_t ReceiveRoom();

// Housekeeping tick's last duty: moves what the device has into the ring.
void PortReadStep();
// One read of the device (up to 64 KiB) into the ring. A reader that
// processes each piece before it reads the next lets the kernel refill its
// buffer meanwhile, instead of waiting for it at every read of a drained one.
void PortReadOnce();
// The 30 ms processing tick.
void Timer2Timer();
// The same tick ending by `deadline` (a clock time) at the latest, a graphics
// fill included: the window ends it a moment before the next tick is due, so
// whatever waits meanwhile (input, the window system) is handled between
// two ticks of a long backlog.
void Timer2Timer(int64_t deadline);
// Computes RxUsage and updates DrawSuppressed; returns RxUsage.
int32_t UsageUpdate();

// Hands one ring byte through both decoders to the screen.
void ProcessRingByte(uint8_t b0);
// Takes the next ring byte, a run of plain text and control bytes, or an
// escape sequence (with the text after it) through the decoders to
// the screen; returns the number of bytes taken (0 when the ring is empty).
// The processing tick's body, without its limits.
int32_t ProcessRingStep();
