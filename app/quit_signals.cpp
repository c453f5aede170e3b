/*
 * Turns a quit signal into one call of OnQuit on the Qt event loop. OnSignal sends a byte through
 * the pipe, the notifier sees it and calls Readable; SignalPipe is the state shared by handler and
 * object.
 */
#include "app/quit_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>

namespace {

constexpr int QuitSignals[] = {SIGTERM, SIGINT, SIGHUP};
// The write end of the pipe of the one installed TQuitSignals; the handler
// can reach nothing else.
volatile sig_atomic_t SignalPipe = -1;

void OnSignal(int) {
  // The interrupted code may be about to read errno, which write can change.
  const int saved = errno;
  const char byte = 1;
  if (SignalPipe >= 0) (void)!write(SignalPipe, &byte, 1);
  errno = saved;
}

}  // namespace

TQuitSignals::TQuitSignals(std::function<void()> onQuit) : OnQuit(std::move(onQuit)) {
  if (pipe2(Pipe, O_CLOEXEC | O_NONBLOCK) != 0) return;  // then the signals keep their default
  SignalPipe = Pipe[1];
  Notifier = std::make_unique<QSocketNotifier>(qintptr(Pipe[0]), QSocketNotifier::Read);
  QObject::connect(Notifier.get(), &QSocketNotifier::activated, [this] { Readable(); });
  struct sigaction sa {};
  sa.sa_handler = OnSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  for (const int s : QuitSignals) sigaction(s, &sa, nullptr);
}

TQuitSignals::~TQuitSignals() {
  struct sigaction sa {};
  sa.sa_handler = SIG_DFL;
  sigemptyset(&sa.sa_mask);
  // The handlers go before the pipe closes, so no late signal writes to a closed or reused
  // descriptor.
  for (const int s : QuitSignals) sigaction(s, &sa, nullptr);
  SignalPipe = -1;
  Notifier.reset();
  for (const int fd : Pipe)
    if (fd >= 0) close(fd);
}

void TQuitSignals::Readable() {
  char bytes[64];
  // Empties the pipe, or the notifier would fire again; being non-blocking, it ends the loop when
  // empty.
  while (read(Pipe[0], bytes, sizeof bytes) > 0) {
  }
  if (Done) return;
  // Set before the call, so a second signal cannot start OnQuit again while it runs.
  Done = true;
  if (OnQuit) OnQuit();
}
