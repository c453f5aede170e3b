// Network ports against a real ser2net that each test starts on 127.0.0.1,
// its configuration and files in a folder of the test's own, its backend a
// pseudo-terminal pair of the test (the test plays the board on the master).
#include "link/network_port.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <thread>

#include "app/connect_state.h"
#include "common/clock.h"
#include "common/message_box.h"
#include "input/keyboard.h"
#include "link/arbitrary_rate.h"
#include "link/auto_reconnect.h"
#include "link/hang_up_report.h"
#include "link/link_supervision.h"
#include "link/port_address.h"
#include "link/rx_ring.h"
#include "link/serial_port.h"
#include "link/status_line.h"
#include "support/fixtures.h"
#include "support/pty_pair.h"

namespace {

using namespace std::chrono_literals;

// Polls cond (running the supervision tick between looks, as the window
// does) until it holds or limitMs passes on the steady clock.
bool WaitFor(const std::function<bool()>& cond, int limitMs = 8000) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
  while (!cond()) {
    if (std::chrono::steady_clock::now() > end) return false;
    pollfd p{PortConnectHandle(), POLLIN, 0};
    poll(&p, p.fd >= 0 ? 1 : 0, 10);
    Timer4Timer();
  }
  return true;
}

// A TCP port nobody listens on now (the kernel's choice).
uint16_t FreePort() {
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
  socklen_t len = sizeof a;
  getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
  close(s);
  return ntohs(a.sin_port);
}

// Whether something listens on 127.0.0.1:port, from the kernel's table (a
// probing connect would be a client the server has to see off first).
bool Listening(uint16_t port) {
  char local[32];
  std::snprintf(local, sizeof local, "0100007F:%04X", port);
  std::ifstream table("/proc/net/tcp");
  std::string line;
  while (std::getline(table, line))
    if (line.find(local) != std::string::npos && line.find(" 0A ") != std::string::npos)
      return true;
  return false;
}

// ser2net serving the backend on 127.0.0.1: accepter "telnet(rfc2217),tcp"
// or "tcp". Its lock files are off (they would go to /var/lock), its log
// goes to its standard output (-d), not the system's log.
class Ser2net {
 public:
  Ser2net(const std::string& backend, const std::string& accepter)
      : Backend(backend), Accepter(accepter) {
    char made[] = "/tmp/vantrel-ser2net-XXXXXX";
    Dir = mkdtemp(made);
    Port = FreePort();
    Start();
  }
  ~Ser2net() {
    Stop(SIGTERM);
    std::filesystem::remove_all(Dir);
  }
  void Start() {
    const std::string config = Dir + "/ser2net.yaml";
    std::ofstream(config) << "connection: &board\n"
                          << "  accepter: " << Accepter << ",127.0.0.1," << Port << "\n"
                          << "  connector: serialdev," << Backend << ",9600n81,local\n";
    Pid = fork();
    if (Pid == 0) {
      const int null = open("/dev/null", O_WRONLY);
      dup2(null, 1);
      dup2(null, 2);
      const std::string pidFile = Dir + "/ser2net.pid";
      execlp("ser2net", "ser2net", "-n", "-d", "-u", "-P", pidFile.c_str(), "-c", config.c_str(),
             nullptr);
      _exit(127);
    }
    for (int i = 0; i < 500 && !Listening(Port); ++i) usleep(10000);
  }
  void Stop(int signal) {
    if (Pid <= 0) return;
    kill(Pid, signal);
    waitpid(Pid, nullptr, 0);
    Pid = -1;
  }
  std::string Url(const std::string& scheme) const {
    return scheme + "://127.0.0.1:" + std::to_string(Port);
  }
  std::string Backend, Accepter, Dir;
  uint16_t Port = 0;
  pid_t Pid = -1;
};

bool HaveSer2net() { return std::system("command -v ser2net >/dev/null 2>&1") == 0; }

std::string ReadFromPort(size_t count, int limitMs = 5000) {
  std::string got;
  WaitFor(
      [&] {
        ByteString chunk;
        while (ReadPort(chunk, 250))
          got.append(reinterpret_cast<const char*>(chunk.Data), chunk.Len);
        return got.size() >= count || !PortOnline();
      },
      limitMs);
  return got;
}

