/*
 * Opens a pseudo-terminal pair and keeps only its master end, leaving the slave to be opened by
 * path. Write and Read both wait with poll, and HangUp may be called early because the
 * destructor's second call then finds Master at -1.
 */
#include "support/pty_pair.h"

#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

PtyPair::PtyPair() {
  int slave = -1;
  char name[256];
  if (openpty(&Master, &slave, name, nullptr, nullptr) != 0)
    throw std::runtime_error("openpty failed");
  SlavePath = name;
  close(slave);
}

PtyPair::~PtyPair() { HangUp(); }

void PtyPair::Write(std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(Master, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += size_t(n);
    } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
      pollfd p{Master, POLLOUT, 0};
      poll(&p, 1, 100);
    } else {
      throw std::runtime_error("pty write failed");
    }
  }
}

std::string PtyPair::Read(size_t count, int timeoutMs) {
  std::string got;
  while (got.size() < count) {
    pollfd p{Master, POLLIN, 0};
    // The timeout restarts with each chunk, and a hang-up without data ends the read early.
    if (poll(&p, 1, timeoutMs) <= 0 || !(p.revents & POLLIN)) break;
    char buf[4096];
    const ssize_t n = read(Master, buf, sizeof buf);
    if (n <= 0) break;
    got.append(buf, size_t(n));
  }
  return got;
}

// This count is out of reach, so only silence or a hang-up ends the read.
std::string PtyPair::Drain(int quietMs) { return Read(size_t(-1), quietMs); }

void PtyPair::HangUp() {
  if (Master >= 0) close(Master);
  Master = -1;
}
