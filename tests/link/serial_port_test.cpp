// The serial port against pseudo-terminals and socat pairs: the test plays
// the device on the other side.
#include "link/serial_port.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <poll.h>
#include <signal.h>
#include <stddef.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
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
#include "link/arbitrary_rate.h"
#include "link/link_supervision.h"
#include "link/rx_ring.h"
#include "link/status_line.h"
#include "link/traffic_monitor.h"
#include "link/uucp_lock.h"
#include "support/fixtures.h"
#include "support/pty_pair.h"
#include "terminal/screen.h"

namespace {

// Two pseudo-terminals joined by socat, behind symbolic links.
class SocatPair {
 public:
  // In a new temporary folder, or in `dir` (kept) for a device that comes
  // back at the same path.
  explicit SocatPair(std::string dir = "") : OwnDir(dir.empty()) {
    char made[] = "/tmp/vantrel-socat-XXXXXX";
    Dir = OwnDir ? std::string(mkdtemp(made)) : dir;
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
    if (OwnDir) std::filesystem::remove_all(Dir);
  }
  bool Ready() const {
    return access(Link0.c_str(), F_OK) == 0 && access(Link1.c_str(), F_OK) == 0;
  }
  void Stop() {
    if (Pid <= 0) return;
    kill(Pid, SIGTERM);
    waitpid(Pid, nullptr, 0);
    Pid = -1;
  }
  bool OwnDir;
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
    if (ReadPort(chunk, RingRoom()))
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

// More than a chunk waiting: each read hands out at most 250 bytes and never
// more than the caller has room for, all of them in order, and the rest of a
// burst stays with the port, not lost.
TEST_F(SerialPortTest, ABurstComesOutInChunksOfAtMost250) {
  PtyPair device;
  OpenPort(device.SlavePath, 115200, 8, 0, 1);
  std::string burst;
  for (int i = 0; i < 12; ++i) burst += AllByteValues();
  device.Write(burst);
  usleep(50000);
  std::string got;
  ByteString chunk;
  const int32_t rooms[] = {1000, 250, 100, 7, 0};
  for (int i = 0; i < 2000 && got.size() < burst.size(); ++i) {
    const int32_t room = rooms[i % 5];
    if (!ReadPort(chunk, room)) {
      if (room > 0) usleep(1000);
      continue;
    }
    EXPECT_LE(chunk.Len, std::min(room, 250));
    got += chunk.View();
  }
  EXPECT_EQ(got, burst);
  EXPECT_FALSE(ReadPort(chunk, RingRoom()));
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

  // socat going away hangs the line up and removes the links: the next read
  // reports the device missing, by the path it was opened with.
  close(device);
  pair.Stop();
  ReadAllFromPort(1);
  EXPECT_FALSE(PortOnline());
  EXPECT_EQ(Messages.Texts, std::vector<std::string>{DeviceMissingMessage(pair.Link0)});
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
           {7, 3, 1, CS7 | PARENB | CMSPAR | PARODD},  // mark
           {8, 4, 2, CS8 | PARENB | CMSPAR | CSTOPB},  // space
           {9, 5, 0, CS8},
           {0, -1, 3, CS8},
       }) {
    const termios t = LineSettings(9600, r.Bits, r.Parity, r.Stop);
    EXPECT_EQ(t.c_cflag, B9600 | CREAD | CLOCAL | r.Flags) << r.Bits << r.Parity << r.Stop;
    EXPECT_EQ(t.c_iflag | t.c_oflag | t.c_lflag, 0u);
    for (cc_t c : t.c_cc) EXPECT_EQ(c, 0);
    EXPECT_EQ(cfgetispeed(&t), B9600);
    EXPECT_EQ(cfgetospeed(&t), B9600);
  }
  // Flow control: RTS/CTS is a control flag; XON/XOFF the input flags and
  // the two flow characters, nothing else.
  termios t = LineSettings(9600, 8, 0, 1, FlowRtsCts);
  EXPECT_EQ(t.c_cflag, B9600 | CREAD | CLOCAL | CS8 | CRTSCTS);
  EXPECT_EQ(t.c_iflag, 0u);
  t = LineSettings(9600, 8, 0, 1, FlowXonXoff);
  EXPECT_EQ(t.c_cflag, B9600 | CREAD | CLOCAL | CS8);
  EXPECT_EQ(t.c_iflag, tcflag_t(IXON | IXOFF));
  EXPECT_EQ(t.c_cc[VSTART], 0x11);
  EXPECT_EQ(t.c_cc[VSTOP], 0x13);
  // A rate without a speed code gets a placeholder here; OpenPort sets it exactly.
  EXPECT_EQ(cfgetospeed(&(t = LineSettings(250000, 8, 0, 1))), B38400);
}

