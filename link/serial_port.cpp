#include "link/serial_port.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

#include "common/clock.h"
#include "common/log_sink.h"
#include "common/message_box.h"
#include "common/translation.h"
#include "decoders/diagnostics.h"
#include "decoders/vt_decoder.h"
#include "link/arbitrary_rate.h"
#include "link/hang_up_report.h"
#include "link/port_address.h"
#include "link/traffic_monitor.h"
#include "link/uucp_lock.h"

TSerialPort Port;
TTxQueue TxQueue;
TReplyDrops ReplyDrops;

namespace {

constexpr int MaxReadChunk = 250;

// The first lines of a link failure's box.
const char* const WriteError = QT_TRANSLATE_NOOP("SerialPort", "Error writing data to comm port");
const char* const ReadError = QT_TRANSLATE_NOOP("SerialPort", "Error reading data from comm port");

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
    default: return 0;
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
    case 3: return PARENB | CMSPAR | PARODD;  // mark: the parity bit always 1
    case 4: return PARENB | CMSPAR;           // space: always 0
    default: return 0;
  }
}

// The serial device behind the port interface: the terminal's own calls.
class TTerminalDevice : public TPortDevice {
 public:
  explicit TTerminalDevice(int fd) : Fd(fd) {}
  int Handle() const override { return Fd; }
  ssize_t Read(uint8_t* bytes, size_t count) override { return read(Fd, bytes, count); }
  ssize_t Write(const uint8_t* bytes, size_t count) override { return write(Fd, bytes, count); }
  bool HungUp() override {
    pollfd p{Fd, POLLIN, 0};
    return poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL));
  }
  int ModemBits(int& bits) override { return ioctl(Fd, TIOCMGET, &bits) == 0 ? 0 : errno; }
  int ModemRequest(unsigned long request, int value) override {
    if (request == TCSBRK) return ioctl(Fd, request, value);
    return ioctl(Fd, request, &value);  // the line mask goes by pointer
  }

 private:
  int Fd;
};

// Closes the device; later closes (ClosePort while offline) find -1 and so
// can never close a descriptor the number has since been given to. Exclusive
// use is given up first: on a pseudo-terminal whose other side stays open
// (socat, a simulator, a network bridge) the flag would outlive the close,
// and an ordinary user could not open the device again.
void CloseHandle() {
  Port.Connecting.reset();
  Port.LineAwaited = false;
  if (Port.PortHandle >= 0) {
    if (Port.BeforeClose) Port.BeforeClose();
    if (dynamic_cast<TTerminalDevice*>(Port.Device.get()) || !Port.Device) {
      ioctl(Port.PortHandle, TIOCNXCL);
      flock(Port.PortHandle, LOCK_UN);
      close(Port.PortHandle);
    }
    Port.Device.reset();  // a network port closes its socket
  }
  Port.Device.reset();
  ReleaseLock(Port.LockFile);
  Port.PortHandle = -1;
  Port.ReadAheadPos = Port.ReadAheadLen = 0;
  TxQueue.Head = TxQueue.Count = 0;
}

// The link failure path of ReadPort and SendToPort: offline before the box
// opens, so the timers running under it see the link as gone.
void LinkFailed(const char* what, int error) {
  const std::string path = Port.PortName;
  Port.PortState = TPortState::Offline;
  CloseHandle();
  // An error of a device whose path has gone is its going away.
  if (!DevicePathPresent(path.c_str()) && HandOverDeviceGone(path)) return;
  ShowMessage(FramedMessage(
      {TText::translate("SerialPort", what), std::string("- ") + std::strerror(error)}));
}

// A device that has hung up: an unplugged bridge, a vanished pseudo-terminal,
// a server that closed the connection or stopped answering.
bool HungUp(int fd) {
  if (Port.Device && Port.Device->Handle() == fd) return Port.Device->HungUp();
  pollfd p{fd, POLLIN, 0};
  return poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR | POLLNVAL));
}