// The backend's line as the server set it.
struct TBackendLine {
  int32_t Rate = 0;
  bool TwoStop = false, RtsCts = false;
};
TBackendLine BackendLine(int master) {
  TBackendLine l;
  termios t;
  if (tcgetattr(master, &t) == 0) {
    l.TwoStop = t.c_cflag & CSTOPB;
    l.RtsCts = t.c_cflag & CRTSCTS;
  }
  int32_t in = 0;
  ReadRates(master, in, l.Rate);
  return l;
}

class NetworkPortTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveSer2net()) GTEST_SKIP() << "ser2net is not installed";
    ResetAllState();
  }
  void TearDown() override {
    SetDeviceGoneHandler({});
    ResetAllState();
  }
  MessageCapture Messages;
};

// RFC 2217: every byte value both ways (IAC doubled both ways by libtelnet),
// the rate and line set on the far port and read back from the server's
// answers, arriving at the backend; a second connect with another line.
TEST_F(NetworkPortTest, Rfc2217TextBothWaysAndTheLineArrivesAtTheBackend) {
  PtyPair board;
  Ser2net server(board.SlavePath, "telnet(rfc2217),tcp");
  struct Row {
    int32_t Baud;
    TLineSetting Line;
  } rows[] = {{57600, {8, ParityNone, 2, FlowRtsCts}}, {115200, {8, ParityNone, 1, FlowNone}}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.Baud);
    Messages.Texts.clear();
    OpenPort(server.Url("rfc2217"), r.Baud, r.Line.DataBits, r.Line.Parity, r.Line.StopBits,
             r.Line.Flow);
    EXPECT_FALSE(PortOnline());  // the connect runs on its worker
    ASSERT_TRUE(WaitFor([] { return PortOnline() || !PortConnecting(); }));
    ASSERT_TRUE(PortOnline()) << (Messages.Texts.empty() ? "" : Messages.Texts[0]);
    EXPECT_TRUE(Messages.Texts.empty()) << Messages.Texts[0];
    EXPECT_EQ(Port.PortBaud, r.Baud);
    EXPECT_EQ(Port.PortLine, r.Line);
    const TBackendLine line = BackendLine(board.Master);
    EXPECT_EQ(line.Rate, r.Baud);
    EXPECT_EQ(line.TwoStop, r.Line.StopBits == 2);
    EXPECT_EQ(line.RtsCts, r.Line.Flow == FlowRtsCts);

    std::string all;
    for (int b = 0; b < 256; ++b) all += char(b);
    board.Write(all);
    const std::string got = ReadFromPort(all.size());
    EXPECT_EQ(got.size(), all.size());
    EXPECT_TRUE(got == all);
    for (size_t at = 0; at < all.size(); at += 128)
      ASSERT_TRUE(SendToPort(ByteString(all.substr(at, 128))));
    while (DrainTxQueue()) std::this_thread::sleep_for(1ms);
    const std::string sent = board.Read(all.size(), 3000);
    EXPECT_EQ(sent.size(), all.size());
    EXPECT_TRUE(sent == all);
    ClosePort();
    // ser2net serves one client at a time: the next connect waits until it
    // has let go of the backend (whose master then sees the hang-up).
    EXPECT_TRUE(WaitFor([&] {
      pollfd p{board.Master, POLLIN, 0};
      return poll(&p, 1, 0) > 0 && (p.revents & POLLHUP);
    }));
  }
}

