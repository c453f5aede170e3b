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
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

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
  // Waits for the engine to end; its exit status (-1 when it was killed or
  // did not end in time).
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
    return -1;
  }

 private:
  void Run() {
    std::string toEngine, toPty;
    while (!Stop) {
      pollfd p[2] = {{Pty.Master, short(POLLIN | (toPty.empty() ? 0 : POLLOUT)), 0},
                     {FromEngine, POLLIN, 0}};
      const int nfds = FromEngine >= 0 ? 2 : 1;
      if (Pty.Master < 0) return;
      poll(p, nfds, 20);
      char buffer[65536];
      if (p[0].revents & POLLIN) {
        const ssize_t n = read(Pty.Master, buffer, sizeof buffer);
        if (n > 0) toEngine.append(buffer, size_t(n));
      }
      if (!toEngine.empty() && ToEngine >= 0) {
        const ssize_t n = write(ToEngine, toEngine.data(), toEngine.size());
        if (n > 0) toEngine.erase(0, size_t(n));
        if (n < 0 && errno == EPIPE) {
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
  // Runs the event loop until the transfer has ended (or `until` holds).
  bool RunUntilDone(int seconds = 120, const std::function<bool()>& until = {}) {
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
      if (!Transfer.Running() || (until && until())) loop.quit();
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

// Every protocol both ways, byte for byte, an empty file and 1 MiB included.
TEST(FileTransfer, EveryProtocolBothWaysAgainstTheRealEngines) {
  if (!EnginesInstalled()) GTEST_SKIP() << "lrzsz or gkermit is not installed";
  const size_t sizes[] = {0, 1, 1000, 1048576};
  for (const TProtocolCase& c : Cases)
    for (size_t size : sizes) {
      const std::string what = std::string(ProtocolCaption(c.Protocol)) + " " +
                               std::to_string(size) + " bytes";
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
        EXPECT_EQ(terminal.Transfer.EndLine.rfind("sent blink.bin, " + std::to_string(size) +
                                                      " bytes in ",
                                                  0),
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