// A hang-up takes the link down at once; link supervision then tells an
// unplugged device (its path gone) from an error on a device still there.
void LinkHungUp(const char* what, int error) {
  const std::string path = Port.PortName;
  Port.PortState = TPortState::Offline;
  CloseHandle();
  ReportHangUp(path, FramedMessage({TText::translate("SerialPort", what),
                                    std::string("- ") + std::strerror(error)}));
}

// A write error: a hang-up, or a failure of a device still there.
void WriteFailed(int error) {
  if (HungUp(Port.PortHandle))
    LinkHungUp(WriteError, error);
  else
    LinkFailed(WriteError, error);
}

// One non-blocking write: bytes written (0 when the device has no room), or
// -1 after a write error, which has taken the link down.
ssize_t WriteSome(const uint8_t* bytes, size_t count) {
  for (;;) {
    const ssize_t n =
        Port.Device ? Port.Device->Write(bytes, count) : write(Port.PortHandle, bytes, count);
    if (n >= 0) {
      if (n > 0) Port.LastTxTime = NowMs();
      return n;
    }
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) return 0;
    WriteFailed(errno);
    return -1;
  }
}

// What the link carries, to the traffic monitor.
void Tap(TTrafficKind kind, const uint8_t* bytes, int32_t count) {
  Port.Monitor->ConnectTime = Port.ConnectTime;
  Port.Monitor->Record(kind, bytes, count);
}

void Enqueue(const uint8_t* bytes, int32_t count) {
  TTxQueue& q = TxQueue;
  const int32_t tail = (q.Head + q.Count) % TxQueueSize;
  const int32_t first = count < TxQueueSize - tail ? count : TxQueueSize - tail;
  std::memcpy(q.Data + tail, bytes, size_t(first));
  std::memcpy(q.Data, bytes + first, size_t(count - first));
  q.Count += count;
}

}  // namespace

bool ListedRate(int32_t baud) { return BaudCode(baud) != 0; }

std::vector<std::string> ReasonLines(int error) {
  std::vector<std::string> lines{std::string("- ") + std::strerror(error)};
  if (error == EACCES || error == EPERM)
    lines.push_back(TText::translate(
        "SerialPort",
        "add yourself to the dialout group: sudo adduser $USER dialout, then log in again"));
  if (error == EBUSY) lines.push_back(TText::translate("SerialPort", "in use by another program"));
  return lines;
}

termios LineSettings(int32_t baud, int32_t dataBits, int32_t parity, int32_t stopBits,
                     int32_t flow) {
  termios t;
  std::memset(&t, 0, sizeof t);
  const speed_t code = ListedRate(baud) ? BaudCode(baud) : B38400;
  t.c_cflag = code | CREAD | CLOCAL | SizeFlag(dataBits) | ParityFlags(parity) |
              (stopBits == 2 ? CSTOPB : 0) | (flow == FlowRtsCts ? CRTSCTS : 0);
  if (flow == FlowXonXoff) {
    t.c_iflag = IXON | IXOFF;
    t.c_cc[VSTART] = 0x11;
    t.c_cc[VSTOP] = 0x13;
  }
  cfsetispeed(&t, code);
  cfsetospeed(&t, code);
  return t;
}

TLineSetting LineOfSettings(const termios& t) {
  TLineSetting line;
  switch (t.c_cflag & CSIZE) {
    case CS5: line.DataBits = 5; break;
    case CS6: line.DataBits = 6; break;
    case CS7: line.DataBits = 7; break;
    default: line.DataBits = 8; break;
  }
  if (t.c_cflag & PARENB) {
    const bool odd = t.c_cflag & PARODD;
    line.Parity =
        (t.c_cflag & CMSPAR) ? (odd ? ParityMark : ParitySpace) : (odd ? ParityOdd : ParityEven);
  }
  line.StopBits = (t.c_cflag & CSTOPB) ? 2 : 1;
  line.Flow = (t.c_cflag & CRTSCTS) ? FlowRtsCts : (t.c_iflag & IXON) ? FlowXonXoff : FlowNone;
  return line;
}