// What the far port does not take is shown as refused, as for a local port.
// ser2net answers every setting as asked, so a stand-in server of the test
// answers 9600 8N1 without flow control whatever it is asked.
TEST_F(NetworkPortTest, Rfc2217RefusalsAreShownAsForALocalPort) {
  const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(listen(listener, 1), 0);
  socklen_t len = sizeof a;
  getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len);
  std::mutex heardLock;
  std::string heard;            // what the client sent
  std::atomic<int> client{-1};  // the server's side, for the test to speak on too
  std::thread server([listener, &heard, &heardLock, &client] {
    const int c = accept(listener, nullptr, nullptr);
    client = c;
    const unsigned char answers[] = {
        255, 253, 44,                                        // DO COM-PORT-OPTION
        255, 250, 44, 101, 0,    0,   0x25, 0x80, 255, 240,  // rate 9600
        255, 250, 44, 102, 8,    255, 240,                   // 8 data bits
        255, 250, 44, 103, 1,    255, 240,                   // no parity
        255, 250, 44, 104, 1,    255, 240,                   // one stop bit
        255, 250, 44, 105, 1,    255, 240,                   // no flow control
        255, 250, 44, 107, 0x30, 255, 240,                   // modem state: CTS and DSR
    };
    (void)!write(c, answers, sizeof answers);
    char sink[4096];
    for (ssize_t n; (n = read(c, sink, sizeof sink)) > 0;) {
      std::lock_guard<std::mutex> hold(heardLock);
      heard.append(sink, size_t(n));
    }
    close(c);
  });
  const std::string url = "rfc2217://127.0.0.1:" + std::to_string(ntohs(a.sin_port));
  OpenPort(url, 57600, 7, ParityEven, 2, FlowRtsCts);
  ASSERT_TRUE(WaitFor([] { return PortOnline() || !PortConnecting(); }));
  ASSERT_TRUE(PortOnline());
  EXPECT_EQ(Port.PortBaud, 9600);
  EXPECT_EQ(Port.PortLine, (TLineSetting{8, ParityNone, 1, FlowNone}));
  EXPECT_EQ(Port.LastBaud, 57600);  // a reconnect asks again
  ASSERT_EQ(Messages.Texts.size(), 1u);
  EXPECT_EQ(
      Messages.Texts[0],
      FramedMessage({"Line settings refused by " + url, "- rate 57600 refused, the port runs 9600",
                     "- data bits 7 refused, the port runs 8",
                     "- parity even refused, the port runs none",
                     "- stop bits 2 refused, the port runs 1",
                     "- flow control rtscts refused, the port runs none"}));
  // The modem state it notified drives the status line's modem field.
  ASSERT_TRUE(WaitFor([] {
    ByteString chunk;
    ReadPort(chunk, 250);
    StatusLabel8Step();
    return StatusLine.Field[8].Text == "DTR RTS CTS DSR";
  })) << StatusLine.Field[8].Text;
  // The DTR, RTS and break keys go to the far port as SET-CONTROL commands:
  // DTR off, RTS off, DTR on, RTS on, break on and, after its length, off.
  for (const int key : {'2', '4', '1', '3', 'B'}) {
    int k = key;
    FormKeyDown(k, ssAlt);
    FormKeyUp(key, ssAlt);
    if (key == '4') {
      StatusLabel8Step();
      EXPECT_EQ(StatusLine.Field[8].Text, "dtr rts CTS DSR");
    }
  }
  std::string controls;
  for (const int v : {9, 12, 8, 11, 5, 6})
    controls += std::string("\xff\xfa\x2c\x05") + char(v) + "\xff\xf0";
  EXPECT_TRUE(WaitFor([&] {
    DrainTxQueue();
    std::lock_guard<std::mutex> hold(heardLock);
    return heard.find(controls) != std::string::npos;
  }));

  // Flow-control suspend: what is sent waits, in order, until the resume.
  const auto serverSays = [&](std::initializer_list<unsigned char> bytes) {
    const std::vector<unsigned char> b(bytes);
    ASSERT_EQ(write(client, b.data(), b.size()), ssize_t(b.size()));
  };
  serverSays({255, 250, 44, 108, 255, 240, '!'});  // suspend, then a byte after it
  EXPECT_EQ(ReadFromPort(1), "!");
  ASSERT_TRUE(SendToPort(ByteString("held")));
  EXPECT_EQ(TxQueue.Count, 4);
  DrainTxQueue();
  EXPECT_EQ(TxQueue.Count, 4);
  serverSays({255, 250, 44, 109, 255, 240, '?'});  // resume
  EXPECT_EQ(ReadFromPort(1), "?");
  EXPECT_TRUE(WaitFor([&] {
    DrainTxQueue();
    std::lock_guard<std::mutex> hold(heardLock);
    return heard.size() >= 4 && heard.substr(heard.size() - 4) == "held";
  }));
  ClosePort();
  server.join();
  close(listener);
}