TEST_F(SerialPortTest, LineSettingsAppliedToTheDevice) {
  struct Row {
    int32_t Baud;
    speed_t Code;
  };
  PtyPair device;
  for (const Row& r : std::initializer_list<Row>{
           {50, B50},
           {75, B75},
           {110, B110},
           {134, B134},
           {150, B150},
           {200, B200},
           {300, B300},
           {600, B600},
           {1200, B1200},
           {1800, B1800},
           {2400, B2400},
           {4800, B4800},
           {9600, B9600},
           {19200, B19200},
           {38400, B38400},
           {57600, B57600},
           {115200, B115200},
           {230400, B230400},
           {460800, B460800},
           // Rates without a speed code run at exactly that rate (termios2).
           {14400, ArbitraryRateCode},
           {250000, ArbitraryRateCode},
           {921600, ArbitraryRateCode},
           {1000000, ArbitraryRateCode},
           {2000000, ArbitraryRateCode},
           {4000000, ArbitraryRateCode},
           {51, ArbitraryRateCode},
       }) {
    SCOPED_TRACE(r.Baud);
    OpenPort(device.SlavePath, r.Baud, 8, 0, 1);
    ASSERT_TRUE(PortOnline());
    termios t;
    ASSERT_EQ(tcgetattr(Port.PortHandle, &t), 0);
    EXPECT_EQ(cfgetospeed(&t), r.Code);
    EXPECT_EQ(cfgetispeed(&t), r.Code);
    int32_t in = 0, out = 0;
    ASSERT_EQ(ReadRates(Port.PortHandle, in, out), 0);
    EXPECT_EQ(in, r.Baud);
    EXPECT_EQ(out, r.Baud);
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
  EXPECT_EQ(Messages.Texts.size(), 1u);  // 5 bits and odd parity refused
  OpenPort(device.SlavePath, 9600, 8, 0, 1);
  ASSERT_EQ(tcgetattr(Port.PortHandle, &t), 0);
  EXPECT_FALSE(t.c_cflag & (CSTOPB | PARODD));
  EXPECT_EQ(Messages.Texts.size(), 1u);
}

// The line settings the link applies, read back from the pseudo-terminal
// (which forces CS8 and clears the parity enable, so those two are checked
// in the record test above), with the caption's text for what the line
// really runs: 8 bits, no parity, the rest as asked.
TEST_F(SerialPortTest, LineSettingsOfAConnectionReadBack) {
  struct Row {
    int32_t Baud;
    TLineSetting Line;
    tcflag_t CFlags, IFlags;  // of CSTOPB | PARODD | CMSPAR | CRTSCTS, and IXON | IXOFF
    const char* Suffix;
  };
  PtyPair device;
  for (const Row& r : std::initializer_list<Row>{
           {250000, {8, ParityNone, 1, FlowNone}, 0, 0, ""},
           {2000000, {8, ParityNone, 1, FlowNone}, 0, 0, ""},
           {115200, {7, ParityEven, 1, FlowRtsCts}, CRTSCTS, 0, "8N1 RTS/CTS"},
           {250000, {7, ParityEven, 1, FlowRtsCts}, CRTSCTS, 0, "8N1 RTS/CTS"},
           {9600, {8, ParityOdd, 2, FlowNone}, PARODD | CSTOPB, 0, "8N2"},
           {9600, {7, ParityMark, 1, FlowXonXoff}, PARODD | CMSPAR, IXON | IXOFF, "8N1 XON/XOFF"},
           {1000000, {5, ParitySpace, 2, FlowNone}, CMSPAR | CSTOPB, 0, "8N2"},
           {9600, {8, ParityNone, 1, FlowXonXoff}, 0, IXON | IXOFF, "8N1 XON/XOFF"},
       }) {
    SCOPED_TRACE(r.Baud);
    SCOPED_TRACE(r.Suffix);
    OpenPort(device.SlavePath, r.Baud, r.Line.DataBits, r.Line.Parity, r.Line.StopBits,
             r.Line.Flow);
    ASSERT_TRUE(PortOnline()) << (Messages.Texts.empty() ? "" : Messages.Texts.back());
    termios t;
    ASSERT_EQ(tcgetattr(Port.PortHandle, &t), 0);
    EXPECT_EQ(t.c_cflag & (CSTOPB | PARODD | CMSPAR | CRTSCTS), r.CFlags);
    EXPECT_EQ(t.c_iflag, r.IFlags);
    int32_t in = 0, out = 0;
    ASSERT_EQ(ReadRates(Port.PortHandle, in, out), 0);
    EXPECT_EQ(out, r.Baud);
    EXPECT_EQ(in, r.Baud);
    // The device's side (the master) reports the same line: its termios
    // requests reach the terminal the program opened.
    termios m;
    ASSERT_EQ(tcgetattr(device.Master, &m), 0);
    EXPECT_EQ(m.c_cflag, t.c_cflag);
    EXPECT_EQ(m.c_iflag, t.c_iflag);
    ASSERT_EQ(ReadRates(device.Master, in, out), 0);
    EXPECT_EQ(out, r.Baud);
    TLineSetting taken = r.Line;
    taken.DataBits = 8;
    taken.Parity = ParityNone;
    EXPECT_EQ(Port.PortLine, taken);
    EXPECT_EQ(Port.LastLine, r.Line);  // a reconnect asks for the same again
    EXPECT_EQ(LineSuffix(Port.PortLine), r.Suffix);
    // Whatever the port did not take is said, once.
    EXPECT_EQ(Messages.Texts.size(), taken == r.Line ? 0u : 1u);
    Messages.Texts.clear();
  }
  // A rate the link cannot set is refused with the rate, the device untouched,
  // and standard error has the box's words on one line.
  for (const int32_t rate : {0, 49, 4000001, -9600}) {
    Messages.Texts.clear();
    testing::internal::CaptureStderr();
    OpenPort(device.SlavePath, rate, 8, 0, 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Vantrel64: Failed to configure " + device.SlavePath + " - " + std::to_string(rate) +
                  " baud is not a rate from 50 to 4000000\n");
    EXPECT_FALSE(PortOnline());
    EXPECT_EQ(Port.PortHandle, -1);
    ASSERT_EQ(Messages.Texts.size(), 1u);
    EXPECT_EQ(Messages.Texts[0], "\r      Failed to configure " + device.SlavePath +
                                     "      \r      - " + std::to_string(rate) +
                                     " baud is not a rate from 50 to 4000000      \r");
  }
}

// What the port refused is shown as refused, the caption names what it runs,
// and a reconnect (TryOpenPort) asks again without another word.
TEST_F(SerialPortTest, RefusedLineSettingsAreSaidOnceAndNotClaimed) {
  PtyPair device;
  OpenPort(device.SlavePath, 115200, 7, ParityEven, 1, FlowNone);
  ASSERT_TRUE(PortOnline());
  ASSERT_EQ(Messages.Texts.size(), 1u);
  EXPECT_EQ(Messages.Texts[0], "\r      Line settings refused by " + device.SlavePath +
                                   "      \r      - data bits 7 refused, the port runs 8      \r"
                                   "      - parity even refused, the port runs none      \r");
  EXPECT_EQ(LineSuffix(Port.PortLine), "");
  StatusCaptionStep("");
  EXPECT_EQ(StatusLine.Caption,
            device.SlavePath + ":115200   Vantrel (LINUX)   (build: 12-july-2021)   RC5");
  // (The same pseudo-terminal refuses a second 7E1 outright, so the
  // reconnect asks a new one.)
  PtyPair again;
  EXPECT_EQ(TryOpenPort(again.SlavePath, 115200, Port.LastLine, true), "");
  EXPECT_EQ(Messages.Texts.size(), 1u);
  EXPECT_EQ(Port.LineRefused.size(), 2u);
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
  // Each box says why on a line of its own.
  EXPECT_EQ(Messages.Texts,
            (std::vector<std::string>{"\r      Failed to open /tmp/vantrel-no-such-device      \r"
                                      "      - No such file or directory      \r",
                                      "\r      Failed to flush /dev/null      \r"
                                      "      - Inappropriate ioctl for device      \r",
                                      "\r      Failed to flush " + file +
                                          "      \r"
                                          "      - Inappropriate ioctl for device      \r"}));
  std::remove(file.c_str());
}

// tcsetattr cannot be made to fail on a terminal that took the flush, so a
// child process refuses TCSETS (or, for a rate without a speed code, the
// TCSETS2 that sets it) through a seccomp filter and reports back.
TEST_F(SerialPortTest, ConfigureFailureOnARealTerminal) {
  PtyPair device;
  auto refused = [&](unsigned long request, int error, int32_t baud) -> std::string {
    int fds[2];
    if (pipe(fds) != 0) return "no pipe";
    const pid_t child = fork();
    if (child == 0) {
      close(fds[0]);
      sock_filter filter[] = {
          BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
          BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_ioctl, 0, 3),
          BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, args[1])),
          BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, uint32_t(request), 0, 1),
          BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | uint32_t(error)),
          BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
      };
      sock_fprog prog{sizeof filter / sizeof filter[0], filter};
      if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
          prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &prog) != 0)
        _exit(2);
      std::string seen;
      SetMessageHandler([&](const std::string& t) { seen += t; });
      OpenPort(device.SlavePath, baud, 8, 0, 1);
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
    if (WIFEXITED(status) && WEXITSTATUS(status) == 2) return "skip";
    return report;
  };
  const std::string report = refused(TCSETS, EPERM, 9600);
  if (report == "skip") GTEST_SKIP() << "seccomp not available";
  // A permission error says what to do about it.
  EXPECT_EQ(report, "\r      Failed to configure " + device.SlavePath +
                        "      \r      - Operation not permitted      \r      add yourself to the "
                        "dialout group: sudo adduser $USER dialout, then log in again      "
                        "\r|offline|closed");
  // A rate the device refuses is named.
  EXPECT_EQ(refused(ArbitraryRateRequest, EINVAL, 250000),
            "\r      Failed to configure " + device.SlavePath +
                "      \r      - Invalid argument      \r      the device refused 250000 baud      "
                "\r|offline|closed");
}

