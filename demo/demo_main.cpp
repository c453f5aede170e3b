// vantrel-demo: plays the demo device on a new pseudo-terminal until it is
// stopped. Prints the terminal side's path on the first line of standard
// output, so a script can start the terminal on it.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

#include "demo/demo_device.h"
#include "demo/demo_pacer.h"

namespace {

volatile std::sig_atomic_t StopRequested = 0;  // set by SIGINT, SIGTERM, SIGHUP

void RequestStop(int) { StopRequested = 1; }

int64_t NowUs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<int64_t>(t.tv_sec) * 1000000 + t.tv_nsec / 1000;
}

int64_t NowMs() { return NowUs() / 1000; }

#ifndef VANTREL_VERSION
#define VANTREL_VERSION "unknown"
#endif

const char* const Usage = "Usage: vantrel-demo [OPTIONS]";
const char* const Help =
    "Plays a small BASIC-style board on a new pseudo-terminal and prints its path.\n"
    "\n"
    "Options:\n"
    "  -b, --baud <RATE>  Pace the output to RATE baud, 10 bits a byte (default 115200).\n"
    "  -l, --link <PATH>  Also make PATH a symbolic link to the device (removed at exit).\n"
    "  -h, --help         Show this help and exit.\n"
    "  -V, --version      Show the version and exit.\n"
    "\n"
    "Then: Vantrel64 <printed path> -b 115200\n";

// What --version prints after the version, as the terminal does.
const char* const VersionNotice =
    "Copyright (C) 2026 Vantrel64 developers\n"
    "License GPL-3.0-or-later: GNU GPL version 3 or later "
    "<https://www.gnu.org/licenses/gpl.html>.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

// A refused command line: the reason, the usage, exit status 2.
int Refuse(const std::string& why) {
  std::fprintf(stderr, "vantrel-demo: %s\n%s\nTry 'vantrel-demo --help' for more.\n", why.c_str(),
               Usage);
  return 2;
}

// The line settings as the terminal side last left them; a change means a
// terminal has opened and configured the device, the moment to greet it.
bool SameLine(const termios& a, const termios& b) {
  return a.c_cflag == b.c_cflag && a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag &&
         a.c_lflag == b.c_lflag && cfgetospeed(&a) == cfgetospeed(&b);
}

}  // namespace

int main(int argc, char** argv) {
  long baud = 115200;
  std::string link;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i], value;
    const size_t eq = a.find('=');
    const bool inlineValue = a.rfind("--", 0) == 0 && eq != std::string::npos;
    if (inlineValue) {  // --baud=9600, as the terminal takes it
      value = a.substr(eq + 1);
      a.resize(eq);
    }
    if (a == "-h" || a == "--help") {
      std::printf("%s\n%s", Usage, Help);
      return 0;
    }
    if (a == "-V" || a == "--version") {
      std::printf("vantrel-demo %s\n%s", VANTREL_VERSION, VersionNotice);
      return 0;
    }
    if (a != "-b" && a != "--baud" && a != "-l" && a != "--link")
      return Refuse("unknown option '" + a + "'");
    if (!inlineValue) {
      if (i + 1 >= argc) return Refuse("missing value after '" + a + "'");
      value = argv[++i];
    }
    if (a == "-l" || a == "--link") {
      link = value;
      continue;
    }
    char* end = nullptr;
    baud = std::strtol(value.c_str(), &end, 10);
    if (value.empty() || *end != '\0' || baud < 50 || baud > 4000000)
      return Refuse("baud rate '" + value + "' is not a number from 50 to 4000000");
  }

  int master = -1, slave = -1;
  char path[256] = {};
  if (openpty(&master, &slave, path, nullptr, nullptr) != 0) {
    std::fprintf(stderr, "vantrel-demo: no pseudo-terminal: %s\n", std::strerror(errno));
    return 1;
  }
  // The device keeps its own handle on the terminal side, so the master never
  // sees a hang-up while no terminal is connected or between connections.
  termios line{};
  tcgetattr(slave, &line);
  cfmakeraw(&line);
  tcsetattr(slave, TCSANOW, &line);
  fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);

  if (!link.empty()) {
    struct stat st {};
    if (lstat(link.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) unlink(link.c_str());
    if (symlink(path, link.c_str()) != 0) {
      std::fprintf(stderr, "vantrel-demo: cannot make the link %s: %s\n", link.c_str(),
                   std::strerror(errno));
      return 1;
    }
  }
  struct sigaction stop {};
  stop.sa_handler = RequestStop;
  sigaction(SIGINT, &stop, nullptr);
  sigaction(SIGTERM, &stop, nullptr);
  sigaction(SIGHUP, &stop, nullptr);
  std::signal(SIGPIPE, SIG_IGN);

  std::printf("%s\n", path);
  std::fflush(stdout);
  std::fprintf(stderr,
               "vantrel-demo: playing a device on %s at %ld baud; connect with\n"
               "  Vantrel64 %s -b %ld\n",
               path, baud, link.empty() ? path : link.c_str(), baud);

  TDemoDevice device;
  device.Baud = static_cast<int>(baud);
  TDemoPacer pacer(baud);
  termios seen = line;
  int64_t lastLineCheck = 0, pauseUntil = 0;
  size_t sentOfPiece = 0;
  bool blocked = false;  // the last write found no room

  while (!StopRequested) {
    const int64_t now = NowMs();
    if (now - lastLineCheck >= 100) {
      lastLineCheck = now;
      termios current{};
      if (tcgetattr(slave, &current) == 0 && !SameLine(current, seen)) {
        seen = current;
        device.Output.clear();
        sentOfPiece = 0;
        DemoGreet(device);
      }
    }
    DemoTick(device, now);

    // Paced output, at the line's rate.
    if (device.Output.empty() || now < pauseUntil) pacer.Idle(NowUs());
    while (!device.Output.empty() && now >= pauseUntil) {
      const size_t allowed = pacer.Allowed(NowUs());
      if (allowed == 0) break;
      TDemoOutput& piece = device.Output.front();
      const size_t want = std::min(piece.Bytes.size() - sentOfPiece, allowed);
      const ssize_t n = want == 0 ? 0 : write(master, piece.Bytes.data() + sentOfPiece, want);
      if (n < 0) {  // full: nobody reads the terminal side; wait for room
        blocked = true;
        break;
      }
      blocked = false;
      sentOfPiece += static_cast<size_t>(n);
      pacer.Sent(static_cast<size_t>(n));
      if (sentOfPiece < piece.Bytes.size()) break;
      pauseUntil = now + piece.PauseMs;
      device.Output.pop_front();
      sentOfPiece = 0;
    }

    const bool pacing = !device.Output.empty() && !blocked;
    pollfd fd{master, static_cast<short>(POLLIN | (blocked ? POLLOUT : 0)), 0};
    const int timeout = pacing ? std::max<int64_t>(1, std::min<int64_t>(pauseUntil - now, 2)) : 50;
    if (poll(&fd, 1, timeout) > 0 && (fd.revents & POLLIN)) {
      char buffer[512];
      const ssize_t n = read(master, buffer, sizeof buffer);
      if (n > 0) DemoReceive(device, std::string_view(buffer, static_cast<size_t>(n)), NowMs());
    }
  }
  if (!link.empty()) unlink(link.c_str());
  close(master);
  close(slave);
  return 0;
}