// The design's DTR, RTS and break keys act on the far port: the server
// confirms each (SET-CONTROL answers), the break ending by itself.
TEST_F(NetworkPortTest, Rfc2217ModemKeysAndBreakActRemotely) {
  PtyPair board;
  Ser2net server(board.SlavePath, "telnet(rfc2217),tcp");
  OpenPort(server.Url("rfc2217"), 9600, 8, ParityNone, 1, FlowNone);
  ASSERT_TRUE(WaitFor([] { return PortOnline() || !PortConnecting(); }));
  ASSERT_TRUE(PortOnline());
  auto* far = dynamic_cast<TNetworkPort*>(Port.Device.get());
  ASSERT_NE(far, nullptr);
  const size_t before = far->ControlAnswers().size();
  for (const int key : {'2', '4', '1', '3', 'B'}) {
    int k = key;
    FormKeyDown(k, ssAlt);
    FormKeyUp(key, ssAlt);
  }
  // The break reached the server, which confirms it (a pseudo-terminal has
  // no modem lines to set, so ser2net answers only the break).
  ASSERT_TRUE(WaitFor([&] {
    ByteString chunk;
    ReadPort(chunk, 250);
    DrainTxQueue();
    return far->ControlAnswers().size() > before && far->ControlAnswers().back() == 5;
  }));
  StatusLabel8Step();
  EXPECT_EQ(StatusLine.Field[8].Text.substr(0, 8), "DTR RTS ");
}

// Raw TCP and plain Telnet: bytes both ways, no line to set, no modem lines.
TEST_F(NetworkPortTest, RawTcpAndPlainTelnetCarryEveryByte) {
  for (const auto& [scheme, accepter] :
       {std::pair{"tcp", "tcp"}, std::pair{"telnet", "telnet,tcp"}}) {
    SCOPED_TRACE(scheme);
    ResetAllState();
    PtyPair board;
    Ser2net server(board.SlavePath, accepter);
    OpenPort(server.Url(scheme), 115200, 8, ParityNone, 1, FlowNone);
    ASSERT_TRUE(WaitFor([] { return PortOnline() || !PortConnecting(); }));
    ASSERT_TRUE(PortOnline()) << (Messages.Texts.empty() ? "" : Messages.Texts[0]);
    std::string all;
    for (int round = 0; round < 4; ++round)
      for (int b = 0; b < 256; ++b) all += char(b);
    // ser2net opens the backend when the client comes, and what arrives
    // before that is lost: the board speaks once a byte from the terminal
    // has reached it.
    ASSERT_TRUE(WaitFor([&] {
      SendToPort(ByteString("?"));
      return board.Read(1, 50) == "?";
    }));
    board.Drain(100);
    board.Write(all);
    const std::string got = ReadFromPort(all.size());
    EXPECT_EQ(got.size(), all.size());
    EXPECT_TRUE(got == all);
    for (size_t at = 0; at < all.size(); at += 200)
      ASSERT_TRUE(SendToPort(ByteString(all.substr(at, 200))));
    while (DrainTxQueue()) std::this_thread::sleep_for(1ms);
    const std::string sent = board.Read(all.size(), 3000);
    EXPECT_EQ(sent.size(), all.size());
    EXPECT_TRUE(sent == all);
    StatusLabel8Step();
    EXPECT_EQ(StatusLine.Field[8].Text, "??? ??? ??? ???");
    EXPECT_TRUE(Messages.Texts.empty());
  }
}

// A server that goes away is an unplugged board: the box, or with
// auto-reconnect the waiting, and the link back when the server returns.
TEST_F(NetworkPortTest, ServerKilledIsReportedAndReconnectBringsItBack) {
  PtyPair board;
  Ser2net server(board.SlavePath, "telnet(rfc2217),tcp");
  const std::string url = server.Url("rfc2217");
  auto connect = [&] {
    OpenPort(url, 57600, 8, ParityNone, 1, FlowNone);
    return WaitFor([] { return PortOnline() || !PortConnecting(); }) && PortOnline();
  };
  auto readUntilOffline = [] {
    return WaitFor([] {
      ByteString chunk;
      ReadPort(chunk, 250);
      Timer4Timer();
      return !PortOnline();
    });
  };
  // Without auto-reconnect: the unplugged board's box, naming the port.
  ASSERT_TRUE(connect());
  server.Stop(SIGKILL);
  ASSERT_TRUE(readUntilOffline());
  EXPECT_EQ(Messages.Texts, std::vector<std::string>{DeviceMissingMessage(url)});

  // With it: no box, the connect tried again until the server is back.
  Messages.Texts.clear();
  server.Start();
  TAutoReconnect reconnect;
  reconnect.SetEnabled(true);
  SetDeviceGoneHandler([&](const std::string& path) { return reconnect.DeviceGone(path); });
  ASSERT_TRUE(connect());
  for (int cycle = 0; cycle < 2; ++cycle) {
    SCOPED_TRACE(cycle);
    server.Stop(cycle == 0 ? SIGKILL : SIGTERM);
    ASSERT_TRUE(readUntilOffline());
    EXPECT_TRUE(reconnect.Waiting());
    // Server still down: the tries fail quietly.
    for (int i = 0; i < 3; ++i) {
      AdvanceClock(TAutoReconnect::RetryMs);
      reconnect.Poll();
      ASSERT_TRUE(WaitFor([] { return !PortConnecting(); }));
    }
    EXPECT_FALSE(PortOnline());
    EXPECT_NE(reconnect.LastFailure().find("connection refused"), std::string::npos)
        << reconnect.LastFailure();
    server.Start();
    ASSERT_TRUE(WaitFor([&] {
      AdvanceClock(100);
      reconnect.Poll();
      return PortOnline();
    }));
    reconnect.Poll();
    EXPECT_FALSE(reconnect.Waiting());
    EXPECT_EQ(Port.PortBaud, 57600);
    ASSERT_TRUE(WaitFor([&] { return BackendLine(board.Master).Rate == 57600; }));
    board.Write("back\r\n");
    EXPECT_EQ(ReadFromPort(6), "back\r\n");
  }
  EXPECT_TRUE(Messages.Texts.empty()) << Messages.Texts[0];
}