namespace {

std::string Failure(const std::string& first, std::vector<std::string> reasons) {
  reasons.insert(reasons.begin(), first);
  return FramedMessage(reasons);
}

// Sets a rate without a speed code and checks the device took it: a driver
// that cannot run at the rate reports the nearest one it can.
std::string SetExactRate(int fd, int32_t baud) {
  const std::string rate = std::to_string(baud);
  if (const int error = SetArbitraryRate(fd, baud)) {
    std::vector<std::string> lines = ReasonLines(error);
    lines.push_back(Filled(TText::translate("SerialPort", "the device refused %1 baud"), {rate}));
    return FramedMessage(lines);
  }
  int32_t in = 0, out = 0;
  if (ReadRates(fd, in, out) == 0 && out > 0) {
    const int64_t off = int64_t(out) - baud;
    if ((off < 0 ? -off : off) * 100 > int64_t(baud) * 3)
      return FramedMessage({Filled(
          TText::translate("SerialPort", "- the device cannot run at %1 baud (it offers %2 baud)"),
          {rate, std::to_string(out)})});
  }
  return {};
}

}  // namespace

namespace {

int64_t SteadyMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The bookkeeping of every successful open. baud is the rate asked for (the
// caption's), ran the rate the port runs.
void GoOnline(const std::string& name, int32_t baud, int32_t ran, const TLineSetting& asked,
              const TLineSetting& taken) {
  const int64_t now = NowMs();
  Port.LastRxTime = Port.LastTxTime = Port.ConnectTime = now;
  VtDecoder.LastSequenceTime = now;
  Port.PortName = name;
  // A far port that runs another rate than asked shows the one it runs.
  Port.PortBaud = IsNetworkName(name) ? ran : baud;
  Port.PortLine = taken;
  Port.LastPortName = name;
  Port.LastBaud = baud;
  ReplyDrops = TReplyDrops{};
  Port.LastLine = asked;
  Port.ModemLinesUnsupported = false;
  Port.PortState = TPortState::Online;
}

// A network port: the connect starts on its worker; the link stays offline
// until it is made (PortConnectStep).
std::string StartConnect(const std::string& name, int32_t baud, const TLineSetting& line,
                         bool keepInput, bool loud) {
  TPortAddress address;
  std::string error;
  if (!ParsePortAddress(name, address, error))
    return Failure(Filled(TText::translate("SerialPort", "Failed to open %1"), {name}), {error});
  Port.Connecting = std::make_unique<TConnectJob>(address.Host, address.Port);
  Port.ConnectingName = name;
  Port.ConnectingKind = address.Kind;
  Port.ConnectingBaud = baud;
  Port.ConnectingLine = line;
  Port.ConnectingKeepInput = keepInput;
  Port.ConnectingLoud = loud;
  Port.ConnectingSince = SteadyMs();
  Port.ConnectFailure.clear();
  return {};
}

void ConnectFailed(const std::string& reason) {
  const std::string name = Port.ConnectingName;
  const bool loud = Port.ConnectingLoud;
  CloseHandle();
  const std::string text =
      Failure(Filled(TText::translate("SerialPort", "Failed to open %1"), {name}), {"- " + reason});
  Port.ConnectFailure = text;
  if (loud) ShowMessage(text);
}

// The far port's answer to the line: online with what it runs, and what it
// refused said once (for OpenPort's connect).
void LineAnswered(int32_t ran, const TLineSetting& taken) {
  const std::string name = Port.ConnectingName;
  const int32_t baud = Port.ConnectingBaud;
  const TLineSetting asked = Port.ConnectingLine;
  Port.LineAwaited = false;
  Port.LineRefused = RefusalLines(asked, taken);
  if (ran != baud)
    Port.LineRefused.insert(
        Port.LineRefused.begin(),
        Filled(TText::translate("SerialPort", "- rate %1 refused, the port runs %2"),
               {std::to_string(baud), std::to_string(ran)}));
  Port.PortHandle = Port.Device->Handle();
  GoOnline(name, baud, ran, asked, taken);
  if (Port.ConnectingLoud && !Port.LineRefused.empty()) {
    std::vector<std::string> lines = Port.LineRefused;
    lines.insert(lines.begin(),
                 Filled(TText::translate("SerialPort", "Line settings refused by %1"), {name}));
    for (const std::string& l : lines) std::fprintf(stderr, "%s\n", l.c_str());
    ShowMessage(FramedMessage(lines));
  }
}

}  // namespace

bool PortConnecting() { return Port.Connecting != nullptr || Port.LineAwaited; }

int PortConnectHandle() {
  if (Port.Connecting) return Port.Connecting->Handle();
  if (Port.LineAwaited && Port.Device) return Port.Device->Handle();
  return -1;
}

void PortConnectStep() {
  if (Port.Device && PortOnline()) Port.Device->Service(NowMs());
  if (Port.Connecting) {
    if (!Port.Connecting->Done()) {
      // The worker keeps its own limit; a name lookup that overruns it ends here.
      if (SteadyMs() - Port.ConnectingSince > ConnectLimitMs + 500)
        ConnectFailed(TText::translate("SerialPort", "timed out"));
      return;
    }
    std::string failure;
    const int socket = Port.Connecting->Take(failure);
    Port.Connecting.reset();
    if (socket < 0) {
      ConnectFailed(failure);
      return;
    }
    Port.Device =
        std::make_unique<TNetworkPort>(socket, Port.ConnectingKind, Port.ConnectingBaud,
                                       Port.ConnectingLine, !Port.ConnectingKeepInput, NowMs());
    Port.ReadAheadPos = Port.ReadAheadLen = 0;
    if (Port.ConnectingKind != TPortKind::Rfc2217) {
      // Raw TCP and plain Telnet carry no line: it is as asked.
      Port.LineRefused.clear();
      Port.PortHandle = socket;
      GoOnline(Port.ConnectingName, Port.ConnectingBaud, Port.ConnectingBaud, Port.ConnectingLine,
               Port.ConnectingLine);
      return;
    }
    Port.LineAwaited = true;
  }
  if (!Port.LineAwaited || !Port.Device) return;
  // Until the far port has answered, what arrives is read here: the answers
  // come in the same stream as the data, which waits in the read-ahead.
  for (;;) {
    const int32_t room = int32_t(sizeof Port.ReadAhead) - Port.ReadAheadLen;
    if (room <= 0) break;
    const ssize_t n = Port.Device->Read(Port.ReadAhead + Port.ReadAheadLen, size_t(room));
    if (n > 0) {
      Port.ReadAheadLen += int32_t(n);
      continue;
    }
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) &&
        !Port.Device->HungUp())
      break;
    if (n == 0 && !Port.Device->HungUp()) break;
    ConnectFailed(n < 0 ? ConnectReason(errno)
                        : TText::translate("SerialPort", "connection closed by the server"));
    return;
  }
  Port.Device->Service(NowMs());
  int32_t ran = 0;
  TLineSetting taken;
  if (Port.Device->LineAnswer(ran, taken)) LineAnswered(ran, taken);
}

