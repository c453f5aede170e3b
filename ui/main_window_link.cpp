// The main window's side of the link additions: auto-reconnect and the line
// settings kept in the options file.
#include <QSocketNotifier>

#include "app/connect_state.h"
#include "app/link_options.h"
#include "link/hang_up_report.h"
#include "link/link_supervision.h"
#include "link/serial_port.h"
#include "ui/main_window.h"

void TForm1::SetUpLinkOptions() {
  AutoReconnect.SetEnabled(Options.Flag(ReconnectKey, false));
  ConnectState.ConnectLine = LineFromOptions(Options);
  SetDeviceGoneHandler([this](const std::string& path) {
    const bool taken = AutoReconnect.DeviceGone(path);
    SyncReconnectWatch();  // the first waiting makes the watch: heard from at once
    return taken;
  });
  MenuAutoReconnect = AddOptionsEntry("auto-reconnect", true, [this](bool on) {
    AutoReconnect.SetEnabled(on);
    Options.SetFlag(ReconnectKey, on);
  });
  MenuAutoReconnect->setChecked(AutoReconnect.Enabled());
}

void TForm1::SupervisionTick() {
  Timer4Timer();
  AutoReconnect.Poll();
  SyncReconnectWatch();
  SyncPortNotifier();
}

void TForm1::ReconnectWatchReadable() {
  AutoReconnect.WatchReadable();
  SyncPortNotifier();  // a device back is read at once
}

void TForm1::SyncReconnectWatch() {
  if (ReconnectNotifier || AutoReconnect.WatchHandle() < 0) return;
  ReconnectNotifier =
      new QSocketNotifier(qintptr(AutoReconnect.WatchHandle()), QSocketNotifier::Read, this);
  connect(ReconnectNotifier, &QSocketNotifier::activated, this, &TForm1::ReconnectWatchReadable);
}

void TForm1::DisconnectLink() {
  AutoReconnect.Stop();
  Disconnect();
  SyncPortNotifier();
}

void TForm1::StoreChosenLine() {
  if (!(LineFromOptions(Options) == ConnectState.ConnectLine))
    StoreLine(Options, ConnectState.ConnectLine);
}
