#pragma once
// The pace of the demo device's serial line: at `baud` with ten bits a byte
// (8N1), how many bytes the line may carry by a given time, so that what a
// terminal sees arrives no faster than a board at that rate would send it.
#include <cstddef>
#include <cstdint>

class TDemoPacer {
 public:
  explicit TDemoPacer(long baud);
  // Bytes the line may carry at nowUs (microseconds, monotonic): what its
  // rate gave since the last call, but never more than MaxBurstUs' worth
  // (the writer wakes only every few ms). After Idle, one byte at most:
  // the time since then was the line's rest.
  size_t Allowed(int64_t nowUs);
  // count of the allowed bytes were written.
  void Sent(size_t count);
  // Nothing is waiting to go out: an idle line saves no time up for later,
  // so the next byte goes at once and the ones after it at the line's pace.
  void Idle(int64_t nowUs);

  static constexpr int64_t MaxBurstUs = 5000;

 private:
  double BytesPerUs;     // the line's rate
  double Allowance = 1;  // bytes the line may carry now
  int64_t LastUs = -1;   // time of the last Allowed or Idle; -1 before the first
  bool Resting = false;  // Idle came last: the line has been resting since
};
