// Auto-reconnect with the real main window: a board on a socat pty pair
// behind a link in a folder that goes away and comes back (socat ended, the
// folder removed; then made again and socat restarted). Prints the time from
// the path reappearing to the board's first byte on the screen, median and
// worst over the cycles, whether the log kept every byte once, and the
// program's CPU use while waiting for the port beside its use while offline
// and not waiting.
// Usage: build/bench/bench_reconnect [cycles, default 20] [seconds of CPU sampling, default 10]
// (offscreen by default; QT_QPA_PLATFORM=xcb under Xvfb for a real window).
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/connect_state.h"
#include "app/link_options.h"
#include "app/log_file.h"
#include "link/serial_port.h"
#include "support/fixtures.h"
#include "ui/main_window.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The board: a socat pair in Dir; the program opens Dir/ttyV0, the board Dir/ttyV1.
class SocatBoard {
 public:
  explicit SocatBoard(fs::path dir) : Dir(std::move(dir)) {}
  ~SocatBoard() { Unplug(); }
  std::string ProgramSide() const { return (Dir / "ttyV0").string(); }
  // Makes the folder and starts socat; returns without waiting for the links.
  void Plug() {
    fs::create_directories(Dir);
    const std::string a = "pty,raw,echo=0,link=" + (Dir / "ttyV0").string();
    const std::string b = "pty,raw,echo=0,link=" + (Dir / "ttyV1").string();
    Pid = fork();
    if (Pid == 0) {
      const int null = open("/dev/null", O_WRONLY);
      dup2(null, 2);
      execlp("socat", "socat", a.c_str(), b.c_str(), nullptr);
      _exit(127);
    }
  }
  // Waits (busy, in a thread of its own) for the program's link; its time.
  Clock::time_point WaitForPath() const {
    const std::string path = ProgramSide();
    struct stat st;
    while (stat(path.c_str(), &st) != 0)
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    return Clock::now();
  }
  // Opens the board's side raw (waiting for its link).
  int OpenBoardSide() const {
    const std::string path = (Dir / "ttyV1").string();
    int fd;
    while ((fd = open(path.c_str(), O_RDWR | O_NOCTTY)) < 0)
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    termios t;
    tcgetattr(fd, &t);
    cfmakeraw(&t);
    tcsetattr(fd, TCSANOW, &t);
    return fd;
  }
  void Unplug() {
    if (Pid > 0) {
      kill(Pid, SIGTERM);
      waitpid(Pid, nullptr, 0);
      Pid = -1;
    }
    std::error_code ignored;
    fs::remove_all(Dir, ignored);
  }
  fs::path Dir;
  pid_t Pid = -1;
};

bool RunUntil(const std::function<bool()>& done, int ms) {
  QElapsedTimer t;
  t.start();
  while (!done() && t.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 1);
  return done();
}

std::string ScreenText() {
  std::string s;
  for (int row = 1; row <= 24; ++row) s += ScreenLine(row) + "\n";
  return s;
}

double CpuSeconds() {
  rusage u;
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// The program's CPU use, as a share of one core, over `seconds` of its event loop.
double CpuShare(double seconds) {
  const double before = CpuSeconds();
  const Clock::time_point start = Clock::now();
  QEventLoop loop;
  QTimer::singleShot(int(seconds * 1000), &loop, &QEventLoop::quit);
  loop.exec();
  return 100.0 * (CpuSeconds() - before) / (Ms(Clock::now() - start) / 1000.0);
}

void WriteAll(int fd, const std::string& s) {
  size_t done = 0;
  while (done < s.size()) {
    const ssize_t n = write(fd, s.data() + done, s.size() - done);
    if (n > 0) done += size_t(n);
  }
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  const int cycles = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
  const double seconds = argc > 2 ? std::max(1.0, std::atof(argv[2])) : 10.0;
  if (std::system("command -v socat >/dev/null 2>&1") != 0) {
    std::printf("socat is not installed: nothing measured\n");
    return 0;
  }
  char made[] = "/tmp/vantrel-bench-reconnect-XXXXXX";
  const fs::path root = mkdtemp(made);
  setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
  QApplication app(argc, argv);
  ResetAllState();
  const std::vector<std::pair<std::string, std::string>> reconnectOn = {{ReconnectKey, "1"}};
  TForm1 form(reconnectOn);
  form.show();

  SocatBoard board(root / "dev");
  board.Plug();
  board.WaitForPath();
  int boardFd = board.OpenBoardSide();
  ConnectState.ConnectPortName = board.ProgramSide();
  ConnectState.ConnectBaud = 115200;
  ConnectToChosenPort();
  form.SyncPortNotifier();
  if (!PortOnline()) {
    std::printf("could not connect to %s\n", board.ProgramSide().c_str());
    return 0;
  }
  const std::string logPath = (root / "board.log").string();
  StartLog(logPath);

  std::string expected;
  std::vector<double> times;
  int reconnected = 0;
  for (int i = 1; i <= cycles; ++i) {
    // What the board says before it goes must be on the screen first.
    const std::string tail = "tail " + std::to_string(i) + "\r\n";
    WriteAll(boardFd, tail);
    expected += tail;
    RunUntil(
        [&] { return ScreenText().find("tail " + std::to_string(i) + "\n") != std::string::npos; },
        3000);
    close(boardFd);
    board.Unplug();
    RunUntil([&] { return form.AutoReconnect.Waiting(); }, 3000);

    // Back: the board speaks as soon as its side is there.
    const std::string back = "back " + std::to_string(i) + "\r\n";
    Clock::time_point appeared;
    std::thread device([&] {
      appeared = board.WaitForPath();
      boardFd = board.OpenBoardSide();
      WriteAll(boardFd, back);
    });
    board.Plug();
    const bool shown = RunUntil(
        [&] { return ScreenText().find("back " + std::to_string(i) + "\n") != std::string::npos; },
        5000);
    const Clock::time_point seen = Clock::now();
    device.join();
    expected += back;
    if (shown) {
      ++reconnected;
      times.push_back(Ms(seen - appeared));
      if (getenv("BENCH_DEBUG") && times.back() > 50)
        std::printf("slow cycle %d: %.1f ms, last failure: %s\n", i, times.back(),
                    form.AutoReconnect.LastFailure().c_str());
    }
  }
  StopLog();
  std::ifstream in(logPath, std::ios::binary);
  std::stringstream got;
  got << in.rdbuf();

  std::sort(times.begin(), times.end());
  std::printf("reconnect cycles: %d of %d reconnected\n", reconnected, cycles);
  if (!times.empty())
    std::printf("path reappearing -> first byte on the screen: median %.1f ms, worst %.1f ms\n",
                times[times.size() / 2], times.back());
  std::printf("log: %zu of %zu bytes, %s\n", got.str().size(), expected.size(),
              got.str() == expected ? "complete, in order, none doubled" : "DIFFERENT");

  // CPU: offline and not waiting, then waiting for a path that stays away.
  close(boardFd);
  board.Unplug();
  RunUntil([&] { return form.AutoReconnect.Waiting(); }, 3000);
  const double waiting = CpuShare(seconds);
  form.DisconnectLink();
  const double idle = CpuShare(seconds);
  std::printf("CPU over %.0f s: waiting for the port %.2f %%, offline and not waiting %.2f %%\n",
              seconds, waiting, idle);
  fs::remove_all(root);
  return 0;
}
