// Plays the device of a terminal under test and watches that terminal's
// window through the X server, for the real-window benchmark
// (bench/real_window.sh).
//
//   window_probe flood <device> <stream> <x> <y> <w> <h> [bytes] [bytes/s]
//     writes one of the benchmark streams to <device> as fast as it takes
//     them (or paced at bytes/s) and polls the screen rectangle until it
//     stops changing; prints the bytes, the seconds until the last byte was
//     written and until the picture last changed, the rate shown and the
//     lag of the picture behind the device.
//   window_probe watch <x> <y> <w> <h> <seconds>
//     polls the rectangle until it has not changed for the given seconds
//     after its first change; prints the clock time (CLOCK_MONOTONIC, s) of
//     its last change. The flood's line prints the time of its last write
//     on the same clock, so another window's catching up can be timed.
//   window_probe echo <device> <x> <y> <w> <h> <samples> [samples-file]
//     injects a key (XTest) into the focused window, echoes whatever the
//     terminal sends, and times from the injection until the pixels of the
//     cell the echo lands in change (the rectangle is the first text row of
//     80 cells); prints the median, p95 and maximum. With [samples-file]
//     it also appends every sample (ms) to that file, one a line, so the
//     rounds of a run can be pooled.
//   window_probe cells <device> <x> <y> <w> <h>
//     finds the terminal's text area inside the rectangle: the device clears
//     the screen in blue, and the pixels that turned blue are the 80 x 24
//     cells; prints "x y w h cell_w cell_h" of that area, then clears again
//     in the default colours.
//   window_probe null <device> <reader> <stream> [bytes]
//     the pseudo-terminal's own limit: writes the stream to <device> while
//     a plain reader empties <reader>, the terminal's side; prints the rate.
//   window_probe pace <device> <stream> <bytes/s> <seconds> [piece-ms]
//     writes the stream paced like a UART for that long, in pieces: every
//     piece-ms (default 1) the bytes that fell due since the last piece, as
//     a USB bridge hands them over (full-speed frames every 1 ms, a latency
//     timer every 16 ms); drops whatever comes back, without watching the
//     screen (for CPU figures).
//   window_probe fills <device> <window> <x> <y> <w> <h> <seconds>
//     floods whole-layer graphics fills (INK, then FILL, in turns of three
//     colours) for that long while pinging the window (_NET_WM_PING, which
//     the toolkit answers from its interface thread) one ping at a time;
//     waits until the layer shows the last fill's colour and prints the
//     fills written and the ping times (longest = the longest stall).
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "streams.h"

