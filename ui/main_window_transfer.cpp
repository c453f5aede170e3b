// File transfer from the window: the OPTIONS entries "send file…" and
// "receive file…" (also Ctrl+Shift+F8 and Ctrl+Shift+F9), the ZMODEM
// offer, --send-file, and the progress window.
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QStandardPaths>

#include "app/dialog_folders.h"
#include "app/file_transfer.h"
#include "app/script_engine.h"
#include "common/message_box.h"
#include "common/paste_state.h"
#include "link/rx_ring.h"
#include "link/serial_port.h"
#include "ui/file_transfer_window.h"
#include "ui/main_window.h"
#include "ui/ui_added_window.h"
#include "ui/ui_file_dialog.h"

namespace {

// Captions come in enum order, but Raw is listed only for sending. A position in the receive list
// therefore need not match the enum value, which is why ChooseProtocol maps the choice back by its
// caption.
QStringList ProtocolCaptions(bool sending) {
  QStringList captions;
  for (int i = 0; i < TransferProtocolCount; ++i)
    if (sending || TTransferProtocol(i) != TTransferProtocol::Raw)
      captions << ProtocolCaption(TTransferProtocol(i));
  return captions;
}

}  // namespace

// Connects the transfer engine to the window and adds the OPTIONS entries. The progress window is
// made only when a transfer begins, so OnChange has to allow for it being null.
void TForm1::CreateTransferEntries() {
  Transfer.OnChange = [this] {
    if (TransferWindow) TransferWindow->ShowProgress();
  };
  Transfer.OnFinish = [this] { TransferFinished(); };
  // A readable watch that PortReadable paused because the ring was full is switched on again.
  Transfer.OnRoom = [this] { SyncPortNotifier(); };
  Transfer.OnZmodemStart = [this] { OfferZmodemReceive(); };
  Transfer.ZmodemAutoStart = Options.Flag(ZmodemAutoStartKey, false);
  SyncReceiveHook();
  // Only noted here: PortReadAndShow finds the flag once the port is online and queues
  // StartCommandLineSend, so the send starts from the event loop and not inside a read step.
  SendFilePending = !Options.Text(SendFileKey).empty();

  const TOptionsGroup files = TOptionsGroup::Files;
  AddOptionsEntry(
      tr("send file\u2026"), false, [this](bool) { SendFileClick(); }, files);
  AddOptionsEntry(
      tr("receive file\u2026"), false, [this](bool) { ReceiveFileClick(); }, files);
  QAction* autoStart = AddOptionsEntry(
      tr("ZMODEM: offer to receive when the device sends"), true,
      [this](bool on) {
        Transfer.ZmodemAutoStart = on;
        Options.SetFlag(ZmodemAutoStartKey, on);
        SyncReceiveHook();
      },
      files);
  autoStart->setChecked(Transfer.ZmodemAutoStart);
}

// The hook is set while a transfer runs or a ZMODEM start is to be noticed, and is null otherwise.
// It is derived from those two states, so this must be called after either of them changes.
void TForm1::SyncReceiveHook() {
  RxRing.Hook = Transfer.Running() || Transfer.ZmodemAutoStart ? &Transfer : nullptr;
}

// Asks for the protocol with the last used one preselected, whatever the caller put in protocol.
// On cancel it returns false and leaves both protocol and the stored option untouched.
bool TForm1::ChooseProtocol(bool sending, TTransferProtocol& protocol) {
  const QStringList captions = ProtocolCaptions(sending);
  TTransferProtocol last = TTransferProtocol::Xmodem1K;
  ParseProtocol(Options.Text(ProtocolKey), last);
  // indexOf gives -1 when the last protocol is not in this list, such as Raw when receiving; the
  // first entry is then preselected.
  const int current = std::max<int>(0, int(captions.indexOf(ProtocolCaption(last))));
  bool ok = false;
  const QString chosen =
      QInputDialog::getItem(this, AddedWindowTitle(sending ? tr("send file") : tr("receive file")),
                            tr("protocol:"), captions, current, false, &ok);
  if (!ok) return false;
  for (int i = 0; i < TransferProtocolCount; ++i)
    if (chosen == ProtocolCaption(TTransferProtocol(i))) protocol = TTransferProtocol(i);
  // Stored as the lower-case caption, which ParseProtocol reads back the next time the list opens.
  Options.SetText(ProtocolKey, QString(chosen).toLower().toStdString());
  return true;
}

// Shows a message for the first obstacle found and returns true. The click handlers ask before
// opening a dialog, so nobody picks a protocol and a file in vain.
bool TForm1::TransferRefused() {
  if (Transfer.Running()) {
    ShowMessage(FramedMessage({tr("A file transfer is running").toStdString()}));
    return true;
  }
  if (PasteInProgress()) {
    ShowMessage(FramedMessage({tr("A paste is running: cancel it first").toStdString()}));
    return true;
  }
  if (!PortOnline()) {
    ShowMessage(FramedMessage({tr("Not connected: connect to the device first").toStdString()}));
    return true;
  }
  return false;
}

void TForm1::SendFileClick() {
  if (TransferRefused()) return;
  TTransferProtocol protocol = TTransferProtocol::Xmodem1K;
  if (!ChooseProtocol(true, protocol)) return;
  QFileDialog OpenDialog(this, AddedWindowTitle(tr("send file")),
                         DialogFolder(TransferFolderKey, false));
  OpenDialog.setAcceptMode(QFileDialog::AcceptOpen);
  OpenDialog.setFileMode(QFileDialog::ExistingFile);
  OpenDialog.setOption(QFileDialog::ReadOnly);
  OpenDialog.setViewMode(QFileDialog::Detail);
  KeepFileDialogFromReadingFiles(OpenDialog);
  // A cancelled dialog leaves the remembered folder as it was.
  if (OpenDialog.exec() != QDialog::Accepted || OpenDialog.selectedFiles().isEmpty()) return;
  const std::string chosen = OpenDialog.selectedFiles().first().toStdString();
  RememberDialogFolder(Options, TransferFolderKey, chosen);
  StartTransfer(protocol, true, chosen);
}

