/*
 * Connects to a port on another machine and carries bytes over raw TCP, Telnet, or Telnet with the
 * COM-port option. A detached worker looks the name up and connects, leaves the socket or the
 * reason in a block shared under its mutex, and writes a pipe byte to wake the waiting side. The
 * port object then owns the socket. With Telnet, libtelnet's callbacks put payload into the
 * reader's buffer and protocol bytes into a queue that Flush sends. Line settings go out once the
 * server agrees to the option, and its answers are gathered as bits.
 */
#include "link/network_port.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <libtelnet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>

#include "common/translation.h"

// ---- The connect worker -------------------------------------------------------

struct TConnectJob::TShared {
  // Guards the result fields, which the worker writes and the job reads, and the choice of which
  // side closes the descriptors.
  std::mutex Lock;
  bool Finished = false;   // the worker has ended
  bool Abandoned = false;  // nobody takes the result: the worker closes it
  int Socket = -1;
  std::string Failure;
  int Pipe[2] = {-1, -1};  // the worker writes a byte to [1] when it ends
};

namespace {}  // namespace

std::string ConnectReason(int error) {
  switch (error) {
    case ECONNREFUSED: return TText::translate("NetworkPort", "connection refused");
    case EHOSTUNREACH:
    case ENETUNREACH: return TText::translate("NetworkPort", "no route to host");
    case ETIMEDOUT: return TText::translate("NetworkPort", "timed out");
    // HungUp and Write also use EPIPE for a connection that ended without a socket error of its
    // own.
    case EPIPE:
    case ECONNRESET: return TText::translate("NetworkPort", "connection closed by the server");
    default: return std::strerror(error);
  }
}

namespace {

// Milliseconds on a clock that setting the system time does not move, so deadlines hold.
int64_t Steady() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// One address: a non-blocking connect awaited until the deadline. The
// socket, or -1 with error set.
int ConnectOne(const addrinfo* a, int64_t deadline, int& error) {
  // Non-blocking, so that connect returns at once with EINPROGRESS and the poll below can bound
  // the wait; the socket stays so for its later owner.
  const int s = socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
  if (s < 0) {
    error = errno;
    return -1;
  }
  if (connect(s, a->ai_addr, a->ai_addrlen) != 0 && errno != EINPROGRESS) {
    error = errno;
    close(s);
    return -1;
  }
  for (;;) {
    // Worked out anew each turn, so an interrupted poll does not lengthen the wait; a poll that
    // times out comes back here and ends as ETIMEDOUT.
    const int64_t left = deadline - Steady();
    if (left <= 0) {
      error = ETIMEDOUT;
      close(s);
      return -1;
    }
    pollfd p{s, POLLOUT, 0};
    const int r = poll(&p, 1, int(left));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) continue;
    // Writable only means the attempt has ended; SO_ERROR tells whether it succeeded.
    int soError = 0;
    socklen_t len = sizeof soError;
    getsockopt(s, SOL_SOCKET, SO_ERROR, &soError, &len);
    if (soError != 0) {
      error = soError;
      close(s);
      return -1;
    }
    return s;
  }
}

// Runs on the detached thread. It holds its own reference to the shared block and its own copies
// of host and port, since the job may be destroyed first. The deadline is set before the lookup,
// so lookup time and earlier addresses use up the later ones' share: 1200 ms spent leaves 3800 of
// the 5000.
void Work(std::shared_ptr<TConnectJob::TShared> shared, std::string host, uint16_t port) {
  const int64_t deadline = Steady() + ConnectLimitMs;
  std::string failure;
  int s = -1;
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* list = nullptr;
  const std::string service = std::to_string(port);
  const int found = getaddrinfo(host.c_str(), service.c_str(), &hints, &list);
  if (found != 0) {
    failure = found == EAI_AGAIN && Steady() >= deadline
                  ? TText::translate("NetworkPort", "timed out")
                  : TText::translate("NetworkPort", "name not found");
  } else {
    int error = ETIMEDOUT;
    // Addresses are tried in the resolver's order until one connects; if none does, the reason
    // given is the last one's.
    for (const addrinfo* a = list; a && s < 0; a = a->ai_next) s = ConnectOne(a, deadline, error);
    if (s < 0) failure = ConnectReason(error);
    freeaddrinfo(list);
  }
  std::lock_guard<std::mutex> hold(shared->Lock);
  // The lock makes either the job's destructor or this worker the last to arrive, and the last one
  // closes the descriptors, so each is closed once.
  if (shared->Abandoned) {
    if (s >= 0) close(s);
    close(shared->Pipe[0]);
    close(shared->Pipe[1]);
    return;
  }
  shared->Socket = s;
  shared->Failure = failure;
  shared->Finished = true;
  // Written with the lock still held: a woken thread that calls Done finds Finished set, and the
  // destructor cannot close the pipe before the write.
  const char done = 1;
  (void)!write(shared->Pipe[1], &done, 1);
}

}  // namespace

