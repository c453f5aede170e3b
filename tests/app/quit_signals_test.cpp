// A signal to end runs the quit action on the event loop, once, whichever
// of the three arrives and however often.
#include "app/quit_signals.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <QCoreApplication>
#include <QElapsedTimer>

namespace {

int RunFor(int ms, const int& runs, int want) {
  QElapsedTimer t;
  t.start();
  while (runs < want && t.elapsed() < ms)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  QCoreApplication::processEvents();
  return runs;
}

TEST(QuitSignals, EachEndsTheProgramOnceOnTheEventLoop) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal);
    int runs = 0;
    {
      TQuitSignals quit([&] { ++runs; });
      raise(signal);
      EXPECT_EQ(runs, 0);  // nothing runs inside the handler
      raise(signal);
      EXPECT_EQ(RunFor(2000, runs, 1), 1);
    }
    // Gone, the default comes back (checked without dying: the handler is SIG_DFL).
    struct sigaction now {};
    sigaction(signal, nullptr, &now);
    EXPECT_EQ(now.sa_handler, SIG_DFL);
  }
}

}  // namespace
