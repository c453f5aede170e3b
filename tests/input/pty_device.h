#pragma once
// A pseudo-terminal that plays the serial device: the program opens the
// slave path with OpenPort, the test reads what arrives at the master.
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <string>

struct PtyDevice {
  int Master = -1;
  int Slave = -1;
  std::string Path;

  PtyDevice() {
    char name[256];
    if (openpty(&Master, &Slave, name, nullptr, nullptr) == 0) Path = name;
    fcntl(Master, F_SETFL, fcntl(Master, F_GETFL) | O_NONBLOCK);
  }
  ~PtyDevice() {
    if (Slave >= 0) close(Slave);
    if (Master >= 0) close(Master);
  }
  // Everything that arrived within a short wait.
  std::string Received(int waitMs = 50) {
    std::string out;
    char buf[512];
    for (;;) {
      pollfd p{Master, POLLIN, 0};
      if (poll(&p, 1, waitMs) <= 0) break;
      ssize_t n = read(Master, buf, sizeof buf);
      if (n <= 0) break;
      out.append(buf, size_t(n));
      waitMs = 10;
    }
    return out;
  }
};
