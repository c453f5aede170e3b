// Time stamps on the screen: the OPTIONS entry, the options key and
// --time-stamps.
#include "app/command_line.h"
#include "common/ring_state.h"
#include "terminal/screen_state.h"
#include "ui/main_window.h"

void TForm1::AddScreenStampsOption() {
  AddOptionsSeparator(TOptionsGroup::MonitorAndViews);
  MenuScreenStamps = AddOptionsEntry(
      tr("time stamps on screen"), true,
      [this](bool on) {
        SetScreenStamps(on);
        Options.SetFlag(ScreenStampsKey, on);
      },
      TOptionsGroup::MonitorAndViews);
  SetScreenStamps(Options.Flag(ScreenStampsKey, false));
}

void TForm1::SetScreenStamps(bool on) {
  MenuScreenStamps->setChecked(on);
  if (on == (Stamps != nullptr)) return;
  if (on) {
    Stamps = std::make_unique<TScreenStamps>();
    // Switched on in the middle of a line, the stamps start with the next one.
    Stamps->Pending = ScreenState.CursorCol == 1;
    RxRing.Stamps = Stamps.get();
  } else {
    RxRing.Stamps = nullptr;
    Stamps.reset();
  }
}