int PortModemBits(int& bits) {
  if (!PortOnline() || !Port.Device) return ENOTTY;
  return Port.Device->ModemBits(bits);
}

int PortModemRequest(unsigned long request, int value) {
  if (!Port.Device) {
    errno = ENOTTY;
    return -1;
  }
  return Port.Device->ModemRequest(request, value);
}

namespace {

// TryOpenPort; loud: a network connect's failure, which comes later, gets its box.
std::string OpenAny(const std::string& name, int32_t baud, const TLineSetting& line, bool keepInput,
                    bool loud) {
  const bool wasOnline = PortOnline();
  Port.PortState = TPortState::Offline;
  if (wasOnline) CloseHandle();

  if (!UsableRate(baud))
    return Failure(
        Filled(TText::translate("SerialPort", "Failed to configure %1"), {name}),
        {Filled(TText::translate("SerialPort", "- %1 baud is not a rate from %2 to %3"),
                {std::to_string(baud), std::to_string(MinBaud), std::to_string(MaxBaud)})});
  if (Port.Connecting || Port.LineAwaited) CloseHandle();  // a connect in progress gives way
  if (IsNetworkName(name)) return StartConnect(name, baud, line, keepInput, loud);
  // The programs that lock by lock file (and not by flock) are kept out
  // by one, and a port one of them holds is left to it.
  if (const pid_t holder = TakeLock(name, Port.LockFile))
    return Failure(Filled(TText::translate("SerialPort", "Failed to open %1"), {name}),
                   {Filled(TText::translate("SerialPort", "- locked by process %1 (%2)"),
                           {std::to_string(holder), LockFilePath(name)})});
  Port.PortHandle = open(name.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK, 0666);
  if (Port.PortHandle < 0) {
    const int error = errno;
    Port.PortHandle = -1;
    ReleaseLock(Port.LockFile);
    return Failure(Filled(TText::translate("SerialPort", "Failed to open %1"), {name}),
                   ReasonLines(error));
  }
  // Exclusive use as the other serial programs take it: an advisory lock
  // they all honour (exclusive mode does not hold against root), so two
  // programs never split the device's bytes between them.
  if (flock(Port.PortHandle, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
    close(Port.PortHandle);  // not CloseHandle: the other program's exclusive mode stays
    Port.PortHandle = -1;
    ReleaseLock(Port.LockFile);
    return Failure(Filled(TText::translate("SerialPort", "Failed to open %1"), {name}),
                   {TText::translate("SerialPort", "- in use by another program")});
  }
  ioctl(Port.PortHandle, TIOCEXCL);  // refused or not, carry on
  const termios settings = LineSettings(baud, line.DataBits, line.Parity, line.StopBits, line.Flow);
  if (ioctl(Port.PortHandle, TCFLSH, keepInput ? TCOFLUSH : TCIOFLUSH) != 0) {
    const int error = errno;
    CloseHandle();
    return Failure(Filled(TText::translate("SerialPort", "Failed to flush %1"), {name}),
                   ReasonLines(error));
  }
  if (tcsetattr(Port.PortHandle, TCSANOW, &settings) != 0) {
    const int error = errno;
    CloseHandle();
    return Failure(Filled(TText::translate("SerialPort", "Failed to configure %1"), {name}),
                   ReasonLines(error));
  }
  if (!ListedRate(baud)) {
    const std::string refused = SetExactRate(Port.PortHandle, baud);
    if (!refused.empty()) {
      CloseHandle();
      // The reason lines follow the design's first line.
      return FramedMessage(
                 {Filled(TText::translate("SerialPort", "Failed to configure %1"), {name})}) +
             refused.substr(1);
    }
  }
  // tcsetattr succeeds when the driver takes any part of the record: what
  // the line really runs is read back (a pseudo-terminal keeps 8N1 whatever
  // it is asked).
  TLineSetting taken = line;
  termios back;
  if (tcgetattr(Port.PortHandle, &back) == 0) taken = LineOfSettings(back);
  Port.LineRefused = RefusalLines(line, taken);
  Port.Device = std::make_unique<TTerminalDevice>(Port.PortHandle);
  GoOnline(name, baud, baud, line, taken);
  return {};
}

}  // namespace

std::string TryOpenPort(const std::string& name, int32_t baud, const TLineSetting& line,
                        bool keepInput) {
  return OpenAny(name, baud, line, keepInput, false);
}

void OpenPort(const std::string& name, int32_t baud, int32_t dataBits, int32_t parity,
              int32_t stopBits, int32_t flow) {
  const TLineSetting line{dataBits, parity, stopBits, flow};
  const std::string failure = OpenAny(name, baud, line, false, true);
  if (!failure.empty()) {
    ShowMessage(failure);
    return;
  }
  if (!Port.LineRefused.empty()) {
    // Said once, for this connect: a reconnect asks again without a word.
    std::vector<std::string> lines = Port.LineRefused;
    lines.insert(lines.begin(),
                 Filled(TText::translate("SerialPort", "Line settings refused by %1"), {name}));
    for (const std::string& l : lines) std::fprintf(stderr, "%s\n", l.c_str());
    ShowMessage(FramedMessage(lines));
  }
}

bool ReadPort(ByteString& chunk, int32_t maxBytes) {
  if (Port.ReadBusy || !PortOnline()) return false;
  Port.ReadBusy = true;
  bool result = false;
  // A caller with no room leaves the bytes in the kernel rather than dropping them.
  const int room = maxBytes < MaxReadChunk ? maxBytes : MaxReadChunk;
  int32_t waiting = Port.ReadAheadLen - Port.ReadAheadPos;
  if (room > 0 && waiting == 0) {
    // Never more is read ahead than the caller has room for.
    Port.ReadAheadPos = Port.ReadAheadLen = 0;
    const int ahead = maxBytes < int(sizeof Port.ReadAhead) ? maxBytes : int(sizeof Port.ReadAhead);
    ssize_t n;
    do
      n = Port.Device ? Port.Device->Read(Port.ReadAhead, size_t(ahead))
                      : read(Port.PortHandle, Port.ReadAhead, size_t(ahead));
    while (n < 0 && errno == EINTR);
    if (n > 0) {
      Port.ReadAheadLen = waiting = int32_t(n);
    } else if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) {
      const int error = errno;
      if (HungUp(Port.PortHandle))
        LinkHungUp(ReadError, error);
      else
        LinkFailed(ReadError, error);
    } else if (n == 0 && HungUp(Port.PortHandle)) {
      // With VMIN = VTIME = 0 an idle line also reads 0 bytes; only poll
      // tells it from a device that has hung up.
      LinkHungUp(ReadError, EIO);
    }
  } else if (room <= 0) {
    // No room reads nothing, but an unplugged device is still noticed
    // within the tick (what it sent last cannot be fetched after the unplug),
    // and bytes waiting behind the ring still count as received: the time
    // since the last receipt must not count up while they arrive.
    pollfd p{Port.PortHandle, POLLIN, 0};
    const bool ready = poll(&p, 1, 0) > 0;
    if ((ready && (p.revents & (POLLHUP | POLLERR | POLLNVAL))) || (ready && HungUp(p.fd)))
      LinkHungUp(ReadError, EIO);
    else if (waiting > 0 || (ready && (p.revents & POLLIN)))
      Port.LastRxTime = NowMs();
  }
  if (room > 0 && waiting > 0 && PortOnline()) {
    const int32_t n = waiting < room ? waiting : room;
    std::memcpy(chunk.Data, Port.ReadAhead + Port.ReadAheadPos, size_t(n));
    chunk.Len = n;
    Port.ReadAheadPos += n;
    Port.LastRxTime = NowMs();
    if (DiagMode == 1) RxDump(chunk);
    if (Port.Monitor) Tap(TTrafficKind::Received, chunk.Data, chunk.Len);
    if (Log.Raw) LogRawBytes(chunk.Data, chunk.Len);
    result = true;
  }
  Port.ReadBusy = false;
  return result;
}

