#include <QApplication>
#include <cstdio>

#include "app/command_line.h"
#include "app/quit_signals.h"
#include "ui/main_window.h"
#include "ui/ui_message_box.h"

int main(int argc, char** argv) {
  // Before the application object: --help and --version need no display.
  const TCommandLine commandLine = ParseCommandLine({argv, argv + argc});
  switch (commandLine.Action) {
    case TCommandAction::Help:
    case TCommandAction::Version: std::fputs(commandLine.Text.c_str(), stdout); return 0;
    case TCommandAction::Refuse:
      std::fputs(commandLine.Text.c_str(), stderr);
      return CommandLineErrorExit;
    case TCommandAction::Run: break;
  }
  QApplication app(argc, argv);
  InstallMessageBoxHandler();
  TForm1 form(commandLine.ForThisRun);
  form.show();
  form.activateWindow();  // without a window manager nobody else gives it the focus
  // A signal to end closes the window as its close button does (settings
  // kept, port released), then leaves every event loop, a dialog's too.
  TQuitSignals quitSignals([&form] {
    form.close();
    QCoreApplication::exit(0);
  });
  if (!commandLine.PortName.empty()) form.ConnectAfterStart(commandLine.PortName, commandLine.Baud);
  return app.exec();
}
