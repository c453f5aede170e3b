#pragma once
// SIGTERM, SIGINT and SIGHUP (a session's logout, Ctrl+C in the terminal the
// program was started from) end the program as closing its window does. The
// handler only writes a byte to a pipe; the event loop reads it and runs the
// quit action, outside any signal context.
#include <QObject>
#include <functional>
#include <memory>

class QSocketNotifier;

class TQuitSignals {
 public:
  // Installs the handlers; onQuit runs on the event loop, once.
  explicit TQuitSignals(std::function<void()> onQuit);
  ~TQuitSignals();  // the handlers go back to the default
  TQuitSignals(const TQuitSignals&) = delete;
  TQuitSignals& operator=(const TQuitSignals&) = delete;

 private:
  void Readable();

  std::function<void()> OnQuit;               // what a signal leads to
  bool Done = false;                          // OnQuit has run
  int Pipe[2] = {-1, -1};                     // the handler writes [1], the loop reads [0]
  std::unique_ptr<QSocketNotifier> Notifier;  // watches Pipe[0]
};
