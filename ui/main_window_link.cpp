// The main window's side of the link additions: auto-reconnect and the line
// settings kept in the options file.
#include <QSocketNotifier>

#include "app/command_line.h"
#include "app/connect_state.h"
#include "app/link_options.h"
#include "common/message_box.h"
#include "link/hang_up_report.h"
#include "link/link_supervision.h"
#include "link/serial_port.h"
#include "ui/main_window.h"

// Runs two waits beside the serial port, one for a lost device to come back and one for a new
// device to appear. Each is driven by a socket notifier when its watch handle is valid, and by
// polling from SupervisionTick in either case. After a step that may have opened or closed the
// port, SyncPortNotifier brings the port's own notifier into line. SetUpLinkOptions must run
// before a wait starts or stops, since those methods use the MenuNewDevice entry it creates.
void TForm1::SetUpLinkOptions() {
  AutoReconnect.SetEnabled(Options.Flag(ReconnectKey, false));
  ConnectState.ConnectLine = LineFromOptions(Options);
  SetDeviceGoneHandler([this](const std::string& path) {
    const bool taken = AutoReconnect.DeviceGone(path);
    SyncReconnectWatch();  // the first waiting makes the watch: heard from at once
    return taken;
  });
  MenuAutoReconnect = AddOptionsEntry(
      tr("auto-reconnect"), true,
      [this](bool on) {
        AutoReconnect.SetEnabled(on);
        Options.SetFlag(ReconnectKey, on);
      },
      TOptionsGroup::LinkAndConsole);
  MenuAutoReconnect->setChecked(AutoReconnect.Enabled());
  MenuNewDevice = AddOptionsEntry(
      tr("wait for a new device"), true,
      [this](bool on) { on ? StartWaitingForNew(0) : StopWaitingForNew(); },
      TOptionsGroup::LinkAndConsole);
}

void TForm1::StartWaitingForNew(int32_t baud) {
  NewDeviceWait.Start(CommandLineBaud(baud), ConnectState.ConnectLine);
  // A notifier left from an earlier wait is dropped, so starting again never leaves two of them
  // calling LookForNewDevice.
  delete NewDeviceNotifier;
  NewDeviceNotifier = nullptr;
  // With a negative handle there is no notifier, and the wait relies on SupervisionTick's polling
  // alone.
  if (NewDeviceWait.WatchHandle() >= 0) {
    NewDeviceNotifier =
        new QSocketNotifier(qintptr(NewDeviceWait.WatchHandle()), QSocketNotifier::Read, this);
    connect(NewDeviceNotifier, &QSocketNotifier::activated, this,
            [this] { LookForNewDevice(true); });
  }
  MenuNewDevice->setChecked(true);
}

void TForm1::WaitForNewAfterStart(int32_t baud) {
  if (Options.Flag(NewDeviceKey, false)) StartWaitingForNew(baud);
}

void TForm1::StopWaitingForNew() {
  delete NewDeviceNotifier;  // before the descriptor it watches closes
  NewDeviceNotifier = nullptr;
  NewDeviceWait.Stop();
  MenuNewDevice->setChecked(false);
}

void TForm1::LookForNewDevice(bool folderEvent) {
  if (!NewDeviceWait.Waiting()) return;
  std::string failure;
  const bool connected =
      folderEvent ? NewDeviceWait.WatchReadable(failure) : NewDeviceWait.Poll(failure);
  // Either call may have ended the wait, so the notifier and the menu's check mark are cleared to
  // match, connected or not.
  if (!NewDeviceWait.Waiting()) StopWaitingForNew();
  if (connected) {
    ConnectState.ConnectPortName = Port.PortName;
    SyncPortNotifier();
  }
  // After the handler (a box would stop the tick that found it).
  if (!failure.empty())
    QMetaObject::invokeMethod(
        this, [failure] { ShowMessage(failure); }, Qt::QueuedConnection);
}

void TForm1::SupervisionTick() {
  Timer4Timer();
  AutoReconnect.Poll();
  SyncReconnectWatch();
  LookForNewDevice(false);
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
  // Both waits end as well as the connection, so this also cancels a wait while no port is open.
  AutoReconnect.Stop();
  StopWaitingForNew();
  Disconnect();
  SyncPortNotifier();
}

void TForm1::StoreChosenLine() {
  // Stored only when the line differs, so connecting again with unchanged settings leaves the
  // options alone.
  if (!(LineFromOptions(Options) == ConnectState.ConnectLine))
    StoreLine(Options, ConnectState.ConnectLine);
}
