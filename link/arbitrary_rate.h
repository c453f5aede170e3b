#pragma once
// Rates outside the termios speed codes, through the kernel's termios2
// interface (BOTHER). Kept apart: <asm/termbits.h> clashes with <termios.h>.
#include <cstdint>

// The speed code a terminal set this way reports (BOTHER), and the request
// that sets it (TCSETS2).
extern const unsigned ArbitraryRateCode;
extern const unsigned long ArbitraryRateRequest;

// Sets both speeds of the open terminal fd to `baud` exactly, leaving the
// other settings as they are. 0, or the errno of the failure.
int SetArbitraryRate(int fd, int32_t baud);
// The input and output speeds the terminal reports, in baud. 0, or the errno.
int ReadRates(int fd, int32_t& inputBaud, int32_t& outputBaud);