// Connects that fail name their reason in the design's box, after the
// connect returned at once: refused, a name that is not found, a malformed
// address, and a server that never accepts, which ends at the connect limit.
TEST_F(NetworkPortTest, FailedConnectsNameTheirReason) {
  // A listener that never accepts, its backlog filled: the next connect hangs.
  const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(listen(listener, 0), 0);
  socklen_t len = sizeof a;
  getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len);
  const uint16_t stuck = ntohs(a.sin_port);
  std::vector<int> fillers;
  for (int i = 0; i < 4; ++i) {
    const int f = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    connect(f, reinterpret_cast<sockaddr*>(&a), sizeof a);
    fillers.push_back(f);
  }
  const struct {
    std::string Name, Reason;
  } cases[] = {
      {"tcp://127.0.0.1:" + std::to_string(FreePort()), "- connection refused"},
      {"rfc2217://[::1]:" + std::to_string(FreePort()), "- connection refused"},
      {"telnet://no-such-host.invalid:23", "- name not found"},
      {"tcp://127.0.0.1", "- the address is HOST:PORT (an IPv6 address in brackets)"},
      {"tcp://127.0.0.1:70000", "- the address is HOST:PORT, PORT from 1 to 65535"},
      {"tcp://[::1:23", "- an IPv6 address goes in brackets, followed by :PORT"},
      {"rfc2217://127.0.0.1:" + std::to_string(stuck), "- timed out"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Messages.Texts.clear();
    const auto start = std::chrono::steady_clock::now();
    OpenPort(c.Name, 9600, 8, ParityNone, 1, FlowNone);
    // OpenPort never waits for the network (a connect it started is still going).
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1000ms);
    ASSERT_TRUE(WaitFor([] { return !PortConnecting(); }, int(ConnectLimitMs) + 3000));
    EXPECT_FALSE(PortOnline());
    EXPECT_EQ(Messages.Texts,
              std::vector<std::string>{FramedMessage({"Failed to open " + c.Name, c.Reason})});
  }
  for (const int f : fillers) close(f);
  close(listener);
}

// A connect still waiting for its server is given up by DISCONNECT (or the
// connect hotkey, which then disconnects): nothing of it comes later.
TEST_F(NetworkPortTest, AConnectInProgressIsGivenUpByDisconnect) {
  const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(listen(listener, 0), 0);
  socklen_t len = sizeof a;
  getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len);
  std::vector<int> fillers;
  for (int i = 0; i < 4; ++i) {
    const int f = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    connect(f, reinterpret_cast<sockaddr*>(&a), sizeof a);
    fillers.push_back(f);
  }
  OpenPort("tcp://127.0.0.1:" + std::to_string(ntohs(a.sin_port)), 9600, 8, ParityNone, 1,
           FlowNone);
  ASSERT_TRUE(PortConnecting());
  Disconnect();
  EXPECT_FALSE(PortConnecting());
  EXPECT_EQ(PortConnectHandle(), -1);
  for (int i = 0; i < 3; ++i) Timer4Timer();
  EXPECT_FALSE(PortOnline());
  EXPECT_TRUE(Messages.Texts.empty());
  for (const int f : fillers) close(f);
  close(listener);
}

}  // namespace