TConnectJob::TConnectJob(const std::string& host, uint16_t port)
    : Shared(std::make_shared<TShared>()) {
  // Without a pipe no worker starts and no byte will ever come, so the job is born finished and
  // Done tells the caller.
  if (pipe2(Shared->Pipe, O_NONBLOCK | O_CLOEXEC) != 0) {
    Shared->Finished = true;
    Shared->Failure = std::strerror(errno);
    return;
  }
  // Detached, so that destroying the job never waits for a slow lookup or connect.
  std::thread(Work, Shared, host, port).detach();
}

TConnectJob::~TConnectJob() {
  std::lock_guard<std::mutex> hold(Shared->Lock);
  if (Shared->Finished) {
    if (Shared->Socket >= 0) close(Shared->Socket);
    if (Shared->Pipe[0] >= 0) close(Shared->Pipe[0]);
    if (Shared->Pipe[1] >= 0) close(Shared->Pipe[1]);
  } else {
    Shared->Abandoned = true;  // the worker cleans up when it ends
  }
}

int TConnectJob::Handle() const { return Shared->Pipe[0]; }

bool TConnectJob::Done() const {
  std::lock_guard<std::mutex> hold(Shared->Lock);
  return Shared->Finished;
}

// Hands the socket over: the -1 left behind keeps the destructor from closing it. Called before
// Done is true, it gives -1 with an empty reason.
int TConnectJob::Take(std::string& failure) {
  std::lock_guard<std::mutex> hold(Shared->Lock);
  const int s = Shared->Socket;
  Shared->Socket = -1;
  failure = Shared->Failure;
  return s;
}

// ---- The connection -----------------------------------------------------------