namespace {

// Takes s whole or not at all while the queue stays within `limit` bytes.
int32_t Send(const ByteString& s, int32_t limit) {
  if (Port.WriteBusy || !PortOnline()) return 0;
  Port.WriteBusy = true;
  int32_t taken = 0;
  if (s.Empty()) {
    std::fputs("ERR: 0 length write\n", stdout);
    // The empty write still reaches the device, which reports a hang-up.
    if (TxQueue.Count == 0) WriteSome(s.Data, 0);
  } else if (TxQueue.Count > 0) {
    // Behind bytes still waiting, so that everything leaves in order; the
    // housekeeping tick writes the queue as the device takes it.
    if (s.Len <= limit - TxQueue.Count) {
      Enqueue(s.Data, s.Len);
      taken = s.Len;
    }
  } else {
    const ssize_t n = WriteSome(s.Data, size_t(s.Len));
    if (n >= 0) {
      Enqueue(s.Data + n, s.Len - int32_t(n));
      taken = s.Len;
    }
  }
  if (taken > 0 && Port.Monitor) Tap(TTrafficKind::Sent, s.Data, taken);
  Port.WriteBusy = false;
  return taken;
}

}  // namespace

bool PortHungUp() { return PortOnline() && HungUp(Port.PortHandle); }

