/*
 * Reads the terminal's termios2 settings, replaces only the speed fields and writes them back, so
 * the other settings survive.
 */
#include "link/arbitrary_rate.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

#include <cerrno>

const unsigned ArbitraryRateCode = BOTHER;
const unsigned long ArbitraryRateRequest = TCSETS2;

int SetArbitraryRate(int fd, int32_t baud) {
  struct termios2 t;
  if (ioctl(fd, TCGETS2, &t) != 0) return errno;
  // BOTHER makes the kernel take the numeric speeds below; the shifted copy does so for input.
  t.c_cflag &= ~tcflag_t(CBAUD | (CBAUD << IBSHIFT));
  t.c_cflag |= BOTHER | (BOTHER << IBSHIFT);
  t.c_ispeed = speed_t(baud);
  t.c_ospeed = speed_t(baud);
  if (ioctl(fd, TCSETS2, &t) != 0) return errno;
  return 0;
}

int ReadRates(int fd, int32_t& inputBaud, int32_t& outputBaud) {
  struct termios2 t;
  if (ioctl(fd, TCGETS2, &t) != 0) return errno;
  inputBaud = int32_t(t.c_ispeed);
  outputBaud = int32_t(t.c_ospeed);
  return 0;
}