namespace {

// RFC 2217 command codes (client to server; the server answers with 100 more).
enum : uint8_t {
  SetBaudRate = 1,
  SetDataSize = 2,
  SetParity = 3,
  SetStopSize = 4,
  SetControl = 5,
  NotifyModemState = 7,
  FlowControlSuspend = 8,
  FlowControlResume = 9,
  SetModemStateMask = 11,
  PurgeData = 12,
};
// An answer to SetBaudRate (1) thus arrives as 101.
constexpr uint8_t ServerOffset = 100;

// The COM-port option (RFC 2217), which libtelnet has no name for.
constexpr unsigned char ComPortOption = 44;

// Each row names an option, whether we agree to use it and whether the server may; -1 ends the
// table.
const telnet_telopt_t PlainOptions[] = {{TELNET_TELOPT_BINARY, TELNET_WILL, TELNET_DO},
                                        {TELNET_TELOPT_SGA, TELNET_WILL, TELNET_DO},
                                        {-1, 0, 0}};
// The COM-port option runs one way: we offer it as the client, and a server offering it for itself
// is turned down.
const telnet_telopt_t ComPortOptions[] = {{TELNET_TELOPT_BINARY, TELNET_WILL, TELNET_DO},
                                          {TELNET_TELOPT_SGA, TELNET_WILL, TELNET_DO},
                                          {ComPortOption, TELNET_WILL, TELNET_DONT},
                                          {-1, 0, 0}};

// RFC 2217 parity values: 1 none, 2 odd, 3 even, 4 mark, 5 space.
uint8_t ParityValue(int32_t parity) {
  // The codes do not match ours: even is 2 here but 3 on the wire, where 2 means odd.
  switch (parity) {
    case ParityOdd: return 2;
    case ParityEven: return 3;
    case ParityMark: return 4;
    case ParitySpace: return 5;
    default: return 1;
  }
}
int32_t ParityOfValue(uint8_t v) {
  switch (v) {
    case 2: return ParityOdd;
    case 3: return ParityEven;
    case 4: return ParityMark;
    case 5: return ParitySpace;
    default: return ParityNone;
  }
}
uint8_t FlowValue(int32_t flow) { return flow == FlowXonXoff ? 2 : flow == FlowRtsCts ? 3 : 1; }

// A connection that stops answering is noticed within about 20 s: keep-alive
// probes on an idle line, and a limit for bytes sent but never acknowledged.
void TuneSocket(int s) {
  // An idle line is given up after 10 s plus 3 probes 3 s apart, 19 s in all. Probes do not cover
  // unacknowledged data, hence the separate limit of 20000 ms.
  const int on = 1, idle = 10, interval = 3, count = 3, unacked = 20000;
  setsockopt(s, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
  setsockopt(s, IPPROTO_TCP, TCP_KEEPIDLE, &idle, sizeof idle);
  setsockopt(s, IPPROTO_TCP, TCP_KEEPINTVL, &interval, sizeof interval);
  setsockopt(s, IPPROTO_TCP, TCP_KEEPCNT, &count, sizeof count);
  setsockopt(s, IPPROTO_TCP, TCP_USER_TIMEOUT, &unacked, sizeof unacked);
  setsockopt(s, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);  // a key's byte leaves at once
}

}  // namespace

// The taken values start as the asked ones, so whatever the server leaves unanswered counts as
// taken. Times come from Steady, not from the caller's clock, because LineAnswer and Service
// compare against Steady.
TNetworkPort::TNetworkPort(int socket, TPortKind kind, int32_t baud, const TLineSetting& line,
                           bool purge, int64_t now)
    : Socket(socket),
      Kind(kind),
      AskedBaud(baud),
      AskedLine(line),
      TakenBaud(baud),
      TakenLine(line),
      Purge(purge),
      Started(Steady()) {
  (void)now;
  TuneSocket(Socket);
  // Telnet stays null for raw TCP, which is how Read and Write know to pass bytes through
  // unchanged.
  if (Kind == TPortKind::Tcp) return;
  Telnet = telnet_init(Kind == TPortKind::Rfc2217 ? ComPortOptions : PlainOptions, Event, 0, this);
  // Each direction is agreed separately: WILL for what we send, DO for what the server sends.
  // Binary is needed both ways for 8-bit data.
  telnet_negotiate(Telnet, TELNET_WILL, TELNET_TELOPT_BINARY);
  telnet_negotiate(Telnet, TELNET_DO, TELNET_TELOPT_BINARY);
  telnet_negotiate(Telnet, TELNET_WILL, TELNET_TELOPT_SGA);
  telnet_negotiate(Telnet, TELNET_DO, TELNET_TELOPT_SGA);
  if (Kind == TPortKind::Rfc2217) {
    LocalLines = TIOCM_DTR | TIOCM_RTS;  // a server raises both when it opens the port
    telnet_negotiate(Telnet, TELNET_WILL, ComPortOption);
  }
  Flush();
}

TNetworkPort::~TNetworkPort() {
  if (Telnet) telnet_free(Telnet);
  if (Socket >= 0) close(Socket);
}

void TNetworkPort::Event(telnet_t*, telnet_event_t* event, void* self) {
  static_cast<TNetworkPort*>(self)->OnEvent(event);
}

// Runs inside the libtelnet calls made by this class. Protocol bytes are only queued here; the
// caller must Flush afterwards. Payload comes only during Read, while ReadTo is set.
void TNetworkPort::OnEvent(telnet_event_t* event) {
  switch (event->type) {
    case TELNET_EV_DATA:
      // Never more than the read asked for: the payload is at most the bytes fed.
      std::memcpy(ReadTo + ReadCount, event->data.buffer, event->data.size);
      ReadCount += event->data.size;
      break;
    case TELNET_EV_SEND:
      Out.insert(Out.end(), reinterpret_cast<const uint8_t*>(event->data.buffer),
                 reinterpret_cast<const uint8_t*>(event->data.buffer) + event->data.size);
      break;
    case TELNET_EV_DO:
      // The settings wait for the server's consent, and a repeated DO does not send them again.
      if (event->neg.telopt == ComPortOption && !ComPortOn) {
        ComPortOn = true;
        uint8_t rate[4];
        // The rate travels as four bytes, highest first: 9600 goes out as 00 00 25 80.
        const uint32_t network = htonl(uint32_t(AskedBaud));
        std::memcpy(rate, &network, 4);
        Command(SetBaudRate, rate, 4);
        const uint8_t size = uint8_t(AskedLine.DataBits), parity = ParityValue(AskedLine.Parity),
                      stop = uint8_t(AskedLine.StopBits == 2 ? 2 : 1);
        Command(SetDataSize, &size, 1);
        Command(SetParity, &parity, 1);
        Command(SetStopSize, &stop, 1);
        Control(FlowValue(AskedLine.Flow));
        const uint8_t mask = 0xFF;
        Command(SetModemStateMask, &mask, 1);
        if (Purge) {
          const uint8_t both = 3;
          Command(PurgeData, &both, 1);
        }
      }
      break;
    case TELNET_EV_WONT:
    case TELNET_EV_DONT:
      // All five answer bits at once, so LineAnswer reports the asked values without waiting for
      // the time limit.
      if (event->neg.telopt == ComPortOption) Answered = 31;  // nothing will be answered
      break;
    case TELNET_EV_SUBNEGOTIATION:
      if (event->sub.telopt == ComPortOption)
        ComPort(reinterpret_cast<const uint8_t*>(event->sub.buffer), event->sub.size);
      break;
    default: break;
  }
}

// The value may be at most 7 bytes; callers pass 1 or 4. libtelnet adds the framing and doubles a
// 255, and the result waits in Out for the next Flush.
void TNetworkPort::Command(uint8_t command, const uint8_t* value, size_t size) {
  char buffer[8];
  buffer[0] = char(command);
  std::memcpy(buffer + 1, value, size);
  telnet_subnegotiation(Telnet, ComPortOption, buffer, size + 1);
}

void TNetworkPort::ComPort(const uint8_t* data, size_t size) {
  // Suspend and resume carry no value; the rest carry at least one byte.
  if (size < 1 || data[0] < ServerOffset) return;
  const uint8_t code = uint8_t(data[0] - ServerOffset), v = size > 1 ? data[1] : 0;
  // Without this an answer lacking its value would be taken as 0, for instance as 0 data bits.
  if (size < 2 && code != FlowControlSuspend && code != FlowControlResume) return;
  switch (code) {
    case SetBaudRate:
      if (size >= 5) {
        uint32_t network;
        std::memcpy(&network, data + 1, 4);
        TakenBaud = int32_t(ntohl(network));
        Answered |= 1;
      }
      break;
    case SetDataSize:
      TakenLine.DataBits = v;
      Answered |= 2;
      break;
    case SetParity:
      TakenLine.Parity = ParityOfValue(v);
      Answered |= 4;
      break;
    case SetStopSize:
      TakenLine.StopBits = v == 2 ? 2 : 1;
      Answered |= 8;
      break;
    case SetControl:
      if (Controls.size() >= 64) Controls.erase(Controls.begin());
      Controls.push_back(v);
      // Other values answer break, DTR or RTS requests and must not count as the flow-control
      // answer.
      if (v >= 1 && v <= 3) {
        TakenLine.Flow = v == 2 ? FlowXonXoff : v == 3 ? FlowRtsCts : FlowNone;
        Answered |= 16;
      }
      break;
    case NotifyModemState:
      // The high four bits are the present line levels, the low four mark changes and are dropped:
      // 0xB0 gives CTS, DSR and CD.
      ModemState = (v & 0x10 ? TIOCM_CTS : 0) | (v & 0x20 ? TIOCM_DSR : 0) |
                   (v & 0x40 ? TIOCM_RI : 0) | (v & 0x80 ? TIOCM_CD : 0);
      break;
    case FlowControlSuspend: Suspended = true; break;
    case FlowControlResume: Suspended = false; break;
    default: break;
  }
}

// Sends until the queue is empty, the socket is full or it fails. A failure is kept in Error for
// good, and Read, Write and HungUp report it from then on. MSG_NOSIGNAL turns a broken connection
// into EPIPE instead of a signal that would end the program.
bool TNetworkPort::Flush() {
  while (!Out.empty() && Error == 0) {
    const ssize_t n = send(Socket, Out.data(), Out.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n > 0) {
      Out.erase(Out.begin(), Out.begin() + n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) Error = errno;
      break;
    }
  }
  return Out.empty();
}

ssize_t TNetworkPort::Read(uint8_t* bytes, size_t count) {
  if (Error) {
    errno = Error;
    return -1;
  }
  if (Closed) return 0;
  const ssize_t n = recv(Socket, bytes, count, MSG_DONTWAIT);
  // The end of the stream returns 0, just as "none now" may; Closed is what lets HungUp tell them
  // apart.
  if (n == 0) {
    Closed = true;
    return 0;
  }
  if (n < 0) {
    if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) Error = errno;
    return -1;
  }
  if (!Telnet) return n;
  // The payload lands where it was read from; libtelnet copies it in order
  // and it never outgrows the bytes fed (an escaped 255 is two bytes in, one out).
  uint8_t raw[65536];
  const size_t fed = size_t(n) < sizeof raw ? size_t(n) : sizeof raw;
  // Fed from a copy, because OnEvent writes payload into the caller's buffer while libtelnet is
  // still reading its input.
  std::memcpy(raw, bytes, fed);
  ReadTo = bytes;
  ReadCount = 0;
  telnet_recv(Telnet, reinterpret_cast<const char*>(raw), fed);
  ReadTo = nullptr;
  Flush();  // answers to the negotiation
  // Only protocol bytes came, which must not look like the end of the stream.
  if (ReadCount == 0) {
    errno = EAGAIN;
    return -1;
  }
  return ssize_t(ReadCount);
}