int32_t SendToPortCount(const ByteString& s) { return Send(s, TxQueueSize - TxReplyReserve); }

int32_t SendRunToPort(const uint8_t* bytes, int32_t count) {
  if (count <= 0 || Port.WriteBusy || !PortOnline()) return 0;
  Port.WriteBusy = true;
  const int32_t limit = TxQueueSize - TxReplyReserve;
  int32_t taken = 0;
  if (TxQueue.Count > 0) {
    // Behind bytes still waiting, so that everything leaves in order.
    taken = std::max(0, std::min(count, limit - TxQueue.Count));
    Enqueue(bytes, taken);
  } else {
    // One write for the whole run: a device that takes it all wakes once.
    const ssize_t n = WriteSome(bytes, size_t(count));
    if (n >= 0) {
      const int32_t rest = std::min(count - int32_t(n), limit);
      Enqueue(bytes + n, rest);
      taken = int32_t(n) + rest;
    }
  }
  if (taken > 0 && Port.Monitor) Tap(TTrafficKind::Sent, bytes, taken);
  Port.WriteBusy = false;
  return taken;
}

bool SendReplyToPort(const ByteString& s) {
  if (Send(s, TxQueueSize) > 0) return true;
  // Refused for want of room (not offline, not from inside a send): only a
  // device that stopped reading gets here, see ReplyRoom.
  if (PortOnline() && !Port.WriteBusy && s.Len > TxQueueSize - TxQueue.Count) ++ReplyDrops.Count;
  return false;
}