namespace {

double NowSeconds() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

int64_t NowMsInt() {
  timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

int OpenDevice(const char* path, bool nonBlocking) {
  const int fd = open(path, O_RDWR | O_NOCTTY | (nonBlocking ? O_NONBLOCK : 0));
  if (fd < 0) {
    std::perror(path);
    std::exit(2);
  }
  termios t{};
  if (tcgetattr(fd, &t) == 0) {
    cfmakeraw(&t);
    tcsetattr(fd, TCSANOW, &t);
  }
  return fd;
}

struct Rect {
  int X, Y, W, H;
};

// The rectangle of the root window as packed pixels.
class Grabber {
 public:
  Grabber(Display* d, Rect r) : D(d), R(r) {}
  std::vector<uint32_t> Grab() {
    std::vector<uint32_t> px(size_t(R.W) * R.H);
    XImage* img = XGetImage(D, DefaultRootWindow(D), R.X, R.Y, unsigned(R.W), unsigned(R.H),
                            AllPlanes, ZPixmap);
    if (!img) return px;
    for (int y = 0; y < R.H; ++y) {
      if (img->bits_per_pixel == 32) {
        std::memcpy(&px[size_t(y) * R.W], img->data + size_t(y) * img->bytes_per_line,
                    size_t(R.W) * 4);
        continue;
      }
      for (int x = 0; x < R.W; ++x) px[size_t(y) * R.W + x] = uint32_t(XGetPixel(img, x, y));
    }
    XDestroyImage(img);
    return px;
  }
  // Bounding box of the pixels that differ; w = 0 when none do.
  Rect Diff(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) const {
    int minX = R.W, minY = R.H, maxX = -1, maxY = -1;
    for (int y = 0; y < R.H; ++y)
      for (int x = 0; x < R.W; ++x)
        if (a[size_t(y) * R.W + x] != b[size_t(y) * R.W + x]) {
          minX = std::min(minX, x);
          maxX = std::max(maxX, x);
          minY = std::min(minY, y);
          maxY = std::max(maxY, y);
        }
    if (maxX < 0) return {0, 0, 0, 0};
    return {minX, minY, maxX - minX + 1, maxY - minY + 1};
  }

 private:
  Display* D;
  Rect R;
};

std::string Stream(const std::string& name) {
  if (name == "text_fill") return TextFillStream();
  if (name == "count_lines") return CountLinesStream();
  if (name == "sgr_dense") return SgrDenseStream();
  if (name == "cursor_motion") return CursorMotionStream();
  if (name == "utf8_text") return Utf8TextStream();
  std::fprintf(stderr, "unknown stream %s\n", name.c_str());
  std::exit(2);
}

int Flood(Display* d, const char* device, const std::string& name, Rect r, size_t bytes,
          double bytesPerSecond) {
  std::string stream = Stream(name);
  if (bytes > 0 && bytes < stream.size()) stream.resize(bytes);
  const int fd = OpenDevice(device, true);
  Grabber grab(d, r);
  std::atomic<bool> written{false};
  std::atomic<bool> stop{false};
  double writeEnd = 0;
  // Whatever the terminal sends back is read and dropped, so it never stalls.
  std::thread reader([&] {
    char buf[4096];
    while (!stop) {
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, 50) > 0 && (p.revents & POLLIN)) {
        if (read(fd, buf, sizeof buf) < 0 && errno != EAGAIN) break;
      } else if (p.revents & (POLLHUP | POLLERR)) {
        usleep(50000);  // no reader on the other side yet
      }
    }
  });
  std::vector<uint32_t> last = grab.Grab();
  const double start = NowSeconds();
  std::atomic<bool> stalled{false};
  std::thread writer([&] {
    // Non-blocking, so a terminal that stops reading ends the run instead
    // of hanging it.
    size_t pos = 0;
    double progress = NowSeconds();
    while (pos < stream.size()) {
      pollfd p{fd, POLLOUT, 0};
      if (poll(&p, 1, 100) <= 0) {
        if (NowSeconds() - progress > 30) {
          stalled = true;
          break;
        }
        continue;
      }
      size_t chunk = std::min<size_t>(65536, stream.size() - pos);
      if (bytesPerSecond > 0) {
        // Paced like a UART: never ahead of the line rate.
        const double due = (NowSeconds() - start) * bytesPerSecond;
        if (double(pos) >= due) {
          usleep(1000);
          progress = NowSeconds();
          continue;
        }
        chunk = std::min(chunk, size_t(due - double(pos)) + 1);
      }
      const ssize_t n = write(fd, stream.data() + pos, chunk);
      if (n < 0) {
        if (errno == EINTR || errno == EAGAIN) continue;
        std::perror("write");
        break;
      }
      pos += size_t(n);
      progress = NowSeconds();
    }
    writeEnd = NowSeconds();
    written = true;
  });
  // The picture counts as changing while more than the cursor's cell changes.
  double lastChange = start;
  const double quiet = 1.5, timeout = 600;
  for (;;) {
    usleep(20000);
    std::vector<uint32_t> now = grab.Grab();
    const Rect diff = grab.Diff(last, now);
    const double t = NowSeconds();
    if (diff.W > 30 || diff.H > 30) lastChange = t;
    last.swap(now);
    if (written && t - std::max(lastChange, writeEnd) > quiet) break;
    if (t - start > timeout) break;
  }
  writer.join();
  stop = true;
  reader.join();
  close(fd);
  if (stalled) {
    std::printf("%s stalled: the terminal stopped reading\n", name.c_str());
    return 1;
  }
  const double writeSeconds = writeEnd - start;
  const double shownSeconds = std::max(lastChange, writeEnd) - start;
  std::printf("%s bytes=%zu write_s=%.3f shown_s=%.3f KB/s=%.0f lag_s=%.3f write_end=%.3f\n",
              name.c_str(), stream.size(), writeSeconds, shownSeconds,
              double(stream.size()) / 1000.0 / shownSeconds, shownSeconds - writeSeconds, writeEnd);
  return 0;
}

