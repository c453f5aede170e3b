// The OPTIONS entries of the traffic monitor, the send line, the macros, and
// the log and paste choices; the windows they open.
#include <QInputDialog>

#include "app/log_file.h"
#include "app/send_text.h"
#include "common/log_sink.h"
#include "common/message_box.h"
#include "common/paste_state.h"
#include "ui/macro_dialog.h"
#include "ui/main_window.h"
#include "ui/send_line_window.h"
#include "ui/traffic_monitor_window.h"
#include "ui/ui_added_window.h"

namespace {

// Ties values in the options file to menu entries: stored values are loaded into the log and paste
// state, and a later choice goes to both that state and the options, so it applies without a
// restart. The monitor and send line windows are created on first use and then reused. Macros are
// looked up by number, parsed and sent, and a log named in the options is started through a
// pending flag.
constexpr int MaxLineWaitMs = 1000;
constexpr int MaxCharDelayMs = 100;

}  // namespace

void TForm1::CreateAddedEntries() {
  // Loaded before the entries are made, because their check marks and the paste prompts start from
  // these values.
  Log.TimeStamps = Options.Flag("log.timestamps", false);
  Log.Raw = Options.Flag("log.raw", false);
  Paste.LineWaitMs = int32_t(Options.Integer("paste.line-wait-ms", 0, 0, MaxLineWaitMs));
  Paste.CharDelayMs = int32_t(Options.Integer("paste.char-delay-ms", 0, 0, MaxCharDelayMs));
  CommandLineLogPending = !Options.Text("log.file").empty();

  const TOptionsGroup views = TOptionsGroup::MonitorAndViews;
  AddOptionsEntry(
      tr("traffic monitor\u2026"), false, [this](bool) { OpenTrafficMonitor(); }, views);
  AddOptionsEntry(
      tr("send line\u2026"), false, [this](bool) { OpenSendLine(); }, views);
  AddOptionsEntry(
      tr("macros\u2026"), false, [this](bool) { EditMacros(); }, TOptionsGroup::KeysAndLineEndings);
  const TOptionsGroup log = TOptionsGroup::LogChoices;
  QAction* stamps = AddOptionsEntry(
      tr("time stamps"), true,
      [this](bool on) {
        Log.TimeStamps = on;
        Options.SetFlag("log.timestamps", on);
      },
      log);
  // setChecked does not emit triggered, so showing the stored state does not run the handler and
  // write it back.
  stamps->setChecked(Log.TimeStamps);
  QAction* raw = AddOptionsEntry(
      tr("raw log (every received byte)"), true,
      [this](bool on) {
        Log.Raw = on;
        Options.SetFlag("log.raw", on);
      },
      log);
  raw->setChecked(Log.Raw);
  AddPastePacingEntry(tr("wait after each echoed line\u2026"),
                      tr("Extra wait after each echoed line (ms):"), Paste.LineWaitMs,
                      MaxLineWaitMs, 10, "paste.line-wait-ms");
  AddPastePacingEntry(tr("delay per byte in line mode\u2026"),
                      tr("Delay per byte for devices that do not echo (ms):"), Paste.CharDelayMs,
                      MaxCharDelayMs, 1, "paste.char-delay-ms");
}

// A "paste pacing" entry asking for a number of ms (0..max), kept in the
// paste engine's value and the options file.
void TForm1::AddPastePacingEntry(const QString& caption, const QString& prompt, int& value, int max,
                                 int step, const char* key) {
  // value is captured by reference and key as a bare pointer, so what they refer to must outlive
  // the menu entry; CreateAddedEntries passes fields of Paste and string literals. The box opens
  // on the value as it is at the click, and cancelling changes neither it nor the options.
  AddOptionsEntry(
      caption, false,
      [this, prompt, &value, max, step, key](bool) {
        bool ok = false;
        const int ms = QInputDialog::getInt(this, AddedWindowTitle(tr("paste pacing")), prompt,
                                            value, 0, max, step, &ok);
        if (!ok) return;
        value = ms;
        Options.SetInteger(key, ms);
      },
      TOptionsGroup::PastePacing);
}

void TForm1::OpenTrafficMonitor() {
  if (!MonitorWindow) MonitorWindow = new TTrafficMonitorWindow(Monitor, Options, this);
  MonitorWindow->Open();
}

void TForm1::OpenSendLine() {
  if (!SendLineWindow) SendLineWindow = new TSendLineWindow(Options, this);
  SendLineWindow->Open();
}

void TForm1::SendMacro(int n) {
  // Read from Options on each call, so no copy can go stale; an empty text is passed over without
  // a message.
  const std::string text = Options.Text(MacroTextKey(n));
  if (text.empty()) return;
  const TSendText parsed = ParseSendText(text, false);
  if (!parsed.Ok) {
    ShowMessage(FramedMessage({tr("Macro Ctrl+F%1 not sent:").arg(n).toStdString(), parsed.Error}));
    return;
  }
  // Whole or not at all (nothing during a paste, as for typed keys); what
  // did not go is said.
  const std::string why = SendResultText(DeliverSendText(parsed.Bytes));
  if (!why.empty()) ShowMessage(FramedMessage({tr("Macro Ctrl+F%1:").arg(n).toStdString(), why}));
}

void TForm1::EditMacros() {
  TMacroDialog dialog(Options, this);
  dialog.exec();
}

void TForm1::StartCommandLineLog() {
  // Cleared before the early return, so the request is used up even when a log is already running
  // or starting fails.
  CommandLineLogPending = false;
  if (Log.Logging) return;  // a log started from the menu meanwhile stays
  const std::string message =
      StartLogFromCommandLine(Options.Text("log.file"), Options.Flag("log.append", false));
  // Queued so that the box opens after this call returns; message is captured by copy because the
  // local is gone by then.
  if (!message.empty())
    QMetaObject::invokeMethod(
        this, [message] { ShowMessage(message); }, Qt::QueuedConnection);
}