// A pseudo-terminal's node goes with its other side, as an unplugged bridge's
// does: a hang-up seen by a read or a write is reported as a missing device,
// with the link offline (and its queue empty) before the box opens.
TEST_F(SerialPortTest, HangUpOfAVanishedDeviceReportsItMissing) {
  enum class TSeenBy { Read, Write, ReadStepOnAFullRing };
  for (const TSeenBy by : {TSeenBy::Read, TSeenBy::Write, TSeenBy::ReadStepOnAFullRing}) {
    SCOPED_TRACE(int(by));
    ResetAllState();
    PtyPair device;
    OpenPort(device.SlavePath, 115200, 8, 0, 1);
    ASSERT_TRUE(PortOnline());
    if (by == TSeenBy::ReadStepOnAFullRing) {
      const std::string filler(size_t(RingRoom()), 'f');
      RingStore(reinterpret_cast<const uint8_t*>(filler.data()), int32_t(filler.size()));
    }
    std::vector<std::string> underBox;
    SetMessageHandler([&](const std::string& t) {
      underBox.push_back(t);
      ByteString nested;
      EXPECT_FALSE(PortOnline());
      EXPECT_EQ(Port.PortHandle, -1);
      EXPECT_EQ(TxQueue.Count, 0);
      EXPECT_FALSE(ReadPort(nested, RingRoom()));
      EXPECT_FALSE(SendToPort(ByteString("n")));
    });
    device.HangUp();
    ByteString chunk;
    if (by == TSeenBy::ReadStepOnAFullRing)
      PortReadStep();
    else
      EXPECT_FALSE(by == TSeenBy::Write ? SendToPort(ByteString("x"))
                                        : ReadPort(chunk, RingRoom()));
    EXPECT_FALSE(PortOnline());
    EXPECT_FALSE(Port.ReadBusy);
    EXPECT_FALSE(Port.WriteBusy);
    EXPECT_EQ(underBox, std::vector<std::string>{DeviceMissingMessage(device.SlavePath)});
    EXPECT_FALSE(ReadPort(chunk, RingRoom()));
    EXPECT_FALSE(SendToPort(ByteString("x")));
    Timer4Timer();
    EXPECT_EQ(underBox.size(), 1u);
  }
}