int Watch(Display* d, Rect r, double quiet) {
  Grabber grab(d, r);
  std::vector<uint32_t> last = grab.Grab();
  const double start = NowSeconds();
  double lastChange = 0;
  for (;;) {
    usleep(20000);
    std::vector<uint32_t> now = grab.Grab();
    const Rect diff = grab.Diff(last, now);
    const double t = NowSeconds();
    if (diff.W > 0) lastChange = t;
    last.swap(now);
    if (lastChange > 0 && t - lastChange > quiet) break;
    if (t - start > 600) break;
  }
  std::printf("watch last_change=%.3f\n", lastChange);
  return lastChange > 0 ? 0 : 1;
}

int Echo(Display* d, const char* device, Rect r, int samples, const char* samplesFile) {
  const int fd = OpenDevice(device, true);
  std::mt19937 rng(4242);
  std::vector<double> ms, keyMs;  // until the pixels change; until the key reached the device
  int timeouts = 0;
  // The device echoes in a thread of its own, at once, so the echo never
  // waits for a screen grab in progress.
  std::atomic<bool> stop{false};
  std::atomic<double> firstByte{0};  // when the armed sample's key reached the device
  std::thread echo([&] {
    char buf[256];
    while (!stop) {
      pollfd p{fd, POLLIN, 0};
      if (poll(&p, 1, 5) <= 0) continue;
      const ssize_t n = read(fd, buf, sizeof buf);
      if (n <= 0) continue;
      if (write(fd, buf, size_t(n)) < 0) std::perror("echo");
      double zero = 0;
      firstByte.compare_exchange_strong(zero, NowSeconds());
    }
  });
  // Only the cell the echo lands in is grabbed: the k-th key after a clear
  // shows in column k of the first row. A small grab polls often, the same
  // for every terminal.
  const int cellW = std::max(1, r.W / 80);
  for (int i = 0; i < samples; ++i) {
    // A random moment, away from the half-second steps at which a blinking
    // cursor changes its cell by itself.
    usleep(useconds_t(20000 + rng() % 40000));
    while (NowMsInt() % 500 < 60 || NowMsInt() % 500 > 380) usleep(2000);
    if (i > 0 && i % 70 == 0) {
      // The watched row is full: the device clears the screen.
      if (write(fd, "\x1b[2J\x1b[H", 7) < 0) std::perror("clear");
      usleep(200000);
    }
    Grabber grab(d, Rect{r.X + (i % 70) * cellW, r.Y, cellW, r.H});
    const std::vector<uint32_t> before = grab.Grab();
    const KeySym sym = XK_a + KeySym(i % 26);
    const KeyCode code = XKeysymToKeycode(d, sym);
    firstByte = 0;
    const double t0 = NowSeconds();
    XTestFakeKeyEvent(d, code, True, CurrentTime);
    XTestFakeKeyEvent(d, code, False, CurrentTime);
    XFlush(d);
    bool seen = false;
    while (NowSeconds() - t0 < 1.0) {
      if (grab.Diff(before, grab.Grab()).W > 0) {
        ms.push_back((NowSeconds() - t0) * 1000.0);
        const double at = firstByte;
        keyMs.push_back(at > 0 ? (at - t0) * 1000.0 : -1);
        seen = true;
        break;
      }
    }
    if (!seen) ++timeouts;
  }
  stop = true;
  echo.join();
  close(fd);
  if (ms.empty()) {
    std::printf("echo samples=0 timeouts=%d\n", timeouts);
    return 1;
  }
  if (samplesFile) {
    if (FILE* f = std::fopen(samplesFile, "a")) {
      for (const double v : ms) std::fprintf(f, "%.3f\n", v);
      std::fclose(f);
    }
  }
  if (std::getenv("BENCH_VERBOSE")) {
    for (size_t i = 0; i < ms.size(); ++i) std::printf("%.2f/%.2f ", keyMs[i], ms[i]);
    std::printf("\n");
  }
  std::sort(ms.begin(), ms.end());
  auto pct = [&](double p) { return ms[std::min(ms.size() - 1, size_t(p * double(ms.size())))]; };
  std::printf("echo samples=%zu timeouts=%d median_ms=%.2f p95_ms=%.2f max_ms=%.2f\n", ms.size(),
              timeouts, pct(0.5), pct(0.95), ms.back());
  return 0;
}

