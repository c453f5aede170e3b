// The window's side of scripts: "run script…" and "stop script" in
// OPTIONS, --script FILE once the port is online, the caption naming a
// running script, and the exit status a script gives the program.
#include <QFileDialog>
#include <QTimer>

#include "app/dialog_folders.h"
#include "app/file_transfer.h"
#include "app/script_engine.h"
#include "common/message_box.h"
#include "graphics/screen_picture.h"
#include "link/serial_port.h"
#include "link/status_line.h"
#include "ui/main_window.h"
#include "ui/script_output_window.h"
#include "ui/ui_added_window.h"
#include "ui/ui_file_dialog.h"

void TForm1::AddScriptOptions() {
  TScriptHost host;
  // Unattended, the output is standard output's alone; otherwise it shows
  // in the script output window too.
  host.Log = [this](const std::string& line) {
    if (!(CommandLineScriptRuns && ScriptUnattended))
      ScriptOutput().AddLine(QString::fromStdString(line));
  };
  host.SaveScreenshot = [this](const std::string& path, std::string& why) {
    RepaintScreen();
    return SaveScreenPicture(QString::fromStdString(path), ScreenPicture(), why);
  };
  host.ReconnectWaiting = [this] { return AutoReconnect.Waiting(); };
  // send_file starts its transfer as "send file…" and --send-file do.
  host.SendFile = [this](TTransferProtocol protocol, const std::string& path) {
    return MessageOnOneLine(BeginTransfer(protocol, true, path));
  };
  host.TransferBusy = [this] { return Transfer.Running() || Transfer.EnginePid() >= 0; };
  host.Changed = [this] { ShowCaption(); };
  host.Ended = [this](int status, const std::string& failure) { ScriptEnded(status, failure); };
  Script = std::make_unique<TScriptEngine>(std::move(host));

  AddOptionsSeparator(TOptionsGroup::Files);
  MenuRunScript = AddOptionsEntry(
      tr("run script\u2026"), false, [this](bool) { RunScriptClick(); }, TOptionsGroup::Files);
  MenuStopScript = AddOptionsEntry(
      tr("stop script"), false, [this](bool) { Script->Stop(); }, TOptionsGroup::Files);
  MenuStopScript->setVisible(false);

  // "--script FILE": run once the port is online; with --exit-after the run
  // is unattended and the program ends with the script.
  CommandLineScript = Options.Text(ScriptFileKey);
  ScriptUnattended = !CommandLineScript.empty() && Options.Integer("exit.after", 0, 1, 86400) > 0;
  if (!CommandLineScript.empty()) ExitStatus = ScriptStopped;  // until it ends by itself
}

void TForm1::StartCommandLineScript() {
  if (CommandLineScript.empty() || !PortOnline() || Script->Running()) return;
  const std::string path = std::move(CommandLineScript);
  CommandLineScript.clear();
  CommandLineScriptRuns = true;
  if (!ScriptUnattended) ScriptOutput().Begin(QString::fromStdString(path));
  Script->Start(path);
}

void TForm1::RunScriptClick() {
  if (Script->Running()) return;
  QFileDialog dialog(this, AddedWindowTitle(tr("run script")), DialogFolder(ScriptFolderKey, false),
                     tr("Lua scripts (*.lua);;All Files (*.*) (*)"));
  dialog.setOption(QFileDialog::ReadOnly);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setViewMode(QFileDialog::Detail);
  KeepFileDialogFromReadingFiles(dialog);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const std::string chosen = dialog.selectedFiles().first().toStdString();
  RememberDialogFolder(Options, ScriptFolderKey, chosen);
  ScriptOutput().Begin(QString::fromStdString(chosen));
  Script->Start(chosen);
}

void TForm1::ScriptEnded(int status, const std::string& failure) {
  const bool fromCommandLine = CommandLineScriptRuns;
  CommandLineScriptRuns = false;
  if (fromCommandLine) ExitStatus = status;
  // Unattended, nobody would close a box: standard error has the failure.
  if (!(fromCommandLine && ScriptUnattended)) {
    if (!failure.empty()) ShowMessage(FramedMessage({tr("Script failed:").toStdString(), failure}));
    // How it ended goes under its output, when it had any.
    if (ScriptOutputWindow && (ScriptOutputWindow->isVisible() || !failure.empty()))
      ScriptOutputWindow->AddLine(!failure.empty()
                                      ? tr("failed: %1").arg(QString::fromStdString(failure))
                                  : status == ScriptStopped ? tr("stopped")
                                                            : tr("ended: status %1").arg(status));
  }
  if (fromCommandLine && ScriptUnattended && !ShutDownDone)
    QMetaObject::invokeMethod(
        this, [this] { close(); }, Qt::QueuedConnection);
}

void TForm1::ShowCaption() {
  setWindowTitle(ShownCaption());
  if (MenuRunScript) {
    MenuRunScript->setVisible(!Script->Running());
    MenuStopScript->setVisible(Script->Running());
  }
}

TScriptOutputWindow& TForm1::ScriptOutput() {
  if (!ScriptOutputWindow) ScriptOutputWindow = new TScriptOutputWindow(this);
  return *ScriptOutputWindow;
}
