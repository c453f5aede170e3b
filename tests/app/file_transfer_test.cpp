// File transfers against the real engines: the terminal runs one engine as
// its child, the device side of a pseudo-terminal pair runs the other
// (through pipes, as a board's firmware would take the bytes, so no
// pseudo-terminal flush on the device side eats its last answer).
#include "app/file_transfer.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QEventLoop>
#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <random>
#include <thread>

#include "common/clock.h"
#include "common/ring_state.h"
#include "link/rx_ring.h"
#include "link/serial_port.h"
#include "support/fixtures.h"
#include "support/pty_pair.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

bool Installed(const char* program) { return !FindProgram(program).empty(); }

std::string Bytes(size_t n, unsigned seed) {
  std::mt19937 random(seed);
  std::string s(n, '\0');
  for (char& c : s) c = char(random() & 0xFF);
  return s;
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// A private folder, removed afterwards.
struct TempFolder {
  TempFolder() {
    char name[] = "/tmp/vantrel_xfer_XXXXXX";
    Path = mkdtemp(name);
  }
  ~TempFolder() {
    std::error_code ignored;
    fs::permissions(Path, fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(Path, ignored);
  }
  fs::path Path;
};

// The device: an engine whose standard input and output a thread relays to
// and from the pseudo-terminal's master side. Unplug closes the master side
// once the device has sent `unplugAfter` bytes.
class DeviceEngine {
 public:
  DeviceEngine(PtyPair& pty, std::vector<std::string> argv, const fs::path& folder,
               int64_t unplugAfter = -1)
      : Pty(pty), UnplugAfter(unplugAfter) {
    int in[2], out[2];
    EXPECT_EQ(pipe2(in, O_CLOEXEC), 0);
    EXPECT_EQ(pipe2(out, O_CLOEXEC), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    posix_spawn_file_actions_adddup2(&actions, null, 2);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    // Only the relay holds the device side: an unplug closes it for good.
    posix_spawn_file_actions_addclose(&actions, Pty.Master);
    std::vector<char*> args;
    for (std::string& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    const std::string path = FindProgram(argv[0]);
    EXPECT_EQ(posix_spawn(&Pid, path.c_str(), &actions, nullptr, args.data(), environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    close(null);
    close(in[0]);
    close(out[1]);
    ToEngine = in[1];
    FromEngine = out[0];
    // The relay never blocks: a side that stops reading must not keep it
    // from seeing Stop.
    fcntl(Pty.Master, F_SETFL, fcntl(Pty.Master, F_GETFL) | O_NONBLOCK);
    fcntl(ToEngine, F_SETFL, fcntl(ToEngine, F_GETFL) | O_NONBLOCK);
    Relay = std::thread([this] { Run(); });
  }
  ~DeviceEngine() {
    Stop = true;
    if (Relay.joinable()) Relay.join();
    if (Pid > 0) {
      kill(Pid, SIGKILL);
      waitpid(Pid, nullptr, 0);
    }
  }
  // Whether the device has got these bytes in a row.
  bool Got(const std::string& bytes) {
    std::lock_guard<std::mutex> hold(SeenLock);
    return Seen.find(bytes) != std::string::npos;
  }
  // Waits for the engine to end; its exit status (-1 when it was killed,
  // -2 when it did not end in time).
  int Wait(int seconds = 60) {
    for (int i = 0; i < seconds * 100; ++i) {
      int status = 0;
      if (waitpid(Pid, &status, WNOHANG) == Pid) {
        Pid = -1;
        Stop = true;
        if (Relay.joinable()) Relay.join();
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      usleep(10000);
    }
    return -2;
  }

 private:
  void Run() {
    std::string toEngine, toPty;
    while (!Stop) {
      // Nothing more is taken from the engine while the device side is full.
      pollfd p[2] = {{Pty.Master, short(POLLIN | (toPty.empty() ? 0 : POLLOUT)), 0},
                     {FromEngine, short(toPty.size() < 65536 ? POLLIN : 0), 0}};
      const int nfds = FromEngine >= 0 ? 2 : 1;
      if (Pty.Master < 0) return;
      poll(p, nfds, 20);
      char buffer[65536];
      if (p[0].revents & POLLIN) {
        const ssize_t n = read(Pty.Master, buffer, sizeof buffer);
        if (n > 0) {
          toEngine.append(buffer, size_t(n));
          std::lock_guard<std::mutex> hold(SeenLock);
          Seen.append(buffer, size_t(n));
        }
      }
      if (!toEngine.empty() && ToEngine >= 0) {
        const ssize_t n = write(ToEngine, toEngine.data(), toEngine.size());
        if (n > 0) toEngine.erase(0, size_t(n));
        if (n < 0 && errno != EAGAIN && errno != EINTR) {
          close(ToEngine);
          ToEngine = -1;
        }
      }
      if (nfds == 2 && (p[1].revents & (POLLIN | POLLHUP))) {
        const ssize_t n = read(FromEngine, buffer, sizeof buffer);
        if (n > 0)
          toPty.append(buffer, size_t(n));
        else {
          close(FromEngine);
          FromEngine = -1;
        }
      }
      if (!toPty.empty()) {
        size_t len = toPty.size();
        if (UnplugAfter >= 0 && Sent + int64_t(len) > UnplugAfter) len = size_t(UnplugAfter - Sent);
        const ssize_t n = len ? write(Pty.Master, toPty.data(), len) : 0;
        if (n > 0) {
          toPty.erase(0, size_t(n));
          Sent += n;
        }
        if (UnplugAfter >= 0 && Sent >= UnplugAfter) {
          Pty.HangUp();
          return;
        }
      }
    }
  }

  PtyPair& Pty;
  int64_t UnplugAfter;
  std::mutex SeenLock;
  std::string Seen;  // every byte the device got
  int64_t Sent = 0;
  pid_t Pid = -1;
  int ToEngine = -1, FromEngine = -1;
  std::atomic<bool> Stop{false};
  std::thread Relay;
};

// The window's part: the readable watch and the housekeeping tick's port
// read step and drain, with the transfer as the read step's hook.
class TerminalSide {
 public:
  explicit TerminalSide(const std::string& path) {
    ResetAllState();
    ReleaseClock();  // the engines and the pacing run in real time
    OpenPort(path, 115200, 8, 0, 1);
    RxRing.Hook = &Transfer;
    Port.BeforeClose = [this] {
      Transfer.PortClosing();
      delete Watch;
      Watch = nullptr;
    };
    Watch = new QSocketNotifier(Port.PortHandle, QSocketNotifier::Read);
    QObject::connect(Watch, &QSocketNotifier::activated, [this] { ReadStep(); });
    Transfer.OnRoom = [this] {
      if (Watch) Watch->setEnabled(true);
    };
    QObject::connect(&Tick, &QTimer::timeout, [this] {
      DrainTxQueue();
      ReadStep();
    });
    Tick.start(15);
  }
  ~TerminalSide() {
    RxRing.Hook = nullptr;
    Port.BeforeClose = nullptr;
    delete Watch;
    ClosePort();
  }
  void ReadStep() {
    PortReadStep();
    if (Watch && (PortHungUp() || ReceiveRoom() == 0)) Watch->setEnabled(false);
    if (Watch && ReceiveRoom() > 0) Watch->setEnabled(true);
  }
  // Runs the event loop until the transfer has ended, or until `until` holds.
  bool RunUntilDone(int seconds = 120, const std::function<bool()>& until = {}) {
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      if (until ? until() : !Transfer.Running()) loop.quit();
    });
    poll.start(5);
    QTimer::singleShot(seconds * 1000, &loop, &QEventLoop::quit);
    loop.exec();
    return until ? until() : !Transfer.Running();
  }

  TFileTransfer Transfer;
  QSocketNotifier* Watch = nullptr;
  QTimer Tick;
};

struct TProtocolCase {
  TTransferProtocol Protocol;
  const char* Sender;    // the device's engine that sends to us
  const char* Receiver;  // the device's engine that receives from us
  int Block;             // XMODEM pads the last block to this many bytes; 0: exact
};

const TProtocolCase Cases[] = {
    {TTransferProtocol::Xmodem, "sx", "rx", 128},
    {TTransferProtocol::Xmodem1K, "sx -k", "rx", 1024},
    {TTransferProtocol::Ymodem, "sb", "rb", 0},
    {TTransferProtocol::Zmodem, "sz", "rz", 0},
    {TTransferProtocol::Kermit, "gkermit -X -i -s", "gkermit -X -i -r", 0},
};

std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    words.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

// XMODEM carries whole blocks: the file comes back padded with SUB (0x1A)
// to the block size (an empty file as nothing). Everything else is exact.
void ExpectSameFile(const std::string& sent, const std::string& got, int block,
                    const std::string& what) {
  if (block == 0 || sent.empty()) {
    EXPECT_TRUE(got == sent) << what << ": " << got.size() << " bytes, expected " << sent.size();
    return;
  }
  ASSERT_GE(got.size(), sent.size()) << what;
  EXPECT_TRUE(got.compare(0, sent.size(), sent) == 0) << what << ": contents differ";
  EXPECT_LT(got.size() - sent.size(), size_t(block)) << what;
  EXPECT_EQ(got.find_first_not_of('\x1A', sent.size()), std::string::npos) << what;
}

bool EnginesInstalled() {
  for (const char* p : {"sx", "rx", "sb", "rb", "sz", "rz", "gkermit"})
    if (!Installed(p)) return false;
  return true;
}

}  // namespace

class FileTransferBothWays : public ::testing::TestWithParam<TProtocolCase> {};

// Each protocol both ways, byte for byte, an empty file and 1 MiB included.
TEST_P(FileTransferBothWays, AgainstTheRealEngines) {
  if (!EnginesInstalled()) GTEST_SKIP() << "lrzsz or gkermit is not installed";
  const TProtocolCase& c = GetParam();
  const size_t sizes[] = {0, 1, 1000, 1048576};
  {
    for (size_t size : sizes) {
      const std::string what =
          std::string(ProtocolCaption(c.Protocol)) + " " + std::to_string(size) + " bytes";
      const std::string data = Bytes(size, unsigned(size) + 7);
      {  // We send, the device receives.
        TempFolder ours, device;
        WriteAll(ours.Path / "blink.bin", data);
        PtyPair pty;
        TerminalSide terminal(pty.SlavePath);
        std::vector<std::string> argv = Words(c.Receiver);
        if (c.Block) argv.insert(argv.end(), {"-c", "blink.bin"});
        DeviceEngine engine(pty, argv, device.Path);
        ASSERT_EQ(terminal.Transfer.StartSend(c.Protocol, (ours.Path / "blink.bin").string()), "")
            << what;
        ASSERT_TRUE(terminal.RunUntilDone()) << what;
        EXPECT_TRUE(terminal.Transfer.Succeeded) << what << ": " << terminal.Transfer.EndLine;
        EXPECT_EQ(terminal.Transfer.EndLine.rfind(
                      "sent blink.bin, " + std::to_string(size) + " bytes in ", 0),
                  0u)
            << terminal.Transfer.EndLine;
        EXPECT_EQ(engine.Wait(), 0) << what;
        ExpectSameFile(data, ReadAll(device.Path / "blink.bin"), c.Block, "sent " + what);
        EXPECT_TRUE(PortOnline()) << what;
      }
      {  // The device sends, we receive.
        TempFolder ours, device;
        WriteAll(device.Path / "board.bin", data);
        PtyPair pty;
        TerminalSide terminal(pty.SlavePath);
        std::vector<std::string> argv = Words(c.Sender);
        argv.push_back("board.bin");
        ASSERT_EQ(terminal.Transfer.StartReceive(c.Protocol, ours.Path.string(), "board.bin"), "")
            << what;
        DeviceEngine engine(pty, argv, device.Path);
        ASSERT_TRUE(terminal.RunUntilDone()) << what;
        EXPECT_TRUE(terminal.Transfer.Succeeded) << what << ": " << terminal.Transfer.EndLine;
        EXPECT_EQ(engine.Wait(), 0) << what;
        ExpectSameFile(data, ReadAll(ours.Path / "board.bin"), c.Block, "received " + what);
        EXPECT_EQ(terminal.Transfer.FileName, "board.bin") << what;
        EXPECT_TRUE(PortOnline()) << what;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Protocols, FileTransferBothWays, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<TProtocolCase>& row) {
                           std::string name = ProtocolCaption(row.param.Protocol);
                           name.erase(std::remove(name.begin(), name.end(), '-'), name.end());
                           return name;
                         });

// Raw: the file's bytes unchanged, at the port's pace (115200 baud: 11520
// bytes a second, so 4 KiB take about 0.36 s).
TEST(FileTransfer, RawSendsTheBytesAsTheyArePacedByTheRate) {
  TempFolder ours;
  const std::string data = Bytes(4096, 3);
  WriteAll(ours.Path / "raw.bin", data);
  PtyPair pty;
  TerminalSide terminal(pty.SlavePath);
  ASSERT_EQ(terminal.Transfer.StartSend(TTransferProtocol::Raw, (ours.Path / "raw.bin").string()),
            "");
  std::string got;
  const auto start = std::chrono::steady_clock::now();
  const bool ended = terminal.RunUntilDone(30, [&] {
    got += pty.Drain(0);
    return got.size() >= data.size() && !terminal.Transfer.Running();
  });
  ASSERT_TRUE(ended);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  got += pty.Drain(50);
  EXPECT_TRUE(got == data);
  EXPECT_TRUE(terminal.Transfer.Succeeded) << terminal.Transfer.EndLine;
  EXPECT_GE(seconds, 0.3) << "not paced";
}

// Cancel in the middle: the device's receiver is told (it ends with an
// error), the engine is gone, and the port carries on for the screen.
TEST(FileTransfer, CancelInTheMiddleTellsTheDeviceAndKeepsThePort) {
  if (!EnginesInstalled()) GTEST_SKIP() << "lrzsz or gkermit is not installed";
  for (TTransferProtocol protocol : {TTransferProtocol::Xmodem, TTransferProtocol::Zmodem}) {
    const std::string what = ProtocolCaption(protocol);
    TempFolder ours, device;
    WriteAll(ours.Path / "big.bin", Bytes(8 << 20, 9));
    PtyPair pty;
    TerminalSide terminal(pty.SlavePath);
    std::vector<std::string> argv = protocol == TTransferProtocol::Xmodem
                                        ? std::vector<std::string>{"rx", "-c", "big.bin"}
                                        : std::vector<std::string>{"rz"};
    DeviceEngine engine(pty, argv, device.Path);
    ASSERT_EQ(terminal.Transfer.StartSend(protocol, (ours.Path / "big.bin").string()), "");
    ASSERT_TRUE(terminal.RunUntilDone(60, [&] { return terminal.Transfer.WireOut > 65536; }))
        << what;
    const pid_t pid = terminal.Transfer.EnginePid();
    ASSERT_GT(pid, 0);
    terminal.Transfer.Cancel();
    ASSERT_TRUE(terminal.RunUntilDone(30)) << what;
    EXPECT_FALSE(terminal.Transfer.Succeeded);
    EXPECT_EQ(terminal.Transfer.EndLine.rfind("cancelled: big.bin, ", 0), 0u)
        << terminal.Transfer.EndLine;
    // The device got the cancel, a run of CANs after the blocks: what a
    // receiver ends on (an lrzsz receiver that has just found a bad block
    // may first wait for its own timeout, which is not ours to shorten).
    EXPECT_TRUE(terminal.RunUntilDone(10, [&] { return engine.Got(std::string(8, '\x18')); }))
        << what;
    EXPECT_NE(kill(pid, 0), 0) << "the engine still runs";
    ASSERT_TRUE(PortOnline());
    // The screen gets what the device sends next.
    RxRing.Hook = nullptr;
    EmptyRing();
    pty.Write("OK\r\n");
    ASSERT_TRUE(terminal.RunUntilDone(10, [] { return RingFill() >= 4; })) << what;
    RxRing.Hook = &terminal.Transfer;
  }
}

// Without the engine installed: a message naming the Debian package, nothing started.
TEST(FileTransfer, AMissingEngineNamesItsPackage) {
  TempFolder ours, empty;
  WriteAll(ours.Path / "a.bin", "abc");
  PtyPair pty;
  TerminalSide terminal(pty.SlavePath);
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", empty.Path.c_str(), 1);
  const struct {
    TTransferProtocol Protocol;
    bool Sending;
    const char* Program;
    const char* Package;
  } rows[] = {
      {TTransferProtocol::Xmodem, true, "sx", "lrzsz"},
      {TTransferProtocol::Xmodem1K, false, "rx", "lrzsz"},
      {TTransferProtocol::Ymodem, true, "sb", "lrzsz"},
      {TTransferProtocol::Zmodem, false, "rz", "lrzsz"},
      {TTransferProtocol::Kermit, true, "gkermit", "gkermit"},
  };
  for (const auto& row : rows) {
    const std::string message =
        row.Sending ? terminal.Transfer.StartSend(row.Protocol, (ours.Path / "a.bin").string())
                    : terminal.Transfer.StartReceive(row.Protocol, ours.Path.string(), "a2.bin");
    EXPECT_NE(message.find(std::string(row.Program) + ", which is not installed"),
              std::string::npos)
        << message;
    EXPECT_NE(message.find(std::string("install the Debian package ") + row.Package),
              std::string::npos)
        << message;
    EXPECT_FALSE(terminal.Transfer.Running());
  }
  setenv("PATH", path.c_str(), 1);
}

// The device unplugged mid-transfer, or the engine killed: the transfer
// ends with a reason, the engine is ended, and the next transfer works.
TEST(FileTransfer, AnUnplugOrAKilledEngineEndsItWithAReason) {
  if (!EnginesInstalled()) GTEST_SKIP() << "lrzsz or gkermit is not installed";
  MessageCapture boxes;
  TempFolder ours, device;
  WriteAll(device.Path / "big.bin", Bytes(4 << 20, 5));
  pid_t pid = -1;
  {
    PtyPair pty;
    TerminalSide terminal(pty.SlavePath);
    ASSERT_EQ(terminal.Transfer.StartReceive(TTransferProtocol::Zmodem, ours.Path.string()), "");
    DeviceEngine engine(pty, {"sz", "big.bin"}, device.Path, 200000);
    ASSERT_TRUE(terminal.RunUntilDone(60));
    EXPECT_FALSE(terminal.Transfer.Succeeded);
    EXPECT_NE(terminal.Transfer.EndLine.find("the port closed"), std::string::npos)
        << terminal.Transfer.EndLine;
    EXPECT_FALSE(PortOnline());
    pid = terminal.Transfer.EnginePid();
    // The engine is ended and reaped.
    ASSERT_TRUE(terminal.RunUntilDone(10, [&] { return terminal.Transfer.EnginePid() < 0; }));
  }
  if (pid > 0) {
    EXPECT_NE(kill(pid, 0), 0);
  }
  {  // A killed engine; the port stays online.
    PtyPair pty;
    TerminalSide terminal(pty.SlavePath);
    ASSERT_EQ(terminal.Transfer.StartReceive(TTransferProtocol::Zmodem, ours.Path.string()), "");
    DeviceEngine engine(pty, {"sz", "big.bin"}, device.Path);
    ASSERT_TRUE(terminal.RunUntilDone(60, [&] { return terminal.Transfer.WireIn > 100000; }));
    kill(terminal.Transfer.EnginePid(), SIGKILL);
    ASSERT_TRUE(terminal.RunUntilDone(30));
    EXPECT_FALSE(terminal.Transfer.Succeeded);
    EXPECT_NE(terminal.Transfer.EndLine.find("rz was ended by signal 9"), std::string::npos)
        << terminal.Transfer.EndLine;
    EXPECT_TRUE(PortOnline());
  }
  {  // And the next transfer goes through.
    PtyPair pty;
    TerminalSide terminal(pty.SlavePath);
    WriteAll(ours.Path / "small.bin", Bytes(3000, 1));
    DeviceEngine engine(pty, {"rz"}, device.Path);
    ASSERT_EQ(
        terminal.Transfer.StartSend(TTransferProtocol::Zmodem, (ours.Path / "small.bin").string()),
        "");
    ASSERT_TRUE(terminal.RunUntilDone(60));
    EXPECT_TRUE(terminal.Transfer.Succeeded) << terminal.Transfer.EndLine;
    EXPECT_EQ(engine.Wait(), 0);
    EXPECT_TRUE(ReadAll(device.Path / "small.bin") == ReadAll(ours.Path / "small.bin"));
  }
}

// A receive that cannot write: refused with the reason before anything
// starts, or (a name the engine cannot create) ended with the engine's reason.
TEST(FileTransfer, AReceiveThatCannotWriteSaysWhy) {
  if (!EnginesInstalled()) GTEST_SKIP() << "lrzsz or gkermit is not installed";
  TempFolder ours;
  fs::create_directory(ours.Path / "locked");
  fs::permissions(ours.Path / "locked", fs::perms::owner_read | fs::perms::owner_exec);
  WriteAll(ours.Path / "plain", "x");
  PtyPair pty;
  TerminalSide terminal(pty.SlavePath);
  if (access((ours.Path / "locked").c_str(), W_OK) != 0) {
    const std::string m =
        terminal.Transfer.StartReceive(TTransferProtocol::Zmodem, (ours.Path / "locked").string());
    EXPECT_NE(m.find("Cannot receive into " + (ours.Path / "locked").string()), std::string::npos);
    EXPECT_NE(m.find("Permission denied"), std::string::npos) << m;
  }  // as root the folder is writable all the same: the other two ways still fail
  const std::string m =
      terminal.Transfer.StartReceive(TTransferProtocol::Zmodem, (ours.Path / "plain").string());
  EXPECT_NE(m.find("not a folder"), std::string::npos) << m;
  EXPECT_FALSE(terminal.Transfer.Running());
  // XMODEM into a name that is a folder: rx cannot create it.
  fs::create_directory(ours.Path / "taken.bin");
  TempFolder device;
  WriteAll(device.Path / "board.bin", Bytes(2000, 2));
  ASSERT_EQ(
      terminal.Transfer.StartReceive(TTransferProtocol::Xmodem, ours.Path.string(), "taken.bin"),
      "");
  DeviceEngine engine(pty, {"sx", "board.bin"}, device.Path);
  ASSERT_TRUE(terminal.RunUntilDone(60));
  EXPECT_FALSE(terminal.Transfer.Succeeded);
  EXPECT_NE(terminal.Transfer.EndLine.find("rx ended with status"), std::string::npos)
      << terminal.Transfer.EndLine;
  EXPECT_TRUE(PortOnline());
  if (access((ours.Path / "locked").c_str(), W_OK) == 0)
    GTEST_SKIP() << "running as root: a folder without write permission is writable all the same";
}

// The ZMODEM sender's first header, whole or split between reads, among
// other bytes; near misses are not it.
TEST(FileTransfer, ZmodemStartIsSeenSplitAnywhere) {
  const std::string header =
      "**\x18"
      "B00";
  const struct {
    std::string Stream;
    bool Seen;
  } rows[] = {
      {"rz\r" + header + "000000000000\r\x8a\x11", true},
      {"***" + header.substr(2), true},
      {"**\x18"
       "B01",
       false},
      {"*\x18"
       "B00",
       false},
      {"** B00", false},
  };
  for (const auto& row : rows)
    for (size_t cut = 0; cut <= row.Stream.size(); ++cut) {
      TZmodemStartWatch watch;
      const auto* bytes = reinterpret_cast<const uint8_t*>(row.Stream.data());
      const bool first = watch.Feed(bytes, int32_t(cut));
      const bool second = watch.Feed(bytes + cut, int32_t(row.Stream.size() - cut));
      EXPECT_EQ(first || second, row.Seen) << row.Stream << " cut at " << cut;
    }
}