namespace {

bool RoomForReplies() { return TxQueueSize - TxQueue.Count >= MaxRepliesPerByte; }

}  // namespace

bool ReplyRoom() {
  if (RoomForReplies()) {
    ReplyDrops.Stalled = false;
    return true;
  }
  const int64_t now = NowMs();
  if (!ReplyDrops.Stalled) {
    ReplyDrops.Stalled = true;
    ReplyDrops.StalledSince = now;
  }
  const int64_t quietSince =
      ReplyDrops.StalledSince > Port.LastTxTime ? ReplyDrops.StalledSince : Port.LastTxTime;
  // Dropping: no write is tried per byte; the housekeeping tick's drain
  // notices a device that reads again (LastTxTime moves).
  if (now - quietSince > ReplyStallLimitMs) return true;
  DrainTxQueue();
  if (!RoomForReplies()) return false;
  ReplyDrops.Stalled = false;
  return true;
}

bool DrainTxQueue() {
  TTxQueue& q = TxQueue;
  if (Port.Device && PortOnline() && !Port.WriteBusy) Port.Device->Service(NowMs());
  if (q.Count == 0 || Port.WriteBusy || !PortOnline()) return q.Count > 0;
  Port.WriteBusy = true;
  while (q.Count > 0) {
    const int32_t run = q.Count < TxQueueSize - q.Head ? q.Count : TxQueueSize - q.Head;
    const ssize_t n = WriteSome(q.Data + q.Head, size_t(run));
    if (n <= 0) break;  // no room now, or the link went down (queue emptied)
    q.Head = (q.Head + int32_t(n)) % TxQueueSize;
    q.Count -= int32_t(n);
    if (q.Count == 0) q.Head = 0;
  }
  Port.WriteBusy = false;
  return q.Count > 0;
}

bool SendToPort(const ByteString& s) { return SendToPortCount(s) > 0; }

void ClosePort() {
  Port.PortState = TPortState::Offline;
  CloseHandle();
}