// Writes all of `bytes` to a non-blocking descriptor; false when the other
// side took nothing for 30 s.
bool WriteAll(int fd, const char* bytes, size_t count) {
  size_t pos = 0;
  double progress = NowSeconds();
  while (pos < count) {
    pollfd p{fd, POLLOUT, 0};
    if (poll(&p, 1, 100) <= 0) {
      if (NowSeconds() - progress > 30) return false;
      continue;
    }
    const ssize_t n = write(fd, bytes + pos, count - pos);
    if (n < 0) {
      if (errno == EINTR || errno == EAGAIN) continue;
      return false;
    }
    pos += size_t(n);
    progress = NowSeconds();
  }
  return true;
}

int Cells(Display* d, const char* device, Rect r) {
  const int fd = OpenDevice(device, true);
  Grabber grab(d, r);
  const std::vector<uint32_t> before = grab.Grab();
  const std::string blue = "\x1b[44m\x1b[2J";
  WriteAll(fd, blue.data(), blue.size());
  usleep(400000);
  const std::vector<uint32_t> after = grab.Grab();
  // The colour most changed pixels took is the cleared background; the
  // status line and the cursor change too, in other colours.
  std::vector<uint32_t> changed;
  for (size_t i = 0; i < after.size(); ++i)
    if (after[i] != before[i]) changed.push_back(after[i] & 0xFFFFFF);
  int result = 1;
  if (!changed.empty()) {
    std::sort(changed.begin(), changed.end());
    uint32_t mode = changed[0];
    size_t best = 0;
    for (size_t i = 0, j; i < changed.size(); i = j) {
      for (j = i; j < changed.size() && changed[j] == changed[i]; ++j) {
      }
      if (j - i > best) best = j - i, mode = changed[i];
    }
    int minX = r.W, minY = r.H, maxX = -1, maxY = -1;
    for (int y = 0; y < r.H; ++y)
      for (int x = 0; x < r.W; ++x) {
        const size_t i = size_t(y) * r.W + x;
        if (after[i] != before[i] && (after[i] & 0xFFFFFF) == mode) {
          minX = std::min(minX, x), maxX = std::max(maxX, x);
          minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
      }
    const int w = maxX - minX + 1, h = maxY - minY + 1;
    std::printf("%d %d %d %d %d %d\n", r.X + minX, r.Y + minY, w, h, w / 80, h / 24);
    result = 0;
  } else {
    std::printf("cells: nothing changed\n");
  }
  const std::string reset = "\x1b[0m\x1b[2J\x1b[H";
  WriteAll(fd, reset.data(), reset.size());
  usleep(200000);
  close(fd);
  return result;
}

int Null(const char* device, const char* readerDevice, const std::string& name, size_t bytes) {
  std::string stream = Stream(name);
  if (bytes > 0 && bytes < stream.size()) stream.resize(bytes);
  const int fd = OpenDevice(device, true);
  const int in = OpenDevice(readerDevice, false);
  std::atomic<size_t> got{0};
  double lastRead = 0;
  const double start = NowSeconds();
  std::thread reader([&] {
    std::vector<char> buf(65536);
    while (got < stream.size()) {
      pollfd p{in, POLLIN, 0};
      if (poll(&p, 1, 2000) <= 0) break;  // nothing for 2 s: the rest is lost
      const ssize_t n = read(in, buf.data(), buf.size());
      if (n <= 0) break;
      got += size_t(n);
      lastRead = NowSeconds();
    }
  });
  const bool written = WriteAll(fd, stream.data(), stream.size());
  reader.join();
  close(in);
  close(fd);
  if (!written || got < stream.size()) {
    std::printf("%s stalled: the reader got %zu of %zu bytes\n", name.c_str(), size_t(got),
                stream.size());
    return 1;
  }
  const double seconds = lastRead - start;
  std::printf("%s bytes=%zu read_s=%.3f KB/s=%.0f\n", name.c_str(), stream.size(), seconds,
              double(stream.size()) / 1000.0 / seconds);
  return 0;
}

int Pace(const char* device, const std::string& name, double bytesPerSecond, double seconds,
         int pieceMs) {
  const std::string stream = Stream(name);
  const int fd = OpenDevice(device, true);
  timespec next;
  clock_gettime(CLOCK_MONOTONIC, &next);
  const double start = NowSeconds();
  size_t sent = 0;
  long pieces = 0;
  char buf[4096];
  while (NowSeconds() - start < seconds) {
    // Absolute deadlines: the pieces keep their period however long a write took.
    next.tv_nsec += long(pieceMs) * 1000000L;
    while (next.tv_nsec >= 1000000000L) next.tv_nsec -= 1000000000L, ++next.tv_sec;
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &next, nullptr) == EINTR) {
    }
    while (read(fd, buf, sizeof buf) > 0) {
    }
    const size_t due = size_t((NowSeconds() - start) * bytesPerSecond);
    bool wrote = false;
    while (sent < due) {
      const size_t from = sent % stream.size();
      const size_t n = std::min(due - sent, stream.size() - from);
      const ssize_t w = write(fd, stream.data() + from, n);
      if (w <= 0) break;  // the terminal is behind: the rest waits for the next piece
      sent += size_t(w);
      wrote = true;
    }
    pieces += wrote;
  }
  close(fd);
  const double took = NowSeconds() - start;
  std::printf("%s paced piece_ms=%d pieces=%ld bytes=%zu seconds=%.1f bytes/s=%.0f\n", name.c_str(),
              pieceMs, pieces, sent, took, double(sent) / took);
  return 0;
}

