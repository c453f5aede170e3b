#pragma once
// What the link needs of a port, whatever its kind: a serial device (the
// terminal interface), a raw TCP stream, Telnet, Telnet with the COM-port
// option (RFC 2217). The serial port's front door (OpenPort, ReadPort,
// SendToPort, the modem lines, ClosePort) goes through it, so the ring,
// supervision, reconnect, monitor, log and paste never ask which kind it is.
#include <sys/types.h>

#include <cstdint>

#include "link/line_setting.h"

class TPortDevice {
 public:
  virtual ~TPortDevice() = default;
  // The descriptor to watch for readability.
  virtual int Handle() const = 0;
  // Received payload bytes, up to count: > 0 bytes, 0 none now, -1 with errno
  // (EAGAIN: none now). Never waits.
  virtual ssize_t Read(uint8_t* bytes, size_t count) = 0;
  // Payload bytes taken, 0 when there is no room now, -1 with errno. Never waits.
  virtual ssize_t Write(const uint8_t* bytes, size_t count) = 0;
  // The far side has gone (hung up, closed, stopped answering).
  virtual bool HungUp() = 0;
  // The modem lines as TIOCMGET bits: 0, or an errno (ENOTTY: none to read).
  virtual int ModemBits(int& bits) = 0;
  // TIOCMBIS / TIOCMBIC with a line mask, or TCSBRK: 0, or -1 with errno.
  virtual int ModemRequest(unsigned long request, int value) = 0;
  // Timed work (the end of a break, protocol bytes the socket had no room
  // for); called by the ticks.
  virtual void Service(int64_t now) { (void)now; }
  // The line the far side reported running, once it has answered (true).
  virtual bool LineAnswer(int32_t& baud, TLineSetting& line) {
    (void)baud;
    (void)line;
    return false;
  }
};