void TForm1::ReceiveFileClick() {
  if (TransferRefused()) return;
  TTransferProtocol protocol = TTransferProtocol::Zmodem;
  if (!ChooseProtocol(false, protocol)) return;
  const QString start = DialogFolder(ReceiveFolderKey, true);
  if (protocol == TTransferProtocol::Xmodem || protocol == TTransferProtocol::Xmodem1K) {
    // XMODEM carries no name: the file is named here.
    const QString name =
        "Vantrel64-" + QDateTime::currentDateTime().toString("yyyy-MM-dd-HHmmss") + ".bin";
    const QString path = QFileDialog::getSaveFileName(this, AddedWindowTitle(tr("receive file")),
                                                      start + "/" + name);
    if (path.isEmpty()) return;
    RememberDialogFolder(Options, ReceiveFolderKey, path.toStdString());
    // The chosen path is split because a receive takes folder and name separately: /data/in/a.bin
    // becomes /data/in and a.bin.
    const QFileInfo info(path);
    StartTransfer(protocol, false, info.absolutePath().toStdString(),
                  info.fileName().toStdString());
    return;
  }
  const QString folder =
      QFileDialog::getExistingDirectory(this, AddedWindowTitle(tr("receive into folder")), start);
  if (folder.isEmpty()) return;
  // The choice is itself a folder, so it is stored directly; OfferZmodemReceive reads the same
  // key.
  Options.SetText(ReceiveFolderKey, QDir(folder).absolutePath().toStdString());
  StartTransfer(protocol, false, folder.toStdString());
}

// Returns an empty string on success, otherwise the failure text, which it does not show. On
// failure the hook and the progress window stay as they were.
std::string TForm1::BeginTransfer(TTransferProtocol protocol, bool sending, const std::string& path,
                                  const std::string& xmodemName) {
  std::string failure = sending ? Transfer.StartSend(protocol, path)
                                : Transfer.StartReceive(protocol, path, xmodemName);
  if (!failure.empty()) return failure;
  // The transfer state has changed, so the hook is worked out anew; without it a transfer started
  // with the ZMODEM offer off would have no hook on the ring.
  SyncReceiveHook();
  if (!TransferWindow) TransferWindow = new TFileTransferWindow(Transfer, this);
  TransferWindow->Open();
  return {};
}

// BeginTransfer for callers that want a failure shown in a message box instead of returned.
void TForm1::StartTransfer(TTransferProtocol protocol, bool sending, const std::string& path,
                           const std::string& xmodemName) {
  const std::string failure = BeginTransfer(protocol, sending, path, xmodemName);
  if (!failure.empty()) ShowMessage(failure);
}

void TForm1::TransferFinished() {
  // This comes before the port read below: with the hook still set for the ended transfer, the
  // bytes that follow would not take the ordinary way to the screen.
  SyncReceiveHook();
  if (TransferWindow) TransferWindow->ShowProgress();
  std::fprintf(stdout, "%s\n", Transfer.EndLine.c_str());
  // Flushed so that a program reading stdout through a pipe gets the end line at once.
  std::fflush(stdout);
  // A script's send_file returns; what comes next is for its next expect.
  if (Script) Script->TransferEnded(Transfer.Succeeded, Transfer.EndLine);
  // What the device sent after the transfer (a prompt) goes to the screen.
  if (PortOnline()) PortReadAndShow();
  SyncPortNotifier();
}

// The question box runs its own event loop, so ticks and port reads go on behind it.
// ZmodemOfferOpen keeps another start seen meanwhile from opening a second box.
void TForm1::OfferZmodemReceive() {
  if (ZmodemOfferOpen || Transfer.Running() || !PortOnline() || !Transfer.ZmodemAutoStart) return;
  // The folder is the remembered one if it still exists, else the download folder, else the home
  // folder.
  QString folder = QString::fromStdString(Options.Text(ReceiveFolderKey));
  if (folder.isEmpty() || !QFileInfo(folder).isDir())
    folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = QDir::homePath();
  ZmodemOfferOpen = true;
  const auto answer = QMessageBox::question(
      this, QStringLiteral("Vantrel64"),
      tr("The device starts a ZMODEM send.\nReceive it into %1?").arg(folder));
  ZmodemOfferOpen = false;
  // Checked again because the port may have closed or a transfer may have begun while the question
  // was open.
  if (answer == QMessageBox::Yes && !Transfer.Running() && PortOnline())
    StartTransfer(TTransferProtocol::Zmodem, false, folder.toStdString());
}

void TForm1::StartCommandLineSend() {
  SendFilePending = false;
  const std::string value = Options.Text(SendFileKey);
  // Only the first colon separates protocol and path, so a path may contain colons itself:
  // "p:C:/fw.bin" gives "p" and "C:/fw.bin". Without a colon, or with a protocol that does not
  // parse, nothing is sent.
  const size_t colon = value.find(':');
  TTransferProtocol protocol = TTransferProtocol::Xmodem;
  if (colon == std::string::npos || !ParseProtocol(value.substr(0, colon), protocol)) return;
  StartTransfer(protocol, true, value.substr(colon + 1));
}
