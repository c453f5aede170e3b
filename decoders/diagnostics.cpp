/*
 * Prints a received chunk as local time and byte count, then its data with unprintable bytes
 * spelled out. RxDump does not test DiagMode itself, so its caller decides when to dump.
 */
#include "decoders/diagnostics.h"

#include <time.h>

#include <cstdio>

int DiagMode = 0;

namespace {

// How one received byte shows on the console's data line.
void DumpByte(uint8_t b, std::FILE* out) {
  if (b >= 0x20 && b <= 0x7E) {
    std::fputc(b, out);
    return;
  }
  switch (b) {
    case 0x07: std::fputs("<BEL>", out); return;
    case 0x08: std::fputs("<BS>", out); return;
    case 0x09: std::fputs("<TAB>", out); return;
    case 0x0A: std::fputs("<LF>", out); return;
    case 0x0D: std::fputs("<CR>", out); return;
    case 0x1B: std::fputs("<ESC>", out); return;
    case 0x7F: std::fputs("<DEL>", out); return;
    // Two hex digits at least: 0x00 shows as <00>, 0x9B as <9B>.
    default: std::fprintf(out, "<%02X>", b);
  }
}

}  // namespace

void RxDump(const ByteString& chunk) {
  timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  tm local;
  localtime_r(&ts.tv_sec, &local);
  std::printf("%.2dh %.2dm %.2ds %.4dms   %d bytes\n", local.tm_hour, local.tm_min, local.tm_sec,
              int(ts.tv_nsec / 1000000), chunk.Len);
  for (int i = 0; i < chunk.Len; ++i) DumpByte(chunk.Data[i], stdout);
  std::fputs("\n\n", stdout);
  // Without the flush a buffered stdout would show the chunk late.
  std::fflush(stdout);
}
