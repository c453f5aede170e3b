#include "link/serial_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "common/clock.h"
#include "common/message_box.h"
#include "decoders/diagnostics.h"
#include "decoders/vt_decoder.h"
#include "link/rx_ring.h"

TSerialPort Port;

namespace {

constexpr int MaxReadChunk = 250;

speed_t BaudCode(int32_t baud) {
  switch (baud) {
    case 50: return B50;
    case 75: return B75;
    case 110: return B110;
    case 134: return B134;
    case 150: return B150;
    case 200: return B200;
    case 300: return B300;
    case 600: return B600;
    case 1200: return B1200;
    case 1800: return B1800;
    case 2400: return B2400;
    case 4800: return B4800;
    case 9600: return B9600;
    case 19200: return B19200;
    case 38400: return B38400;
    case 57600: return B57600;
    case 115200: return B115200;
    case 230400: return B230400;
    case 460800: return B460800;
    default: return B38400;
  }
}

tcflag_t SizeFlag(int32_t dataBits) {
  switch (dataBits) {
    case 5: return CS5;
    case 6: return CS6;
    case 7: return CS7;
    default: return CS8;
  }
}

tcflag_t ParityFlags(int32_t parity) {
  switch (parity) {
    case 1: return PARENB | PARODD;
    case 2: return PARENB;
    default: return 0;
  }
}

// Closes the device; later closes (ClosePort while offline) find -1 and so
// can never close a descriptor the number has since been given to.
void CloseHandle() {
  if (Port.PortHandle >= 0) close(Port.PortHandle);
  Port.PortHandle = -1;
}

// The link failure path of ReadPort and SendToPort: offline before the box
// opens, so the timers running under it see the link as gone.
void LinkFailed(const char* what, int error) {
  Port.PortState = TPortState::Offline;
  CloseHandle();
  ShowMessage(FramedMessage({what, std::string("- ") + std::strerror(error)}));
}

// Real time for the write budget: the program clock may be driven by tests.
int64_t SteadyMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace

termios LineSettings(int32_t baud, int32_t dataBits, int32_t parity, int32_t stopBits) {
  termios t;
  std::memset(&t, 0, sizeof t);
  const speed_t code = BaudCode(baud);
  t.c_cflag = code | CREAD | CLOCAL | SizeFlag(dataBits) | ParityFlags(parity) |
              (stopBits == 2 ? CSTOPB : 0);
  cfsetispeed(&t, code);
  cfsetospeed(&t, code);
  return t;
}

void OpenPort(const std::string& name, int32_t baud, int32_t dataBits, int32_t parity,
              int32_t stopBits) {
  const bool wasOnline = PortOnline();
  Port.PortState = TPortState::Offline;
  if (wasOnline) CloseHandle();

  Port.PortHandle = open(name.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK, 0666);
  if (Port.PortHandle < 0) {
    Port.PortHandle = -1;
    ShowMessage(FramedMessage({"Failed to open " + name}));
    return;
  }
  ioctl(Port.PortHandle, TIOCEXCL);  // refused or not, carry on
  const termios settings = LineSettings(baud, dataBits, parity, stopBits);
  if (ioctl(Port.PortHandle, TCFLSH, TCIOFLUSH) != 0) {
    CloseHandle();
    ShowMessage(FramedMessage({"Failed to flush " + name}));
    return;
  }
  if (tcsetattr(Port.PortHandle, TCSANOW, &settings) != 0) {
    CloseHandle();
    ShowMessage(FramedMessage({"Failed to configure " + name}));
    return;
  }
  const int64_t now = NowMs();
  Port.LastRxTime = Port.LastTxTime = Port.ConnectTime = now;
  VtDecoder.LastSequenceTime = now;
  Port.PortName = name;
  Port.PortBaud = baud;
  Port.LastPortName = name;
  Port.LastBaud = baud;
  Port.PortState = TPortState::Online;
}

bool ReadPort(ByteString& chunk) {
  if (Port.ReadBusy || !PortOnline()) return false;
  Port.ReadBusy = true;
  bool result = false;
  // A full ring leaves the bytes in the kernel rather than dropping them.
  const int room = RingRoom() < MaxReadChunk ? RingRoom() : MaxReadChunk;
  if (room > 0) {
    ssize_t n;
    do n = read(Port.PortHandle, chunk.Data, size_t(room));
    while (n < 0 && errno == EINTR);
    if (n > 0) {
      chunk.Len = int(n);
      Port.LastRxTime = NowMs();
      if (DiagMode == 1) RxDump(chunk);
      result = true;
    } else if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
      LinkFailed("Error reading data from comm port", errno);
    } else if (n == 0) {
      // With VMIN = VTIME = 0 an idle line also reads 0 bytes; only poll
      // tells it from a device that has hung up (a vanished pseudo-terminal
      // or bridge), which must take the link down like a read error.
      pollfd p{Port.PortHandle, POLLIN, 0};
      if (poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL)))
        LinkFailed("Error reading data from comm port", EIO);
    }
  }
  Port.ReadBusy = false;
  return result;
}

int32_t SendToPortCount(const ByteString& s) {
  if (Port.WriteBusy || !PortOnline()) return 0;
  Port.WriteBusy = true;
  if (s.Empty()) std::fputs("ERR: 0 length write\n", stdout);

  // A full output buffer takes part of a string, then refuses with EAGAIN;
  // that is no link failure. Wait for room within a short budget so that no
  // byte is lost while the device still drains its input.
  const int64_t deadline = SteadyMs() + SendDrainBudgetMs;
  int32_t written = 0;
  int error = 0;
  bool firstCall = true;
  while (firstCall || written < s.Len) {
    firstCall = false;
    const ssize_t n = write(Port.PortHandle, s.Data + written, size_t(s.Len - written));
    if (n > 0) {
      written += int32_t(n);
      continue;
    }
    if (n == 0) break;
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) {
      error = errno;
      break;
    }
    const int64_t left = deadline - SteadyMs();
    if (left <= 0) break;
    pollfd p{Port.PortHandle, POLLOUT, 0};
    const int r = poll(&p, 1, int(left));
    if (r > 0 && !(p.revents & POLLOUT)) {
      // Hung up or in error without room: one more write reports which.
      const ssize_t m = write(Port.PortHandle, s.Data + written, size_t(s.Len - written));
      if (m > 0) {
        written += int32_t(m);
        continue;
      }
      if (m < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) error = errno;
      break;
    }
  }
  if (written > 0) Port.LastTxTime = NowMs();
  if (error != 0) LinkFailed("Error writing data to comm port", error);
  Port.WriteBusy = false;
  return written;
}

bool SendToPort(const ByteString& s) { return SendToPortCount(s) > 0; }

void ClosePort() {
  Port.PortState = TPortState::Offline;
  CloseHandle();
}
