// The serial port against pseudo-terminals and socat pairs: the test plays
// the device on the other side.
#include <fcntl.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <signal.h>
#include <stddef.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>

#include "app/paste_engine.h"
#include "common/clock.h"
#include "common/message_box.h"
#include "decoders/diagnostics.h"
#include "decoders/vt_decoder.h"
#include "link/rx_ring.h"
#include "link/serial_port.h"
#include "support/fixtures.h"
#include "support/pty_pair.h"
#include "terminal/screen.h"

namespace {

// Two pseudo-terminals joined by socat, behind symbolic links.
class SocatPair {
 public:
  SocatPair() {
    char dir[] = "/tmp/vantrel-socat-XXXXXX";
    Dir = mkdtemp(dir);
    Link0 = Dir + "/ttyV0";
    Link1 = Dir + "/ttyV1";
    Pid = fork();
    if (Pid == 0) {
      const int null = open("/dev/null", O_WRONLY);
      dup2(null, 2);
      const std::string a = "pty,raw,echo=0,link=" + Link0, b = "pty,raw,echo=0,link=" + Link1;
      execlp("socat", "socat", "-d", "-d", a.c_str(), b.c_str(), nullptr);
      _exit(127);
    }
    // The links appear about 100 ms after start.
    for (int i = 0; i < 500 && !Ready(); ++i) usleep(10000);
  }
  ~SocatPair() {
    Stop();
    std::filesystem::remove_all(Dir);
  }
  bool Ready() const { return access(Link0.c_str(), F_OK) == 0 && access(Link1.c_str(), F_OK) == 0; }
  void Stop() {
    if (Pid <= 0) return;
    kill(Pid, SIGTERM);
    waitpid(Pid, nullptr, 0);
    Pid = -1;
  }
  std::string Dir, Link0, Link1;
  pid_t Pid = -1;
};

bool HaveSocat() { return std::system("command -v socat >/dev/null 2>&1") == 0; }

// The device's side of a socat pair, opened raw.
int OpenDeviceSide(const std::string& path) {
  const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return fd;
  termios t;
  tcgetattr(fd, &t);
  cfmakeraw(&t);
  tcsetattr(fd, TCSANOW, &t);
  return fd;
}

std::string ReadFd(int fd, size_t count, int timeoutMs = 500) {
  std::string got;
  while (got.size() < count) {
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, timeoutMs) <= 0 || !(p.revents & POLLIN)) break;
    char buf[4096];
    const ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) break;
    got.append(buf, size_t(n));
  }
  return got;
}

// Everything the device has sent, through ReadPort, until `count` bytes came.
std::string ReadAllFromPort(size_t count) {
  std::string got;
  ByteString chunk;
  for (int i = 0; i < 200 && got.size() < count && PortOnline(); ++i) {
    if (ReadPort(chunk))
      got += chunk.View();
    else
      usleep(5000);
  }
  return got;
}

std::string AllByteValues() {
  std::string s;
  for (int b = 0; b < 256; ++b) s += char(b);
  return s;
}

// Sends a long string through SendToPort in counted pieces.
void SendAll(std::string_view s) {
  for (size_t pos = 0; pos < s.size(); pos += 200)
    ASSERT_TRUE(SendToPort(ByteString(s.substr(pos, 200))));
}

class SerialPortTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetAllState(); }
  void TearDown() override { ResetAllState(); }
  MessageCapture Messages;
};

