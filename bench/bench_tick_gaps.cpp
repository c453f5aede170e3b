// The longest wait of the interface thread of the real main window, as the
// longest gap between two ticks of a 5 ms timer of the benchmark's own
// (the window's timers sleep while they have nothing to do, so their own
// gaps tell nothing), in three situations: a device
// that has stopped reading while keys, paste bursts and its own requests
// (cursor-position report, ENQ) keep asking to send; a device that floods
// as fast as the pseudo-terminal takes it; and a message box left open after
// the device vanished. Prints one line per situation.
// Usage: build/bench/bench_tick_gaps [seconds per situation, default 3]
// (offscreen by default; QT_QPA_PLATFORM=xcb under Xvfb for a real window).
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "link/serial_port.h"
#include "streams.h"
#include "support/pty_pair.h"
#include "ui/main_window.h"
#include "ui/ui_message_box.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

struct TGaps {
  double Longest = 0;  // ms between two probe ticks
  long Ticks = 0;      // probe ticks seen
};

constexpr int ProbeMs = 5;  // the probe timer's interval

// Runs the event loop for `seconds` and records the gaps between the probe's ticks.
TGaps Measure(double seconds) {
  TGaps gaps;
  Clock::time_point last{};
  QTimer probe;
  probe.setTimerType(Qt::PreciseTimer);
  QObject::connect(&probe, &QTimer::timeout, [&] {
    const Clock::time_point now = Clock::now();
    if (gaps.Ticks++ > 0) gaps.Longest = std::max(gaps.Longest, Ms(now - last));
    last = now;
  });
  probe.start(ProbeMs);
  QEventLoop loop;
  QTimer::singleShot(int(seconds * 1000), &loop, &QEventLoop::quit);
  loop.exec();
  probe.stop();
  // A tick that never came back counts up to the end.
  if (gaps.Ticks > 0) gaps.Longest = std::max(gaps.Longest, Ms(Clock::now() - last));
  return gaps;
}

void Print(const char* what, const TGaps& g, const std::string& extra) {
  std::printf("%-10s longest gap between %d ms probe ticks %6.1f ms over %ld ticks%s\n", what,
              ProbeMs, g.Longest, g.Ticks, extra.c_str());
  std::fflush(stdout);
}

void Stalled(double seconds) {
  PtyPair device;  // its master side is never read
  fcntl(device.Master, F_SETFL, O_NONBLOCK);
  OpenPort(device.SlavePath, 115200, 8, 0, 1);
  long keys = 0, keysTaken = 0, bursts = 0, burstsTaken = 0;
  QTimer typist;
  QObject::connect(&typist, &QTimer::timeout, [&] {
    ++keys;
    keysTaken += SendToPort(ByteString("k"));
    ++bursts;
    burstsTaken += SendToPortCount(ByteString(std::string(200, 'p'))) > 0;
    // The device asks for replies the terminal owes it.
    (void)!write(device.Master,
                 "\x1b[6n\x05"
                 "text\r\n",
                 12);
  });
  typist.start(5);
  const TGaps g = Measure(seconds);
  typist.stop();
  Print("stalled", g,
        ", keys taken " + std::to_string(keysTaken) + "/" + std::to_string(keys) +
            ", bursts taken " + std::to_string(burstsTaken) + "/" + std::to_string(bursts) +
            ", queued " + std::to_string(TxQueue.Count) + " bytes");
  ClosePort();
}

void Flooding(double seconds) {
  PtyPair device;
  fcntl(device.Master, F_SETFL, O_NONBLOCK);
  OpenPort(device.SlavePath, 115200, 8, 0, 1);
  const std::string stream = TextFillStream() + "\x1b[6n\x05";
  std::atomic<bool> stop{false};
  std::atomic<long> written{0}, replies{0};
  std::thread flood([&] {
    size_t pos = 0;
    char buf[4096];
    while (!stop) {
      pollfd p{device.Master, POLLIN | POLLOUT, 0};
      if (poll(&p, 1, 10) <= 0) continue;
      if (p.revents & POLLIN) {
        const ssize_t n = read(device.Master, buf, sizeof buf);
        if (n > 0) replies += n;
      }
      if (p.revents & POLLOUT) {
        const ssize_t n =
            write(device.Master, stream.data() + pos, std::min<size_t>(4096, stream.size() - pos));
        if (n > 0) {
          written += n;
          pos = (pos + size_t(n)) % stream.size();
        }
      }
      if (p.revents & (POLLHUP | POLLERR)) break;
    }
  });
  const TGaps g = Measure(seconds);
  stop = true;
  flood.join();
  Print("flooding", g,
        ", device sent " + std::to_string(written / 1024) + " KiB (" +
            std::to_string(long(written / 1024 / seconds)) + " KiB/s), got " +
            std::to_string(replies) + " reply bytes");
  ClosePort();
}

void BoxOpen(TForm1& form, double seconds) {
  PtyPair device;
  OpenPort(device.SlavePath, 115200, 8, 0, 1);
  QEventLoop settle;
  QTimer::singleShot(100, &settle, &QEventLoop::quit);
  settle.exec();
  device.HangUp();  // the next read step finds the device gone and reports it
  bool boxSeen = false, offlineUnderBox = false;
  QTimer watcher;
  QObject::connect(&watcher, &QTimer::timeout, [&] {
    if (QApplication::activeModalWidget()) {
      boxSeen = true;
      offlineUnderBox = form.windowTitle().startsWith("Vantrel (LINUX)");
    }
  });
  watcher.start(50);
  // The box runs its own event loop inside the measuring one: it is closed
  // shortly before the measurement ends, or that could not end.
  QTimer::singleShot(int(seconds * 1000) - 100, [] {
    if (QWidget* box = QApplication::activeModalWidget()) box->close();
  });
  const TGaps g = Measure(seconds);
  watcher.stop();
  Print("box open", g,
        std::string(", box ") + (boxSeen ? "open" : "NOT open") + ", caption " +
            (offlineUnderBox ? "offline" : "NOT offline") + " under it");
}

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  const double seconds = argc > 1 ? std::atof(argv[1]) : 3.0;
  QApplication app(argc, argv);
  InstallMessageBoxHandler();
  TForm1 form;
  form.show();
  Stalled(seconds);
  Flooding(seconds);
  BoxOpen(form, seconds);
  return 0;
}
