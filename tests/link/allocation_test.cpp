// Per-byte work on the receive path allocates nothing. Counted by replacing
// the global allocation functions of this test program.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "link/rx_ring.h"
#include "support/fixtures.h"

namespace {
std::atomic<long> Allocations{0};
}

void* operator new(std::size_t n) {
  ++Allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace {

TEST(ReceivePath, ProcessingAllocatesNothing) {
  ResetAllState();
  std::string stream;
  for (int i = 0; i < 400; ++i) {
    stream += "plain text line " + std::to_string(i) + "\r\n";
    stream += "\x1b[1;31mred\x1b[0m \x1b[5;10H\x1b[2K\x1b[?7h\x1b[99;99r\x1b[6n";
    stream += "\x10LINE 0,0,100,50\r\n\x10PLOT 5\r\x10?\r\t\b\a\x05\xc4\xdb";
  }
  // Warm up once (first-use set-up may allocate), then count.
  RingStore(reinterpret_cast<const uint8_t*>(stream.data()), int32_t(stream.size()));
  while (ProcessRingStep() > 0) {
  }
  RingStore(reinterpret_cast<const uint8_t*>(stream.data()), int32_t(stream.size()));
  const long before = Allocations.load();
  while (ProcessRingStep() > 0) {
  }
  EXPECT_EQ(Allocations.load() - before, 0);
}

}  // namespace