ssize_t TNetworkPort::Write(const uint8_t* bytes, size_t count) {
  if (Error) {
    errno = Error;
    return -1;
  }
  if (Closed) {
    errno = EPIPE;
    return -1;
  }
  // Waiting protocol bytes leave first; payload is taken only when none wait,
  // so what is held here stays within one write's escaping.
  if (!Flush() || Suspended) {
    // A full socket or a suspended far side gives 0: nothing was taken, and the caller offers the
    // same bytes again.
    if (Error) {
      errno = Error;
      return -1;
    }
    return 0;
  }
  if (count == 0) return 0;
  if (!Telnet) {
    // Raw TCP queues nothing here, so a partial count goes back and the caller keeps the rest.
    const ssize_t n = send(Socket, bytes, count, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return 0;
    if (n < 0) Error = errno;
    return n;
  }
  telnet_send(Telnet, reinterpret_cast<const char*>(bytes), count);
  Flush();
  if (Error) {
    errno = Error;
    return -1;
  }
  // All bytes count as taken even if some still wait in Out; a smaller count would make the caller
  // send them twice.
  return ssize_t(count);
}

// An orderly close by the far side shows only as readable, so it is not reported until Read has
// drained the data and met the end.
bool TNetworkPort::HungUp() {
  if (Closed || Error) return true;
  pollfd p{Socket, POLLIN, 0};
  if (poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLERR))) {
    int soError = 0;
    socklen_t len = sizeof soError;
    getsockopt(Socket, SOL_SOCKET, SO_ERROR, &soError, &len);
    Error = soError ? soError : EPIPE;
    return true;
  }
  return false;
}

