// Console mode's switch: the OPTIONS entry, the options key and --console,
// and the caption that says it is on.
#include "app/command_line.h"
#include "app/script_engine.h"
#include "common/ring_state.h"
#include "graphics/terminal_reset.h"
#include "link/status_line.h"
#include "ui/main_window.h"

// Switches the console decoder on and off: the decoder exists just while the mode is on, RxRing
// borrows a raw pointer to it, and the window title is rebuilt from the status line's caption, the
// mode and a running script.
void TForm1::AddConsoleOption() {
  MenuConsoleMode = AddOptionsEntry(
      tr("console mode (VT220 / xterm subset, UTF-8)"), true,
      [this](bool on) {
        SetConsoleMode(on);
        Options.SetText(ConsoleModeKey, on ? "console" : "design");
      },
      TOptionsGroup::LinkAndConsole);
  SetConsoleMode(Options.Text(ConsoleModeKey, "design") == "console");
}

void TForm1::SetConsoleMode(bool on) {
  MenuConsoleMode->setChecked(on);
  // Asking for the state already in force stops here, so a decoder in use is not replaced and
  // loses nothing.
  if (on == (Console != nullptr)) return;
  if (on) {
    Console = std::make_unique<TConsoleDecoder>();
    RxRing.Console = Console.get();
  } else {
    Console->LeaveAlternateScreen();
    // The borrowed pointer is cleared before the decoder is destroyed, or the ring would keep a
    // dangling one.
    RxRing.Console = nullptr;
    Console.reset();
  }
  setWindowTitle(ShownCaption());
}

QString TForm1::ShownCaption() const {
  QString caption = QString::fromStdString(StatusLine.Caption);
  if (caption.isEmpty()) caption = "Vantrel64";
  if (Console) caption += QStringLiteral("   ") + tr("console mode");
  if (Script && Script->Running())
    caption += QStringLiteral("   ") + tr("script: %1").arg(QString::fromStdString(Script->Name()));
  return caption;
}

void TForm1::ResetTerminalAndConsole() {
  ResetTerminal();
  if (Console) Console->Reset();
}
