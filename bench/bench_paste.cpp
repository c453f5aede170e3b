// Paste figures, printed: the time to read and clean a 50 MB file and what
// of that falls on the interface thread (with the memory it takes), and the
// time to paste the 300-line BASIC program into an echoing device at 115200
// baud, as ratios to the floor the pacing allows and to the wire time.
// Usage: bench_paste [program.bas]
#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "app/paste_engine.h"
#include "common/clock.h"
#include "decoders/vt_decoder.h"
#include "link/rx_ring.h"
#include "link/serial_port.h"

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

long PeakRssKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// --- 50 MB: cleaning, the interface thread's share, memory ------------------
void CleaningFigures(const std::string& program) {
  const std::string path = "/tmp/vantrel_bench_paste_50mb.bas";
  const size_t size = 50u * 1000 * 1000;
  {
    std::ofstream out(path, std::ios::binary);
    for (size_t n = 0; n < size; n += program.size() + 2) out << program << "\r\n";
  }
  const size_t fileSize = size_t(std::ifstream(path, std::ios::binary | std::ios::ate).tellg());

  // Through PreparePaste as the window uses it (first, while the peak memory
  // is still that of the program): what the interface thread spends in each
  // call while a worker reads and cleans, up to the first byte sent to a
  // device, and in the cancel that drops the text.
  int master = -1, slave = -1;
  char name[256];
  if (openpty(&master, &slave, name, nullptr, nullptr) != 0) return;
  close(slave);
  OpenPort(name, 115200, 8, 0, 1);
  const long rssBefore = PeakRssKiB();
  int32_t interval = PasteIdleInterval;
  size_t cleanedSize = 0;
  double longestCall = 0;
  int calls = 0;
  const auto t0 = Clock::now();
  auto timed = [&](auto&& f) {
    const auto c0 = Clock::now();
    f();
    longestCall = std::max(longestCall, MsSince(c0));
    ++calls;
  };
  timed([&] { PreparePasteFromFile(path); });
  while (Paste.PastePos < 2) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    timed([&] { PasteTick(interval); });
  }
  const double ready = MsSince(t0);
  cleanedSize = size_t(Paste.PasteLength);
  timed([] { CancelPaste(); });
  const long rssAfter = PeakRssKiB();
  ClosePort();
  close(master);
  std::printf(
      "prepare_50MB: first byte sent after %.1f ms; interface thread: %d calls, longest "
      "%.3f ms; "
      "peak memory +%.1f MB (cleaned text %.1f MB)\n",
      ready, calls, longestCall, (rssAfter - rssBefore) / 1024.0, cleanedSize / 1048576.0);

  double best = 1e9;
  const int runs = 5;
  for (int i = 0; i < runs; ++i) {
    std::string cleaned;
    const auto r0 = Clock::now();
    ReadPasteFile(path, cleaned);
    best = std::min(best, MsSince(r0));
    cleanedSize = cleaned.size();
  }
  std::printf("clean_50MB: file %zu bytes -> %zu cleaned, best of %d: %.1f ms (%.0f MB/s)\n",
              fileSize, cleanedSize, runs, best, fileSize / best / 1000.0);

  unlink(path.c_str());
}

// --- 300 lines into an echoing device at 115200 baud -----------------------
std::atomic<bool> DeviceRunning{true};

// Plays a board at 115200 baud: what arrives takes its wire time to come in,
// each byte is echoed, CR as CR LF.
void EchoDevice(int master) {
  const double byteUs = 10.0 * 1e6 / 115200;
  char buf[4096];
  while (DeviceRunning) {
    const ssize_t n = read(master, buf, sizeof buf);
    if (n <= 0) {
      std::this_thread::sleep_for(std::chrono::microseconds(200));
      continue;
    }
    std::string echo;
    for (ssize_t i = 0; i < n; ++i) {
      echo += buf[i];
      if (buf[i] == '\r') echo += '\n';
    }
    std::this_thread::sleep_for(std::chrono::microseconds(int64_t(echo.size() * byteUs)));
    size_t done = 0;
    while (done < echo.size()) {
      const ssize_t w = write(master, echo.data() + done, echo.size() - done);
      if (w > 0) done += size_t(w);
    }
  }
}