int Fills(const char* device, Window window, Rect r, double seconds) {
  const int fd = OpenDevice(device, true);
  // Three pens in turn, so every fill spreads over the whole layer.
  static const char* const pens[3] = {"255,0,0", "0,255,0", "0,0,255"};
  static const uint32_t rgb[3] = {0xFF0000, 0x00FF00, 0x0000FF};
  std::atomic<bool> stop{false};
  std::atomic<long> fills{0};
  std::vector<double> pings;  // ms, one per answered ping
  long lost = 0;
  std::thread pinger([&] {
    Display* pd = XOpenDisplay(nullptr);
    const Window root = DefaultRootWindow(pd);
    XSelectInput(pd, root, StructureNotifyMask);  // where the toolkit sends the answer
    const Atom protocols = XInternAtom(pd, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(pd, "_NET_WM_PING", False);
    long id = 1;
    while (!stop) {
      XEvent ev{};
      ev.xclient.type = ClientMessage;
      ev.xclient.window = window;
      ev.xclient.message_type = protocols;
      ev.xclient.format = 32;
      ev.xclient.data.l[0] = long(ping);
      ev.xclient.data.l[1] = id;
      ev.xclient.data.l[2] = long(window);
      const double t0 = NowSeconds();
      XSendEvent(pd, window, False, NoEventMask, &ev);
      XFlush(pd);
      bool answered = false;
      while (!answered && NowSeconds() - t0 < 5.0) {
        while (XPending(pd)) {
          XEvent in;
          XNextEvent(pd, &in);
          if (in.type == ClientMessage && in.xclient.data.l[1] == id) answered = true;
        }
        if (!answered) {
          pollfd p{ConnectionNumber(pd), POLLIN, 0};
          poll(&p, 1, 1);
        }
      }
      if (answered)
        pings.push_back((NowSeconds() - t0) * 1000.0);
      else
        ++lost;
      ++id;
      usleep(2000);
    }
    XCloseDisplay(pd);
  });
  const double start = NowSeconds();
  int last = 0;
  while (NowSeconds() - start < seconds) {
    std::string burst;
    for (int i = 0; i < 16; ++i) {
      last = int(fills % 3);
      burst += std::string("\x10INK ") + pens[last] +
               ",1\r\x10"
               "FILL 1,1\r";
      ++fills;
    }
    if (!WriteAll(fd, burst.data(), burst.size())) break;
  }
  const double writeEnd = NowSeconds();
  // Done when the middle of the layer shows the last fill's colour.
  Display* gd = XOpenDisplay(nullptr);
  Grabber grab(gd, Rect{r.X + r.W / 2, r.Y + r.H / 2, 1, 1});
  bool settled = false;
  while (NowSeconds() - writeEnd < 120) {
    if ((grab.Grab()[0] & 0xFFFFFF) == rgb[last]) {
      settled = true;
      break;
    }
    usleep(20000);
  }
  const double settleEnd = NowSeconds();
  stop = true;
  pinger.join();
  XCloseDisplay(gd);
  const std::string clear =
      "\x10"
      "CLEAR 0,0,4000,4000\r";
  WriteAll(fd, clear.data(), clear.size());
  close(fd);
  std::sort(pings.begin(), pings.end());
  auto pct = [&](double p) {
    return pings.empty() ? 0.0
                         : pings[std::min(pings.size() - 1, size_t(p * double(pings.size())))];
  };
  std::printf(
      "fills written=%ld write_s=%.1f %s_s=%.1f pings=%zu lost=%ld median_ms=%.2f p95_ms=%.2f "
      "longest_stall_ms=%.1f\n",
      long(fills), writeEnd - start, settled ? "settled" : "NOT_settled", settleEnd - start,
      pings.size(), lost, pct(0.5), pct(0.95), pings.empty() ? 0.0 : pings.back());
  return settled ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  XInitThreads();  // the fill flood pings from a thread of its own
  Display* d = XOpenDisplay(nullptr);
  if (!d) {
    std::fprintf(stderr, "no display\n");
    return 2;
  }
  auto rect = [&](int at) {
    return Rect{std::atoi(argv[at]), std::atoi(argv[at + 1]), std::atoi(argv[at + 2]),
                std::atoi(argv[at + 3])};
  };
  if (mode == "flood" && argc >= 8)
    return Flood(d, argv[2], argv[3], rect(4), argc > 8 ? size_t(std::atoll(argv[8])) : 0,
                 argc > 9 ? std::atof(argv[9]) : 0);
  if (mode == "echo" && argc >= 8)
    return Echo(d, argv[2], rect(3), std::atoi(argv[7]), argc > 8 ? argv[8] : nullptr);
  if (mode == "watch" && argc >= 7) return Watch(d, rect(2), std::atof(argv[6]));
  if (mode == "cells" && argc >= 7) return Cells(d, argv[2], rect(3));
  if (mode == "null" && argc >= 5)
    return Null(argv[2], argv[3], argv[4], argc > 5 ? size_t(std::atoll(argv[5])) : 0);
  if (mode == "pace" && argc >= 6)
    return Pace(argv[2], argv[3], std::atof(argv[4]), std::atof(argv[5]),
                argc > 6 ? std::max(1, std::atoi(argv[6])) : 1);
  if (mode == "fills" && argc >= 9)
    return Fills(argv[2], Window(std::strtoul(argv[3], nullptr, 0)), rect(4), std::atof(argv[8]));
  std::fprintf(stderr,
               "usage: window_probe flood <device> <stream> <x> <y> <w> <h> [bytes] [bytes/s]\n"
               "       window_probe watch <x> <y> <w> <h> <seconds>\n"
               "       window_probe echo <device> <x> <y> <w> <h> <samples> [samples-file]\n"
               "       window_probe cells <device> <x> <y> <w> <h>\n"
               "       window_probe null <device> <reader> <stream> [bytes]\n"
               "       window_probe pace <device> <stream> <bytes/s> <seconds> [piece-ms]\n"
               "       window_probe fills <device> <window> <x> <y> <w> <h> <seconds>\n");
  return 2;
}