TEST_F(SerialPortTest, AllByteValuesBothWaysOverPty) {
  PtyPair device;
  DriveClock(4242);
  OpenPort(device.SlavePath, 115200, 8, 0, 1);
  ASSERT_TRUE(PortOnline()) << (Messages.Texts.empty() ? "" : Messages.Texts[0]);
  EXPECT_TRUE(Messages.Texts.empty());
  EXPECT_EQ(Port.PortName, device.SlavePath);
  EXPECT_EQ(Port.LastPortName, device.SlavePath);
  EXPECT_EQ(Port.PortBaud, 115200);
  EXPECT_EQ(Port.ConnectTime, 4242);
  EXPECT_EQ(Port.LastRxTime, 4242);
  EXPECT_EQ(Port.LastTxTime, 4242);
  EXPECT_EQ(VtDecoder.LastSequenceTime, 4242);

  const std::string all = AllByteValues();
  device.Write(all);
  AdvanceClock(5);
  EXPECT_EQ(ReadAllFromPort(256), all);
  EXPECT_EQ(Port.LastRxTime, 4247);

  AdvanceClock(5);
  SendAll(all);
  EXPECT_EQ(device.Read(256), all);
  EXPECT_EQ(Port.LastTxTime, 4252);
  EXPECT_TRUE(Messages.Texts.empty());
}

TEST_F(SerialPortTest, AllByteValuesBothWaysOverSocatLinks) {
  if (!HaveSocat()) GTEST_SKIP() << "socat is not installed";
  SocatPair pair;
  ASSERT_TRUE(pair.Ready());
  const int device = OpenDeviceSide(pair.Link1);
  ASSERT_GE(device, 0);
  OpenPort(pair.Link0, 9600, 8, 0, 1);
  ASSERT_TRUE(PortOnline());

  const std::string all = AllByteValues();
  ASSERT_EQ(write(device, all.data(), all.size()), 256);
  EXPECT_EQ(ReadAllFromPort(256), all);
  SendAll(all);
  EXPECT_EQ(ReadFd(device, 256), all);

  // socat going away hangs the line up: the next reads notice.
  close(device);
  pair.Stop();
  ReadAllFromPort(1);
  EXPECT_FALSE(PortOnline());
  ASSERT_EQ(Messages.Texts.size(), 1u);
  EXPECT_EQ(Messages.Texts[0].rfind(FramedMessage({"Error reading data from comm port"}), 0), 0u);
}

TEST_F(SerialPortTest, LineSettingsRecord) {
  struct Row {
    int32_t Bits, Parity, Stop;
    tcflag_t Flags;
  };
  for (const Row& r : std::initializer_list<Row>{
           {5, 0, 1, CS5},
           {6, 1, 1, CS6 | PARENB | PARODD},
           {7, 2, 2, CS7 | PARENB | CSTOPB},
           {8, 0, 1, CS8},
           {9, 3, 0, CS8},
           {0, -1, 3, CS8},
       }) {
    const termios t = LineSettings(9600, r.Bits, r.Parity, r.Stop);
    EXPECT_EQ(t.c_cflag, B9600 | CREAD | CLOCAL | r.Flags) << r.Bits << r.Parity << r.Stop;
    EXPECT_EQ(t.c_iflag | t.c_oflag | t.c_lflag, 0u);
    for (cc_t c : t.c_cc) EXPECT_EQ(c, 0);
    EXPECT_EQ(cfgetispeed(&t), B9600);
    EXPECT_EQ(cfgetospeed(&t), B9600);
  }
}