// A hang-up while the path still exists: the link is offline at once, and the
// report waits a moment for the path to go (a vanishing device's node goes a
// little after the hang-up) before it is the read or write error.
TEST_F(SerialPortTest, HangUpWhileThePathStaysIsTheReadOrWriteError) {
  const std::string stays = testing::TempDir() + "vantrel-device-stays";
  struct Row {
    bool ByWrite, PathGoesLater;
    std::string Expected;
  };
  for (const Row& r : std::initializer_list<Row>{
           {false, false,
            FramedMessage({"Error reading data from comm port", "- Input/output error"})},
           {true, false,
            FramedMessage({"Error writing data to comm port", "- Input/output error"})},
           {false, true, DeviceMissingMessage(stays)},
       }) {
    SCOPED_TRACE(std::string(r.ByWrite ? "write" : "read") +
                 (r.PathGoesLater ? ", path goes" : ""));
    ResetAllState();
    MessageCapture messages;
    std::ofstream(stays) << "x";
    PtyPair device;
    OpenPort(device.SlavePath, 115200, 8, 0, 1);
    ASSERT_TRUE(PortOnline());
    Port.PortName = stays;  // the path the link was opened by, still there
    device.HangUp();
    ByteString chunk;
    EXPECT_FALSE(r.ByWrite ? SendToPort(ByteString("x")) : ReadPort(chunk, RingRoom()));
    EXPECT_FALSE(PortOnline());
    EXPECT_EQ(Port.PortHandle, -1);
    EXPECT_TRUE(messages.Texts.empty());
    AdvanceClock(HangUpGraceMs - 1);
    Timer4Timer();
    EXPECT_TRUE(messages.Texts.empty());
    if (r.PathGoesLater) std::remove(stays.c_str());
    AdvanceClock(1);
    Timer4Timer();
    EXPECT_EQ(messages.Texts, std::vector<std::string>{r.Expected});
    Timer4Timer();
    EXPECT_EQ(messages.Texts.size(), 1u);
    std::remove(stays.c_str());
  }
  // A new connection before the report is decided drops it.
  ResetAllState();
  MessageCapture messages;
  std::ofstream(stays) << "x";
  PtyPair first, second;
  OpenPort(first.SlavePath, 115200, 8, 0, 1);
  Port.PortName = stays;
  first.HangUp();
  ByteString chunk;
  ReadPort(chunk, RingRoom());
  OpenPort(second.SlavePath, 115200, 8, 0, 1);
  AdvanceClock(HangUpGraceMs);
  Timer4Timer();
  EXPECT_TRUE(PortOnline());
  EXPECT_TRUE(messages.Texts.empty());
  std::remove(stays.c_str());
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
  EXPECT_FALSE(ReadPort(chunk, RingRoom()));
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

// Bytes still queued for a device that stopped reading belong to it alone:
// closing drops them, and the next device gets none of them.
TEST_F(SerialPortTest, ClosePortDropsWhatWaitsForTheOldDevice) {
  PtyPair first;
  OpenPort(first.SlavePath, 115200, 8, 0, 1);
  const std::string piece(255, 'o');
  for (int i = 0; i < 1000 && TxQueue.Count == 0; ++i) ASSERT_TRUE(SendToPort(ByteString(piece)));
  ASSERT_GT(TxQueue.Count, 0);
  ClosePort();
  EXPECT_EQ(TxQueue.Count, 0);
  PtyPair second;
  OpenPort(second.SlavePath, 115200, 8, 0, 1);
  ASSERT_TRUE(PortOnline());
  for (int i = 0; i < 5; ++i) DrainTxQueue();
  EXPECT_EQ(second.Drain(100), "");
  EXPECT_TRUE(SendToPort(ByteString("n")));
  EXPECT_EQ(second.Read(1), "n");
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

// The port is kept to this program with an advisory lock every serial
// program honours, also as root (where exclusive mode does not hold): a
// second instance of the program, and another program holding the lock, are
// refused with the reason and leave the holder's session untouched; once
// the holder has closed the port, opening works.
TEST_F(SerialPortTest, APortHeldByAnotherProgramIsRefused) {
  PtyPair device;
  const std::string inUse = "\r      Failed to open " + device.SlavePath +
                            "      \r      - in use by another program      \r";
  // A second instance: OpenPort in a child process, its message and state reported back.
  auto secondInstance = [&]() -> std::string {
    int fds[2];
    if (pipe(fds) != 0) return "no pipe";
    const pid_t child = fork();
    if (child == 0) {
      close(fds[0]);
      // A program of its own: nothing of this one's connection (closing the
      // inherited copy leaves the shared lock with this program).
      if (Port.PortHandle >= 0) close(Port.PortHandle);
      Port = TSerialPort{};
      std::string seen;
      SetMessageHandler([&](const std::string& t) { seen += t; });
      OpenPort(device.SlavePath, 9600, 8, 0, 1);
      seen += PortOnline() ? "|online" : "|offline";
      (void)!write(fds[1], seen.data(), seen.size());
      _exit(0);
    }
    close(fds[1]);
    const std::string report = ReadFd(fds[0], 4096, 5000);
    close(fds[0]);
    waitpid(child, nullptr, 0);
    return report;
  };

  OpenPort(device.SlavePath, 115200, 8, 0, 1);
  ASSERT_TRUE(PortOnline());
  // The second instance finds this one's lock file first, and names it.
  const std::string locked = "\r      Failed to open " + device.SlavePath +
                             "      \r      - locked by process " + std::to_string(getpid()) +
                             " (" + LockFilePath(device.SlavePath) + ")      \r";
  EXPECT_EQ(secondInstance(), locked + "|offline");
  // This session is untouched: still open, still exclusive, still locked.
  EXPECT_TRUE(PortOnline());
  device.Write("ok");
  EXPECT_EQ(ReadAllFromPort(2), "ok");
  ClosePort();
  EXPECT_EQ(secondInstance(), "|online");

  // Another program holding the lock.
  const int other = open(device.SlavePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(other, 0);
  ASSERT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
  OpenPort(device.SlavePath, 115200, 8, 0, 1);
  EXPECT_FALSE(PortOnline());
  EXPECT_EQ(Port.PortHandle, -1);
  ASSERT_EQ(Messages.Texts, std::vector<std::string>{inUse});
  EXPECT_EQ(flock(other, LOCK_EX | LOCK_NB), 0) << "the holder's lock was disturbed";
  close(other);
  OpenPort(device.SlavePath, 115200, 8, 0, 1);
  EXPECT_TRUE(PortOnline());
  // The lock goes with the close: another program gets it at once.
  ClosePort();
  const int after = open(device.SlavePath.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK);
  ASSERT_GE(after, 0);
  EXPECT_EQ(flock(after, LOCK_EX | LOCK_NB), 0);
  close(after);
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

// The readable watch's read: what the last read of the device brought is
// handed over and nothing more is read; the next call reads again. Every
// byte arrives once, in order.
TEST_F(SerialPortTest, OneReadAtATimeTakesEveryByteInOrder) {
  PtyPair device;
  OpenPort(device.SlavePath, 115200, 8, 0, 1);
  std::string sent;
  for (int i = 0; i < 3000; ++i) sent += char(i * 7 % 251);
  device.Write(sent);
  usleep(50000);
  ByteString chunk;
  ASSERT_TRUE(ReadPort(chunk, 1000));  // reads 1000 bytes, hands out 250 of them
  std::string got(chunk.View());
  PortReadOnce();
  EXPECT_EQ(RingFill(), 750) << "the rest of that read, and no read after it";
  PortReadOnce();
  EXPECT_GT(RingFill(), 750) << "a read of what the device sent after those";
  for (int round = 0; round < 100 && RingFill() + got.size() < sent.size(); ++round) {
    PortReadOnce();
    if (RingFill() + got.size() < sent.size()) usleep(1000);
  }
  while (RingFill() > 0) {
    got += char(RxRing.Data[RxRing.ReadIndex]);
    RxRing.ReadIndex = (RxRing.ReadIndex + 1) % RxRingSize;
  }
  EXPECT_EQ(got, sent);
  PortReadOnce();  // nothing waiting: nothing comes, the link stays
  EXPECT_EQ(RingFill(), 0);
  EXPECT_TRUE(PortOnline());
}

// Milliseconds one call takes, on the real clock (the program's is driven).
template <typename F>
double CallMs(F f) {
  const auto t0 = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// A device that stops reading: what its input buffer cannot take waits in
// the queue, nothing waits for the device, sends are taken whole or refused
// whole, and once the device reads again every byte taken arrives in order,
// exactly once.
TEST_F(SerialPortTest, StalledDeviceQueuesWithoutWaiting) {
  PtyPair device;
  OpenPort(device.SlavePath, 115200, 8, 0, 1);
  ASSERT_TRUE(PortOnline());
  std::string piece;
  for (int i = 0; i < 255; ++i) piece += char('a' + i % 26);
  std::string taken;
  double slowest = 0;
  auto send = [&](std::string_view bytes) {
    int32_t n = 0;
    slowest = std::max(slowest, CallMs([&] { n = SendToPortCount(ByteString(bytes)); }));
    EXPECT_TRUE(n == 0 || n == int32_t(bytes.size())) << n;
    taken += bytes.substr(0, size_t(n));
    return n;
  };
  // The kernel's buffer fills first, then the queue.
  for (int i = 0; i < 1000 && TxQueue.Count == 0; ++i) ASSERT_EQ(send(piece), 255);
  ASSERT_GT(TxQueue.Count, 0) << "the unwritten rest was not queued";
  // The pseudo-terminal moves written bytes to its other side in the
  // background, which can make room for a few more now and then; stopping
  // its output holds the device still, and the wait sees it take none.
  ASSERT_EQ(tcflow(Port.PortHandle, TCOOFF), 0);
  for (int still = 0, i = 0; i < 100 && still < 5; ++i) {  // 100 ms without a change
    const int32_t last = TxQueue.Count;
    usleep(20000);
    DrainTxQueue();
    still = TxQueue.Count == last ? still + 1 : 0;
  }
  const int64_t txTime = Port.LastTxTime;
  AdvanceClock(1000);
  const int32_t sendLimit = TxQueueSize - TxReplyReserve;
  while (sendLimit - TxQueue.Count >= 255) ASSERT_EQ(send(piece), 255);
  EXPECT_EQ(Port.LastTxTime, txTime) << "queued bytes have not left";
  // Keys, mouse reports and paste bursts are refused whole short of the room
  // kept for replies; the replies still get in.
  EXPECT_EQ(send(piece), 0);
  if (const int32_t fill = sendLimit - TxQueue.Count; fill > 0) {
    ASSERT_EQ(send(std::string(size_t(fill), 'q')), fill);
  }
  EXPECT_EQ(send("k"), 0);
  EXPECT_FALSE(SendToPort(ByteString("k")));
  ScreenState.CursorRow = 12;
  ScreenState.CursorCol = 34;
  slowest = std::max(slowest, CallMs([] { Feed("\x1b[6n"); }));
  taken += "\x1b[12;34R";
  slowest = std::max(slowest, CallMs([] { Feed("\x05"); }));
  taken += "\x06";
  // The reserve filled up to 5 bytes of room: a cursor-position report is
  // refused whole, never cut; an ACK still fits.
  while (TxQueueSize - TxQueue.Count > 5) {
    const std::string r(size_t(std::min(255, TxQueueSize - TxQueue.Count - 5)), 'r');
    ASSERT_TRUE(SendReplyToPort(ByteString(r)));
    taken += r;
  }
  EXPECT_FALSE(ReplyRoom());
  const int32_t before = TxQueue.Count;
  Feed("\x1b[6n");
  EXPECT_EQ(TxQueue.Count, before);
  Feed("\x05");
  taken += "\x06";
  EXPECT_EQ(TxQueue.Count, before + 1);
  slowest = std::max(slowest, CallMs([] { DrainTxQueue(); }));
  EXPECT_LT(slowest, 50.0) << "a call waited for the device";
  EXPECT_TRUE(PortOnline());
  EXPECT_TRUE(Messages.Texts.empty());

  // The device reads again; the housekeeping tick offers the queue.
  ASSERT_EQ(tcflow(Port.PortHandle, TCOON), 0);
  std::string received;
  std::thread reader([&] { received = device.Read(taken.size(), 1000); });
  for (int i = 0; i < 2000 && DrainTxQueue(); ++i) usleep(1000);
  reader.join();
  EXPECT_EQ(TxQueue.Count, 0);
  EXPECT_EQ(received.size(), taken.size());
  EXPECT_TRUE(received == taken) << "bytes lost, doubled or out of order";
  EXPECT_GT(Port.LastTxTime, txTime);
  // With the queue empty a send goes straight to the device.
  EXPECT_TRUE(SendToPort(ByteString("z")));
  EXPECT_EQ(device.Read(1), "z");
}

// The unwritten rest of a send the kernel takes only in part is queued.
TEST_F(SerialPortTest, PartlyWrittenSendKeepsItsRest) {
  PtyPair device;
  OpenPort(device.SlavePath, 115200, 8, 0, 1);
  std::string sent;
  for (int i = 0; i < 1000 && TxQueue.Count == 0; ++i) {
    std::string s(200, char('A' + i % 26));
    ASSERT_TRUE(SendToPort(ByteString(s)));
    sent += s;
  }
  ASSERT_GT(TxQueue.Count, 0) << "the unwritten rest was not queued";
  EXPECT_LT(TxQueue.Count, 200);  // the last send went out in part
  std::string received;
  std::thread reader([&] { received = device.Read(sent.size(), 1000); });
  for (int i = 0; i < 2000 && DrainTxQueue(); ++i) usleep(1000);
  reader.join();
  EXPECT_TRUE(received == sent);
}

// A run (a file-transfer engine's output) is taken in one call far beyond a
// key's 255 bytes, from its first byte and only as far as the queue's limit;
// every byte taken reaches the device once, in order, and the traffic monitor.
TEST_F(SerialPortTest, ARunIsTakenAsFarAsThereIsRoom) {
  PtyPair device;
  OpenPort(device.SlavePath, 115200, 8, 0, 1);
  ASSERT_TRUE(PortOnline());
  TTrafficMonitor monitor;
  Port.Monitor = &monitor;
  std::string run(200000, '\0');
  for (size_t i = 0; i < run.size(); ++i) run[i] = char(i * 7 % 251);
  const auto* bytes = reinterpret_cast<const uint8_t*>(run.data());
  const int32_t size = int32_t(run.size());
  const int32_t limit = TxQueueSize - TxReplyReserve;
  int32_t at = SendRunToPort(bytes, size);
  EXPECT_GT(at, 255);
  EXPECT_EQ(TxQueue.Count, limit) << "the unwritten rest is queued up to the limit, no further";
  EXPECT_EQ(SendRunToPort(bytes + at, size - at), 0) << "a full queue takes nothing";
  std::string received;
  std::thread reader([&] { received = device.Read(run.size(), 2000); });
  for (int i = 0; i < 5000 && (at < size || TxQueue.Count > 0); ++i) {
    DrainTxQueue();
    const int32_t n = SendRunToPort(bytes + at, size - at);
    EXPECT_LE(TxQueue.Count, limit);
    at += n;
    if (n == 0) usleep(1000);
  }
  reader.join();
  std::string tapped;
  for (int64_t l = monitor.FirstNumber(); l < monitor.EndNumber(); ++l)
    if (monitor.Line(l).Kind == TTrafficKind::Sent)
      tapped.append(reinterpret_cast<const char*>(monitor.Line(l).Bytes), monitor.Line(l).Len);
  Port.Monitor = nullptr;
  EXPECT_EQ(at, size);
  EXPECT_TRUE(received == run) << "bytes lost, doubled or out of order: " << received.size();
  EXPECT_TRUE(tapped == run) << "the monitor saw " << tapped.size() << " bytes";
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
  device.Write(
      "b\x05"
      "c");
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

// A box opened by a failing reply runs an event loop, and with it the
// processing tick, inside the tick that sent the reply. The nested tick
// must not take the bytes after the request: the outer tick's end of
// sequence would wipe the half-received ESC[2 the nested one had gathered.
TEST_F(SerialPortTest, ProcessingTickIsNotReEnteredFromABox) {
  auto run = [](bool boxRunsTheTick) {
    ResetAllState();
    PtyPair device;
    OpenPort(device.SlavePath, 115200, 8, 0, 1);
    int boxes = 0;
    SetMessageHandler([&](const std::string&) {
      ++boxes;
      if (boxRunsTheTick) Timer2Timer();
    });
    device.HangUp();  // the report's write fails
    const std::string first = "\x1b[6nAB\x1b[2";
    RingStore(reinterpret_cast<const uint8_t*>(first.data()), int32_t(first.size()));
    Timer2Timer();
    RingStore(reinterpret_cast<const uint8_t*>("J"), 1);
    Timer2Timer();
    SetMessageHandler({});
    EXPECT_EQ(boxes, 1);
    return ScreenDump();
  };
  const std::string plain = run(false);
  EXPECT_EQ(plain.find_first_not_of(" \n"), plain.find("cursor="));  // ESC[2J cleared it
  EXPECT_EQ(run(true), plain);
}

// Entries of a /proc/self folder: open descriptors ("fd") or threads ("task").
size_t ProcEntries(const char* what) {
  size_t n = 0;
  for ([[maybe_unused]] const auto& e :
       std::filesystem::directory_iterator(std::string("/proc/self/") + what))
    ++n;
  return n;
}

// One housekeeping tick's link work and one processing tick.
void LinkTicks() {
  DrainTxQueue();
  PortReadStep();
  Timer2Timer();
}

// Unplugging, played by ending the socat pair while the device floods and
// while it is idle: the first read step after it takes the link offline and
// reports the device missing by its path; the device comes back at the same
// path and reconnecting works. Fifty rounds leave no descriptor or thread
// behind.
TEST_F(SerialPortTest, UnplugAndReconnectFiftyTimes) {
  if (!HaveSocat()) GTEST_SKIP() << "socat is not installed";
  char made[] = "/tmp/vantrel-unplug-XXXXXX";
  const std::string dir = mkdtemp(made);
  size_t fds = 0, threads = 0;
  for (int round = 0; round < 50; ++round) {
    SCOPED_TRACE(round);
    const bool flooding = round % 2 == 0;
    SocatPair pair(dir);
    ASSERT_TRUE(pair.Ready());
    const int device = OpenDeviceSide(pair.Link1);
    ASSERT_GE(device, 0);
    OpenPort(pair.Link0, 115200, 8, 0, 1);  // what Ctrl+Space does with the last port
    ASSERT_TRUE(PortOnline());
    if (round == 0) {  // counted with the device open, as in every round
      fds = ProcEntries("fd");
      threads = ProcEntries("task");
    }
    std::atomic<bool> stop{false};
    std::thread flood;
    if (flooding)
      flood = std::thread([&] {
        const std::string text(4096, 'F');
        while (!stop) {
          if (write(device, text.data(), text.size()) < 0 && errno != EAGAIN) break;
          usleep(100);
        }
      });
    for (int i = 0; i < 5; ++i) {
      LinkTicks();
      usleep(2000);
    }
    ASSERT_TRUE(PortOnline());
    pair.Stop();
    stop = true;
    if (flood.joinable()) flood.join();
    close(device);
    LinkTicks();
    EXPECT_FALSE(PortOnline()) << "still online one tick after the unplug";
    EXPECT_EQ(Messages.Texts, std::vector<std::string>{DeviceMissingMessage(pair.Link0)});
    Timer4Timer();
    EXPECT_EQ(Messages.Texts.size(), 1u);
    Messages.Texts.clear();
    EmptyRing();
  }
  // The last round is still connected when counted in round 0: connect once more.
  SocatPair pair(dir);
  const int device = OpenDeviceSide(pair.Link1);
  OpenPort(pair.Link0, 115200, 8, 0, 1);
  EXPECT_TRUE(PortOnline());
  EXPECT_EQ(ProcEntries("fd"), fds);
  EXPECT_EQ(ProcEntries("task"), threads);
  ClosePort();
  close(device);
  pair.Stop();
  std::filesystem::remove_all(dir);
}

// An ordinary user closes a device whose other side stays open (socat, a
// simulator, a bridge) and opens it again: exclusive use must not outlive
// the close. Exclusive use is not enforced against root, so a child process
// runs as nobody.
TEST_F(SerialPortTest, UnprivilegedReconnectToTheSameDevice) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to switch to an unprivileged user";
  PtyPair device;
  ASSERT_EQ(chmod(device.SlavePath.c_str(), 0666), 0);
  const pid_t child = fork();
  if (child == 0) {
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(200);
    SetMessageHandler([](const std::string&) {});
    int code = 0;
    for (int i = 0; i < 3 && code == 0; ++i) {
      OpenPort(device.SlavePath, 115200, 8, 0, 1);
      if (!PortOnline())
        code = 10 + i;
      else if (!SendToPort(ByteString(std::string(1, char('0' + i)))))
        code = 20 + i;
      else if (device.Read(1) != std::string(1, char('0' + i)))
        code = 30 + i;
      ClosePort();
    }
    _exit(code);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_NE(WEXITSTATUS(status), 200) << "could not switch to nobody";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "connection " << WEXITSTATUS(status) % 10 + 1 << " failed";
}

// Every ENQ of a long burst through a socat pair is answered: the replies a
// full output buffer refuses wait in the queue instead of being dropped. The
// device keeps at most 128 KiB of ENQs unanswered, as a device that waits for
// its ACKs does: socat writes blocking, so a device that never waited could
// fill the terminal's ring and leave socat and the terminal waiting on each
// other.
TEST_F(SerialPortTest, FiveMillionEnqsGetFiveMillionAcks) {
  if (!HaveSocat()) GTEST_SKIP() << "socat is not installed";
  constexpr size_t Count = 5000000;
  SocatPair pair;
  ASSERT_TRUE(pair.Ready());
  const int device = OpenDeviceSide(pair.Link1);
  ASSERT_GE(device, 0);
  OpenPort(pair.Link0, 115200, 8, 0, 1);
  ASSERT_TRUE(PortOnline());
  std::atomic<size_t> acks{0}, others{0};
  std::atomic<bool> done{false};
  std::thread player([&] {
    constexpr size_t Outstanding = 131072;  // ENQs sent and not yet answered, at most
    const std::string enqs(65536, '\x05');
    size_t sent = 0;
    char buf[65536];
    int idle = 0;
    while (idle < 2000 && acks < Count) {
      const bool more = sent < Count && sent - acks < Outstanding;
      pollfd p{device, short(POLLIN | (more ? POLLOUT : 0)), 0};
      if (poll(&p, 1, 1) <= 0) {
        ++idle;
        continue;
      }
      idle = 0;
      if (p.revents & POLLIN) {
        const ssize_t n = read(device, buf, sizeof buf);
        for (ssize_t i = 0; i < n; ++i) (buf[i] == '\x06' ? acks : others)++;
      }
      if ((p.revents & POLLOUT) && sent < Count && sent - acks < Outstanding) {
        const size_t room = Outstanding - (sent - acks);
        const ssize_t n = write(device, enqs.data(), std::min({enqs.size(), Count - sent, room}));
        if (n > 0) sent += size_t(n);
      }
    }
    done = true;
  });
  while (!done) {
    LinkTicks();
    usleep(1000);
  }
  player.join();
  EXPECT_EQ(acks.load(), Count);
  EXPECT_EQ(others.load(), 0u);
  EXPECT_TRUE(PortOnline());
  EXPECT_TRUE(Messages.Texts.empty());
  close(device);
}

// A device that takes nothing while the queue has no room for replies: the
// processing tick waits for it one second, then goes on and drops (and
// counts) the replies that do not fit, until a byte leaves again.
TEST_F(SerialPortTest, RepliesAreDroppedOnlyAfterASecondWithNothingLeaving) {
  PtyPair device;
  OpenPort(device.SlavePath, 115200, 8, 0, 1);
  ASSERT_TRUE(PortOnline());
  const std::string filler(255, 'r');
  for (int i = 0; i < 100000 && TxQueueSize - TxQueue.Count >= 255; ++i)
    ASSERT_TRUE(SendReplyToPort(ByteString(filler)));
  for (int still = 0, i = 0; i < 100 && still < 5; ++i) {  // the pty takes no more
    const int32_t last = TxQueue.Count;
    usleep(20000);
    DrainTxQueue();
    still = TxQueue.Count == last ? still + 1 : 0;
  }
  while (TxQueue.Count < TxQueueSize) ASSERT_TRUE(SendReplyToPort(ByteString("r")));
  const int32_t queued = TxQueue.Count;
  const std::string enqs(1000, '\x05');
  auto store = [](const std::string& bytes) {
    RingStore(reinterpret_cast<const uint8_t*>(bytes.data()), int32_t(bytes.size()));
  };
  store(enqs + "after");
  Timer2Timer();
  EXPECT_EQ(RingFill(), 1005) << "a reply was dropped while the device might still read";
  AdvanceClock(ReplyStallLimitMs);
  Timer2Timer();
  EXPECT_EQ(RingFill(), 1005);
  EXPECT_EQ(ReplyDrops.Count, 0);
  AdvanceClock(1);
  Timer2Timer();
  EXPECT_EQ(RingFill(), 0);
  EXPECT_EQ(ScreenLine(1), "after");
  EXPECT_EQ(ReplyDrops.Count, 1000);
  EXPECT_EQ(TxQueue.Count, queued);

  // The device reads again: from the first byte that leaves every reply is
  // kept, in order after what waited.
  std::string received;
  std::thread reader([&] { received = device.Read(1 << 20, 1000); });
  for (int i = 0; i < 2000 && DrainTxQueue(); ++i) usleep(1000);
  store("\x05\x1b[6n");
  Timer2Timer();
  for (int i = 0; i < 2000 && DrainTxQueue(); ++i) usleep(1000);
  reader.join();
  EXPECT_EQ(ReplyDrops.Count, 1000);
  ASSERT_GE(received.size(), 7u);
  EXPECT_EQ(received.substr(received.size() - 7), "\x06\x1b[1;6R");
  EXPECT_TRUE(Messages.Texts.empty());
}

// A relay that writes blocking (socat) between the terminal and a device
// that floods ENQs and stops reading for a while: the terminal must not
// wait on replies the device is not taking, or the relay stops forwarding
// the device's output and neither side moves again. The device then reads
// again, ends with a known line, and a typed key reaches it.
TEST_F(SerialPortTest, EnqFloodThroughABlockingRelayKeepsTheLinkAlive) {
  if (!HaveSocat()) GTEST_SKIP() << "socat is not installed";
  ReleaseClock();  // the one-second rule runs on real time
  SocatPair pair;
  ASSERT_TRUE(pair.Ready());
  const int device = OpenDeviceSide(pair.Link1);
  ASSERT_GE(device, 0);
  OpenPort(pair.Link0, 115200, 8, 0, 1);
  ASSERT_TRUE(PortOnline());
  constexpr size_t Count = 2000000;
  const std::string known = "\r\nTHE FLOOD IS OVER\r\n";
  std::atomic<bool> sawKey{false}, stop{false};
  std::thread player([&] {
    const auto start = std::chrono::steady_clock::now();
    auto deaf = [&] {  // the first 1.5 s the device reads nothing
      return std::chrono::steady_clock::now() - start < std::chrono::milliseconds(1500);
    };
    const std::string enqs(65536, '\x05');
    std::string rest;
    size_t sent = 0;
    bool knownSent = false;
    char buf[65536];
    while (!stop && !sawKey) {
      const bool more = !knownSent;
      pollfd p{device, short((deaf() ? 0 : POLLIN) | (more ? POLLOUT : 0)), 0};
      if (poll(&p, 1, 5) <= 0) continue;
      if (p.revents & POLLIN) {
        const ssize_t n = read(device, buf, sizeof buf);
        if (n > 0 && std::string_view(buf, size_t(n)).find('k') != std::string_view::npos)
          sawKey = true;
      }
      if (p.revents & POLLOUT) {
        if (sent < Count) {
          const ssize_t n = write(device, enqs.data(), std::min(enqs.size(), Count - sent));
          if (n > 0) sent += size_t(n);
          if (sent == Count) rest = known;
        } else if (!rest.empty()) {
          const ssize_t n = write(device, rest.data(), rest.size());
          if (n > 0) rest.erase(0, size_t(n));
          knownSent = rest.empty();
        }
      }
    }
  });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  bool shown = false, typed = false;
  // The window's pace: the housekeeping tick every 15 ms, processing every 30.
  for (int tick = 0; !sawKey && std::chrono::steady_clock::now() < deadline && PortOnline();
       ++tick) {
    DrainTxQueue();
    PortReadStep();
    if (tick % 2 == 0) Timer2Timer();
    if (!shown) shown = ScreenDump().find("THE FLOOD IS OVER") != std::string::npos;
    if (shown && !typed) typed = SendToPort(ByteString("k"));
    usleep(15000);
  }
  stop = true;
  player.join();
  close(device);
  EXPECT_TRUE(shown) << "the known line never came";
  EXPECT_TRUE(typed);
  EXPECT_TRUE(sawKey) << "the typed key never reached the device";
  EXPECT_TRUE(PortOnline());
  EXPECT_TRUE(Messages.Texts.empty());
}

TEST_F(SerialPortTest, RxDumpOfEachRead) {
  PtyPair device;
  OpenPort(device.SlavePath, 115200, 8, 0, 1);
  DiagMode = 1;
  device.Write(std::string("\x00", 1));
  usleep(20000);
  testing::internal::CaptureStdout();
  ByteString chunk;
  ASSERT_TRUE(ReadPort(chunk, RingRoom()));
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_TRUE(
      std::regex_match(out, std::regex("\\d\\dh \\d\\dm \\d\\ds \\d{4}ms   1 bytes\n<00>\n\n")))
      << out;

  testing::internal::CaptureStdout();
  chunk.Assign(std::string("OK\r\n\x1b[2J\x07\x08\t\x7f\x0c\xc3 ~\x1f", 17));
  RxDump(chunk);
  out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out.substr(out.find('\n') + 1),
            "OK<CR><LF><ESC>[2J<BEL><BS><TAB><DEL><0C><C3> ~<1F>\n\n");
  EXPECT_TRUE(std::regex_match(out.substr(0, out.find('\n')),
                               std::regex("\\d\\dh \\d\\dm \\d\\ds \\d{4}ms   17 bytes")));

  DiagMode = 0;
  device.Write("x");
  usleep(20000);
  testing::internal::CaptureStdout();
  ASSERT_TRUE(ReadPort(chunk, RingRoom()));
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

}  // namespace
