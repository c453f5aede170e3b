#include <QApplication>
#include <cstdio>
#include <string>

#include "app/command_line.h"
#include "app/quit_signals.h"
#include "ui/main_window.h"
#include "ui/ui_display_check.h"
#include "ui/ui_file_dialog.h"
#include "ui/ui_message_box.h"
#include "ui/ui_translations.h"

int main(int argc, char** argv) {
  // Before the application object: --help, --version and a refusal need no
  // display. Their words are the user's language's: read again, once the
  // catalogs are in, under a core application that needs none either.
  TCommandLine commandLine = ParseCommandLine({argv, argv + argc});
  if (commandLine.Action != TCommandAction::Run) {
    QCoreApplication core(argc, argv);
    TUiTranslations translations;
    translations.LoadForSystemLocale();
    commandLine = ParseCommandLine({argv, argv + argc});
  }
  switch (commandLine.Action) {
    case TCommandAction::Help:
    case TCommandAction::Version: std::fputs(commandLine.Text.c_str(), stdout); return 0;
    case TCommandAction::Refuse:
      std::fputs(commandLine.Text.c_str(), stderr);
      return CommandLineErrorExit;
    case TCommandAction::Run: break;
  }
  // A missing display is the user's to fix: say so in one line, not in Qt's abort.
  const std::string noDisplay = MissingDisplay();
  if (!noDisplay.empty()) {
    std::fprintf(stderr, "Vantrel64: %s\n", noDisplay.c_str());
    return 1;
  }
  KeepQtSettingsUnwritten();
  QApplication app(argc, argv);
  // Before any text is made: the user's language, Qt's dialogs included.
  TUiTranslations translations;
  translations.LoadForSystemLocale();
  // The desktop entry's id as Wayland's app id and X11's WM_CLASS class (Qt
  // takes the class from the application name), so the task bar finds the
  // entry's icon and name on both. The instance name stays "Vantrel64".
  QCoreApplication::setApplicationName(QStringLiteral("org.vantrel64.vantrel64"));
  QGuiApplication::setDesktopFileName(QStringLiteral("org.vantrel64.vantrel64"));
  InstallMessageBoxHandler();
  TForm1 form(commandLine.ForThisRun);
  form.show();
  form.activateWindow();  // without a window manager nobody else gives it the focus
  // A signal to end closes the window as its close button does (settings
  // kept, port released), then leaves every event loop, a dialog's too.
  TQuitSignals quitSignals([&form] { form.EndProgram(); });
  if (!commandLine.PortName.empty()) form.ConnectAfterStart(commandLine.PortName, commandLine.Baud);
  form.WaitForNewAfterStart(commandLine.Baud);
  const int status = app.exec();
  return status != 0 ? status : form.ExitStatus;
}
