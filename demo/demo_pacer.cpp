#include "demo/demo_pacer.h"

#include <algorithm>

namespace {

// What the line's rate gives between two calls, up to cap.
double Accrued(double allowance, int64_t lastUs, int64_t nowUs, double bytesPerUs, double cap) {
  if (lastUs < 0 || nowUs <= lastUs) return allowance;
  return std::min(allowance + double(nowUs - lastUs) * bytesPerUs, std::max(allowance, cap));
}

}  // namespace

TDemoPacer::TDemoPacer(long baud) : BytesPerUs(double(baud) / 10e6) {}

size_t TDemoPacer::Allowed(int64_t nowUs) {
  // A writer that woke late may catch up, but by no more than a short burst
  // (two bytes on a slow line, so that a late wake-up is not lost).
  const double cap = Resting ? 1.0 : std::max(2.0, double(MaxBurstUs) * BytesPerUs);
  Allowance = Accrued(Allowance, LastUs, nowUs, BytesPerUs, cap);
  Resting = false;
  LastUs = nowUs;
  return size_t(Allowance);
}

void TDemoPacer::Sent(size_t count) { Allowance = std::max(0.0, Allowance - double(count)); }

void TDemoPacer::Idle(int64_t nowUs) {
  // The bytes still on the line finish; then it waits with one byte's room.
  Allowance = std::min(Accrued(Allowance, LastUs, nowUs, BytesPerUs, 1.0), 1.0);
  Resting = true;
  LastUs = nowUs;
}