// phaseMs: how long after the port read's timer the paste timer starts. In
// the window both start together (and 300 is a multiple of 15), so the paste
// tick comes right after the port read that saw the echo.
void PasteFigures(const std::string& program, int phaseMs) {
  int master = -1, slave = -1;
  char name[256];
  if (openpty(&master, &slave, name, nullptr, nullptr) != 0) {
    std::printf("paste_300_lines: no pseudo-terminal here, skipped\n");
    return;
  }
  fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
  close(slave);
  OpenPort(name, 115200, 8, 0, 1);
  std::thread device(EchoDevice, master);

  const std::string cleaned = CleanPasteFile(program);
  // As in the window: the port read every 15 ms (the ring is then emptied, as
  // the processing tick would), the paste tick on Timer3.
  QTimer timer1, timer3;
  timer1.setTimerType(Qt::PreciseTimer);
  timer3.setTimerType(Qt::PreciseTimer);
  timer1.setInterval(15);
  timer3.setInterval(PasteIdleInterval);
  Clock::time_point first, lineMode, end;
  int32_t linePos = 0;
  bool started = false;
  QObject::connect(&timer1, &QTimer::timeout, [] {
    PortReadStep();
    EmptyRing();
  });
  QObject::connect(&timer3, &QTimer::timeout, [&] {
    const bool sending = PasteInProgress();
    if (sending && !started) {
      started = true;
      first = Clock::now();
    }
    if (sending && !linePos && Paste.PastePos > 1 && Elapsed(VtDecoder.LastSequenceTime) > 1000) {
      linePos = Paste.PastePos;
      lineMode = Clock::now();
    }
    int32_t interval = timer3.interval();
    PasteTick(interval);
    if (interval != timer3.interval()) timer3.setInterval(interval);
    if (sending && !PasteInProgress()) {
      end = Clock::now();
      QCoreApplication::quit();
    }
  });
  timer1.start();
  QTimer::singleShot(phaseMs, Qt::PreciseTimer, [&] { timer3.start(); });
  PreparePasteFromText(std::string());  // nothing: warms up the worker path
  WaitPastePrepared();
  Paste.PasteText = cleaned;  // as PreparePaste leaves it
  Paste.PasteLength = int32_t(cleaned.size());
  Paste.PastePos = 1;
  QCoreApplication::exec();
  DeviceRunning = false;
  device.join();
  DeviceRunning = true;
  ClosePort();
  close(master);

  // The floor: one burst per 15 ms tick (a line over 160 bytes takes two).
  int lines = 0, bursts = 0, run = 0;
  for (size_t i = size_t(linePos - 1); i < cleaned.size(); ++i) {
    ++run;
    const uint8_t c = uint8_t(cleaned[i]);
    if (c < 32 || run == 160) {
      ++bursts;
      lines += c == '\r';
      run = 0;
    }
  }
  if (run) ++bursts;
  const size_t lineBytes = cleaned.size() - size_t(linePos - 1);
  // Measured to the end of the last burst's tick.
  const double lineMs = std::chrono::duration<double, std::milli>(end - lineMode).count() + 15;
  const double totalMs = std::chrono::duration<double, std::milli>(end - first).count();
  const double floorMs = bursts * 15.0;
  const double wireMs = lineBytes * 10.0 * 1000 / 115200;
  std::printf(
      "paste_300_lines (paste tick %d ms after the port read): %zu bytes in %.0f ms (first "
      "second one byte a tick: %d bytes)\n"
      "  line mode: %d lines, %d bursts, %zu bytes in %.0f ms = %.2f x the floor (%.0f ms, one "
      "burst a 15 ms tick), %.2f x the wire time (%.0f ms at 115200 baud)\n",
      phaseMs, cleaned.size(), totalMs, linePos - 1, lines, bursts, lineBytes, lineMs,
      lineMs / floorMs, floorMs, lineMs / wireMs, wireMs);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const std::string path =
      argc > 1 ? argv[1] : std::string(VANTREL_SOURCE_DIR) + "/tests/xvfb/paste_program.bas";
  const std::string program = ReadAll(path);
  if (program.empty()) {
    std::printf("no program at %s\n", path.c_str());
    return 0;
  }
  PasteFigures(program, 0);
  PasteFigures(program, 13);  // the worst case: the echo just misses the port read
  CleaningFigures(program);
  return 0;
}
