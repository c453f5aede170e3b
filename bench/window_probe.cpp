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
//   window_probe echo <device> <x> <y> <w> <h> <samples>
//     injects a key (XTest) into the focused window, echoes whatever the
//     terminal sends, and times from the injection until the rectangle's
//     pixels change; prints the median, p95 and maximum.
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

int Echo(Display* d, const char* device, Rect r, int samples) {
  const int fd = OpenDevice(device, true);
  Grabber grab(d, r);
  std::mt19937 rng(4242);
  std::vector<double> ms, keyMs;  // until the pixels change; until the key reached the device
  int timeouts = 0;
  for (int i = 0; i < samples; ++i) {
    // A random moment, away from the half-second steps at which a blinking
    // cursor changes its cell by itself.
    usleep(useconds_t(20000 + rng() % 40000));
    while (NowMsInt() % 500 < 60 || NowMsInt() % 500 > 380) usleep(2000);
    char buf[256];
    if (i > 0 && i % 70 == 0) {
      // The watched row is full: the device clears the screen.
      if (write(fd, "\x1b[2J\x1b[H", 7) < 0) std::perror("clear");
      usleep(200000);
    }
    while (read(fd, buf, sizeof buf) > 0) {
    }
    const std::vector<uint32_t> before = grab.Grab();
    const KeySym sym = XK_a + KeySym(i % 26);
    const KeyCode code = XKeysymToKeycode(d, sym);
    const double t0 = NowSeconds();
    XTestFakeKeyEvent(d, code, True, CurrentTime);
    XTestFakeKeyEvent(d, code, False, CurrentTime);
    XFlush(d);
    bool seen = false;
    double atDevice = 0;
    while (NowSeconds() - t0 < 1.0) {
      const ssize_t n = read(fd, buf, sizeof buf);
      if (n > 0 && atDevice == 0) atDevice = NowSeconds();
      if (n > 0 && write(fd, buf, size_t(n)) < 0) std::perror("echo");
      if (grab.Diff(before, grab.Grab()).W > 0) {
        ms.push_back((NowSeconds() - t0) * 1000.0);
        keyMs.push_back(atDevice > 0 ? (atDevice - t0) * 1000.0 : -1);
        seen = true;
        break;
      }
    }
    if (!seen) ++timeouts;
  }
  close(fd);
  if (ms.empty()) {
    std::printf("echo samples=0 timeouts=%d\n", timeouts);
    return 1;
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

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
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
  if (mode == "echo" && argc >= 8) return Echo(d, argv[2], rect(3), std::atoi(argv[7]));
  if (mode == "watch" && argc >= 7) return Watch(d, rect(2), std::atof(argv[6]));
  std::fprintf(stderr,
               "usage: window_probe flood <device> <stream> <x> <y> <w> <h> [bytes] [bytes/s]\n"
               "       window_probe watch <x> <y> <w> <h> <seconds>\n"
               "       window_probe echo <device> <x> <y> <w> <h> <samples>\n");
  return 2;
}