TEST_F(SerialPortTest, LineSettingsAppliedToTheDevice) {
  struct Row {
    int32_t Baud;
    speed_t Code;
  };
  PtyPair device;
  for (const Row& r : std::initializer_list<Row>{
           {50, B50},       {75, B75},         {110, B110},       {134, B134},
           {150, B150},     {200, B200},       {300, B300},       {600, B600},
           {1200, B1200},   {1800, B1800},     {2400, B2400},     {4800, B4800},
           {9600, B9600},   {19200, B19200},   {38400, B38400},   {57600, B57600},
           {115200, B115200}, {230400, B230400}, {460800, B460800}, {14400, B38400},
           {0, B38400},     {921600, B38400},
       }) {
    SCOPED_TRACE(r.Baud);
    OpenPort(device.SlavePath, r.Baud, 8, 0, 1);
    ASSERT_TRUE(PortOnline());
    termios t;
    ASSERT_EQ(tcgetattr(Port.PortHandle, &t), 0);
    EXPECT_EQ(cfgetospeed(&t), r.Code);
    EXPECT_EQ(cfgetispeed(&t), r.Code);
    EXPECT_EQ(Port.PortBaud, r.Baud);
    EXPECT_EQ(Port.LastBaud, r.Baud);
    EXPECT_EQ(t.c_iflag, 0u);
    EXPECT_EQ(t.c_oflag, 0u);
    EXPECT_EQ(t.c_lflag, 0u);
    EXPECT_EQ(t.c_cc[VMIN], 0);
    EXPECT_EQ(t.c_cc[VTIME], 0);
    EXPECT_EQ(t.c_cflag & (CREAD | CLOCAL | CRTSCTS), tcflag_t(CREAD | CLOCAL));
  }
  // Stop bits and the odd flag reach a pseudo-terminal as they are; its
  // driver always keeps CS8 and no parity enable, whatever is asked.
  OpenPort(device.SlavePath, 9600, 5, 1, 2);
  termios t;
  ASSERT_EQ(tcgetattr(Port.PortHandle, &t), 0);
  EXPECT_TRUE(t.c_cflag & CSTOPB);
  EXPECT_TRUE(t.c_cflag & PARODD);
  OpenPort(device.SlavePath, 9600, 8, 0, 1);
  ASSERT_EQ(tcgetattr(Port.PortHandle, &t), 0);
  EXPECT_FALSE(t.c_cflag & (CSTOPB | PARODD));
  EXPECT_TRUE(Messages.Texts.empty());
}

TEST_F(SerialPortTest, OpenFailures) {
  const std::string missing = "/tmp/vantrel-no-such-device";
  OpenPort(missing, 9600, 8, 0, 1);
  EXPECT_FALSE(PortOnline());
  EXPECT_EQ(Port.PortHandle, -1);

  // Not terminals: the exclusive-use request is ignored and the flush is the
  // first step that fails.
  const std::string file = testing::TempDir() + "vantrel-plain-file";
  std::ofstream(file) << "x";
  OpenPort("/dev/null", 9600, 8, 0, 1);
  EXPECT_FALSE(PortOnline());
  OpenPort(file, 9600, 8, 0, 1);
  EXPECT_FALSE(PortOnline());
  EXPECT_EQ(Port.PortHandle, -1);
  EXPECT_EQ(Port.LastPortName, "");
  EXPECT_EQ(Port.PortBaud, 0);
  EXPECT_EQ(Messages.Texts, (std::vector<std::string>{
                                "\r      Failed to open /tmp/vantrel-no-such-device      \r",
                                "\r      Failed to flush /dev/null      \r",
                                "\r      Failed to flush " + file + "      \r"}));
  std::remove(file.c_str());
}

// tcsetattr cannot be made to fail on a terminal that took the flush, so a
// child process refuses TCSETS through a seccomp filter and reports back.
TEST_F(SerialPortTest, ConfigureFailureOnARealTerminal) {
  PtyPair device;
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_ioctl, 0, 3),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[1])),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, TCSETS, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EPERM),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog prog{sizeof filter / sizeof filter[0], filter};
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
        prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &prog) != 0)
      _exit(2);
    std::string seen;
    SetMessageHandler([&](const std::string& t) { seen += t; });
    OpenPort(device.SlavePath, 9600, 8, 0, 1);
    seen += PortOnline() ? "|online" : "|offline";
    seen += Port.PortHandle == -1 ? "|closed" : "|open";
    (void)!write(fds[1], seen.data(), seen.size());
    _exit(0);
  }
  close(fds[1]);
  const std::string report = ReadFd(fds[0], 1000, 5000);
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (WIFEXITED(status) && WEXITSTATUS(status) == 2) GTEST_SKIP() << "seccomp not available";
  EXPECT_EQ(report, "\r      Failed to configure " + device.SlavePath + "      \r|offline|closed");
}