// The server's notices cover only its input lines, so DTR and RTS come from what was last
// requested.
int TNetworkPort::ModemBits(int& bits) {
  if (Kind != TPortKind::Rfc2217 || !ComPortOn) return ENOTTY;
  bits = LocalLines | ModemState;
  return 0;
}

int TNetworkPort::ModemRequest(unsigned long request, int value) {
  if (Kind != TPortKind::Rfc2217 || !ComPortOn) {
    errno = ENOTTY;
    return -1;
  }
  // Returns at once; the break lasts until a Service call finds BreakMs (250 ms) over, and a
  // second request meanwhile moves the end.
  if (request == TCSBRK) {
    Control(5);  // break on; Service ends it
    BreakEnd = Steady() + BreakMs;
  } else {
    // Any request but TIOCMBIS lowers the lines: clearing RTS sends 12, raising it 11.
    const bool raise = request == TIOCMBIS;
    if (value & TIOCM_DTR) Control(raise ? 8 : 9);
    if (value & TIOCM_RTS) Control(raise ? 11 : 12);
    LocalLines = raise ? LocalLines | (value & (TIOCM_DTR | TIOCM_RTS))
                       : LocalLines & ~(value & (TIOCM_DTR | TIOCM_RTS));
  }
  Flush();
  return 0;
}

void TNetworkPort::Service(int64_t) {
  if (BreakEnd != 0 && Steady() >= BreakEnd) {
    BreakEnd = 0;
    Control(6);  // break off
  }
  Flush();
}

// Ready once all five bits are in (1+2+4+8+16 = 31) or 2000 ms have passed since the start, and it
// stays true from then on.
bool TNetworkPort::LineAnswer(int32_t& baud, TLineSetting& line) {
  if (Kind != TPortKind::Rfc2217) return false;
  if (Answered != 31 && Steady() - Started < AnswerLimitMs) return false;
  baud = TakenBaud;
  line = TakenLine;
  return true;
}