TEST_F(SerialPortTest, DeviceHangsUpWhileReading) {
  PtyPair device;
  OpenPort(device.SlavePath, 115200, 8, 0, 1);
  ASSERT_TRUE(PortOnline());
  device.Write("hi");
  EXPECT_EQ(ReadAllFromPort(2), "hi");

  // The box opens with the link already offline and ReadPort still marked busy,
  // so the timers that run under it neither read again nor open a second box.
  std::vector<std::string> underBox;
  SetMessageHandler([&](const std::string& t) {
    underBox.push_back(t);
    ByteString nested;
    EXPECT_FALSE(PortOnline());
    EXPECT_TRUE(Port.ReadBusy);
    EXPECT_FALSE(ReadPort(nested));
  });
  device.HangUp();
  ByteString chunk;
  EXPECT_FALSE(ReadPort(chunk));
  EXPECT_FALSE(PortOnline());
  EXPECT_FALSE(Port.ReadBusy);
  EXPECT_EQ(Port.PortHandle, -1);
  EXPECT_EQ(underBox, (std::vector<std::string>{FramedMessage(
                          {"Error reading data from comm port", "- Input/output error"})}));
  EXPECT_FALSE(ReadPort(chunk));
  EXPECT_EQ(underBox.size(), 1u);
}

TEST_F(SerialPortTest, DeviceHangsUpWhileWriting) {
  PtyPair device;
  OpenPort(device.SlavePath, 115200, 8, 0, 1);
  ASSERT_TRUE(PortOnline());
  device.HangUp();
  EXPECT_FALSE(SendToPort(ByteString("x")));
  EXPECT_FALSE(PortOnline());
  EXPECT_FALSE(Port.WriteBusy);
  EXPECT_EQ(Messages.Texts, (std::vector<std::string>{FramedMessage(
                                {"Error writing data to comm port", "- Input/output error"})}));
  EXPECT_FALSE(SendToPort(ByteString("x")));
  EXPECT_EQ(Messages.Texts.size(), 1u);
}

TEST_F(SerialPortTest, SendWhileOfflineOrEmpty) {
  testing::internal::CaptureStdout();
  EXPECT_FALSE(SendToPort(ByteString("abc")));
  EXPECT_FALSE(SendToPort(ByteString("")));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_TRUE(Messages.Texts.empty());

  PtyPair device;
  OpenPort(device.SlavePath, 115200, 8, 0, 1);
  ASSERT_TRUE(PortOnline());
  DriveClock(777);
  testing::internal::CaptureStdout();
  EXPECT_FALSE(SendToPort(ByteString("")));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "ERR: 0 length write\n");
  EXPECT_TRUE(PortOnline());
  EXPECT_NE(Port.LastTxTime, 777);
  EXPECT_TRUE(Messages.Texts.empty());
  EXPECT_EQ(device.Drain(30), "");
}

TEST_F(SerialPortTest, ReadWithNothingReceived) {
  PtyPair device;
  OpenPort(device.SlavePath, 115200, 8, 0, 1);
  AdvanceClock(100);
  ByteString chunk;
  chunk.Assign("keep");
  EXPECT_FALSE(ReadPort(chunk));
  EXPECT_EQ(Port.LastRxTime, NowMs() - 100);
  EXPECT_TRUE(PortOnline());
  EXPECT_TRUE(Messages.Texts.empty());
}

TEST_F(SerialPortTest, OpenWhileOnlineClosesTheOldDeviceFirst) {
  PtyPair first, second;
  OpenPort(first.SlavePath, 115200, 8, 0, 1);
  ASSERT_TRUE(PortOnline());
  OpenPort(second.SlavePath, 9600, 8, 0, 1);
  ASSERT_TRUE(PortOnline());
  EXPECT_EQ(Port.PortName, second.SlavePath);
  // Nobody holds the first device's terminal side any more.
  pollfd p{first.Master, POLLIN, 0};
  ASSERT_EQ(poll(&p, 1, 200), 1);
  EXPECT_TRUE(p.revents & POLLHUP);
  second.Write("2");
  EXPECT_EQ(ReadAllFromPort(1), "2");

  // A failing open while online leaves the link offline; nothing is reopened.
  OpenPort("/tmp/vantrel-no-such-device", 9600, 8, 0, 1);
  EXPECT_FALSE(PortOnline());
  p = {second.Master, POLLIN, 0};
  ASSERT_EQ(poll(&p, 1, 200), 1);
  EXPECT_TRUE(p.revents & POLLHUP);
  EXPECT_EQ(Port.LastPortName, second.SlavePath);
  EXPECT_EQ(Port.LastBaud, 9600);
  EXPECT_EQ(Messages.Texts.size(), 1u);
}

TEST_F(SerialPortTest, ClosePortTwiceClosesNothingElse) {
  PtyPair device;
  OpenPort(device.SlavePath, 115200, 8, 0, 1);
  ClosePort();
  // The number is free again and goes to the next file opened.
  const int other = open("/dev/null", O_RDONLY);
  ClosePort();
  EXPECT_EQ(fcntl(other, F_GETFD), 0) << "ClosePort while offline closed a foreign descriptor";
  close(other);
}

// Exclusive use is not enforced against root, so an unprivileged child tries.
TEST_F(SerialPortTest, SecondOpenIsRefused) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to switch to an unprivileged user";
  PtyPair device;
  ASSERT_EQ(chmod(device.SlavePath.c_str(), 0666), 0);
  auto openAsNobody = [&]() -> int {  // errno of the child's open, 0 when it succeeded
    const pid_t child = fork();
    if (child == 0) {
      if (setgid(65534) != 0 || setuid(65534) != 0) _exit(200);
      const int fd = open(device.SlavePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
      _exit(fd >= 0 ? 0 : errno);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  ASSERT_EQ(openAsNobody(), 0) << "the unprivileged user cannot open the device at all";
  OpenPort(device.SlavePath, 115200, 8, 0, 1);
  ASSERT_TRUE(PortOnline());
  EXPECT_EQ(openAsNobody(), EBUSY);
}

TEST_F(SerialPortTest, FullRingLeavesBytesInTheKernel) {
  PtyPair device;
  OpenPort(device.SlavePath, 115200, 8, 0, 1);
  // Leave room for 10 bytes only.
  std::string filler(size_t(RingRoom() - 10), 'f');
  ASSERT_EQ(RingStore(reinterpret_cast<const uint8_t*>(filler.data()), int32_t(filler.size())),
            int32_t(filler.size()));
  std::string sent;
  for (int i = 0; i < 600; ++i) sent += char('A' + i % 26);
  device.Write(sent);
  usleep(50000);
  PortReadStep();
  EXPECT_EQ(RingRoom(), 0);
  PortReadStep();  // a full ring reads nothing
  EXPECT_EQ(RingRoom(), 0);
  // Drain the ring and fetch the rest: every byte is there, in order.
  std::string got;
  for (int round = 0; round < 20 && got.size() < sent.size(); ++round) {
    while (RingFill() > 0) {
      const uint8_t b = RxRing.Data[RxRing.ReadIndex];
      RxRing.ReadIndex = (RxRing.ReadIndex + 1) % RxRingSize;
      got += char(b);
    }
    PortReadStep();
    if (RingFill() == 0) usleep(10000);
  }
  while (RingFill() > 0) {
    got += char(RxRing.Data[RxRing.ReadIndex]);
    RxRing.ReadIndex = (RxRing.ReadIndex + 1) % RxRingSize;
  }
  EXPECT_EQ(got, filler + sent);
}

// A device that stops reading fills the output buffer: the link stays up,
// and no byte the program was told it wrote is lost.
TEST_F(SerialPortTest, FullOutputBufferLosesNothing) {
  PtyPair device;
  OpenPort(device.SlavePath, 115200, 8, 0, 1);
  ASSERT_TRUE(PortOnline());
  std::string piece;
  for (int i = 0; i < 255; ++i) piece += char('a' + i % 26);
  std::string accepted;
  int32_t n = 255;
  for (int i = 0; i < 1000 && n == 255; ++i) {
    n = SendToPortCount(ByteString(piece));
    accepted += piece.substr(0, size_t(n));
  }
  ASSERT_LT(n, 255) << "the output buffer never filled";
  EXPECT_TRUE(PortOnline());
  EXPECT_TRUE(Messages.Texts.empty());
  // Resume from the first unsent byte while the device drains slowly.
  std::string received;
  std::thread reader([&] {
    usleep(50000);
    received = device.Read(accepted.size() + 2 * 255, 300);
  });
  const std::string rest = piece.substr(size_t(n));
  const int32_t m = SendToPortCount(ByteString(rest));
  EXPECT_EQ(m, int32_t(rest.size()));
  accepted += rest;
  EXPECT_EQ(SendToPortCount(ByteString(piece)), 255);
  accepted += piece;
  reader.join();
  EXPECT_EQ(received, accepted);
  EXPECT_TRUE(PortOnline());
}

TEST_F(SerialPortTest, EnqIsAnsweredWithAck) {
  PtyPair device;
  OpenPort(device.SlavePath, 115200, 8, 0, 1);
  ASSERT_TRUE(PortOnline());
  Feed("a\x05");
  EXPECT_EQ(device.Read(1), "\x06");
  EXPECT_EQ(ScreenLine(1), "a");
  EXPECT_EQ(ScreenState.CursorCol, 2);
  EXPECT_EQ(ScreenState.LastByte, 'a');

  // Through the ring as the device sends it.
  device.Write("b\x05" "c");
  usleep(20000);
  PortReadStep();
  Timer2Timer();
  EXPECT_EQ(device.Read(1), "\x06");
  EXPECT_EQ(ScreenLine(1), "abc");

  Paste.PastePos = 3;
  Feed("\x05");
  EXPECT_EQ(device.Drain(50), "");
  Paste.PastePos = 0;
  ClosePort();
  Feed("\x05");
  EXPECT_EQ(ScreenLine(1), "abc");
  EXPECT_EQ(ScreenState.CursorCol, 4);
}

TEST_F(SerialPortTest, RxDumpOfEachRead) {
  PtyPair device;
  OpenPort(device.SlavePath, 115200, 8, 0, 1);
  DiagMode = 1;
  device.Write(std::string("\x00", 1));
  usleep(20000);
  testing::internal::CaptureStdout();
  ByteString chunk;
  ASSERT_TRUE(ReadPort(chunk));
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_TRUE(std::regex_match(out, std::regex("\\d\\dh \\d\\dm \\d\\ds \\d{4}ms   1 bytes\n<00>\n\n")))
      << out;

  testing::internal::CaptureStdout();
  chunk.Assign(std::string("OK\r\n\x1b[2J\x07\x08\t\x7f\x0c\xc3 ~\x1f", 17));
  RxDump(chunk);
  out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out.substr(out.find('\n') + 1), "OK<CR><LF><ESC>[2J<BEL><BS><TAB><DEL><0C><C3> ~<1F>\n\n");
  EXPECT_TRUE(std::regex_match(out.substr(0, out.find('\n')),
                               std::regex("\\d\\dh \\d\\dm \\d\\ds \\d{4}ms   17 bytes")));

  DiagMode = 0;
  device.Write("x");
  usleep(20000);
  testing::internal::CaptureStdout();
  ASSERT_TRUE(ReadPort(chunk));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

}  // namespace
