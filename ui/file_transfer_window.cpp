/*
 * Mirrors a TFileTransfer in a top-level window by polling its fields; the window changes the
 * transfer only through Cancel. The constructor builds the widgets, Open empties the message view
 * for a new run, fills the fields and places the window, and ShowProgress copies the current state
 * into the widgets. MessagesShown links the last two: it records how far into the engine's message
 * count the view has got, so repeated calls append new lines only.
 */
#include "ui/file_transfer_window.h"

#include <QCoreApplication>
#include <QFormLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>

#include "app/file_transfer.h"
#include "common/clock.h"
#include "ui/ui_added_window.h"
#include "ui/ui_screen_place.h"

namespace {

QString Amount(int64_t bytes) { return QString::number(bytes); }

QString RateText(double bytesPerSecond) {
  // Units are decimal: 12500 gives "12.5 kB/s" and 1000000 gives "1.00 MB/s".
  if (bytesPerSecond >= 1e6)
    return QCoreApplication::translate("TFileTransferWindow", "%1 MB/s")
        .arg(bytesPerSecond / 1e6, 0, 'f', 2);
  return QCoreApplication::translate("TFileTransferWindow", "%1 kB/s")
      .arg(bytesPerSecond / 1e3, 0, 'f', 1);
}

// Minutes are not folded into hours: 3725 seconds give "62:05".
QString TimeText(int64_t seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%lld:%02lld", static_cast<long long>(seconds / 60),
                static_cast<long long>(seconds % 60));
  return text;
}

}  // namespace

// The window has no parent, so its creator must delete it. It keeps a reference to transfer and a
// plain pointer to beside, so both must outlive its use of them; beside may be null for Open's
// placing step.
TFileTransferWindow::TFileTransferWindow(TFileTransfer& transfer, QWidget* beside)
    : QWidget(nullptr, Qt::Window), Transfer(transfer), Beside(beside) {
  setObjectName("FileTransfer");
  setWindowTitle(AddedWindowTitle(tr("file transfer")));
  CloseOnEscape(*this);  // the transfer goes on, as with the close button
  auto* layout = new QVBoxLayout(this);
  auto* form = new QFormLayout;
  FileLabel = new QLabel(this);
  ProtocolLabel = new QLabel(this);
  BytesLabel = new QLabel(this);
  RateLabel = new QLabel(this);
  LeftLabel = new QLabel(this);
  form->addRow(tr("file:"), FileLabel);
  form->addRow(tr("protocol:"), ProtocolLabel);
  form->addRow(tr("done:"), BytesLabel);
  form->addRow(tr("rate:"), RateLabel);
  form->addRow(tr("time left:"), LeftLabel);
  layout->addLayout(form);
  Bar = new QProgressBar(this);
  // The bar counts thousandths, because QProgressBar takes int and byte counts are 64-bit.
  Bar->setRange(0, 1000);
  layout->addWidget(Bar);
  MessagesView = new QPlainTextEdit(this);
  MessagesView->setObjectName("TransferMessages");
  MessagesView->setReadOnly(true);
  MessagesView->setLineWrapMode(QPlainTextEdit::NoWrap);
  // Beyond 200 lines the view drops its oldest ones.
  MessagesView->setMaximumBlockCount(200);
  layout->addWidget(MessagesView, 1);
  EndLabel = new QLabel(this);
  EndLabel->setObjectName("TransferEnd");
  EndLabel->setWordWrap(true);
  layout->addWidget(EndLabel);
  Button = new QPushButton(tr("Cancel"), this);
  Button->setObjectName("TransferButton");
  layout->addWidget(Button, 0, Qt::AlignRight);
  // The state is asked at the click, not read from the caption, which changes only at the next
  // ShowProgress.
  connect(Button, &QPushButton::clicked, this, [this] {
    if (Transfer.Running())
      Transfer.Cancel();
    else
      hide();
  });
  resize(520, 360);
}

void TFileTransferWindow::Open() {
  // The view and its counter are reset together; a counter left over from the last transfer could
  // make ShowProgress skip lines.
  MessagesView->clear();
  MessagesShown = 0;
  ShowProgress();
  if (isHidden()) {
    if (Beside) {
      // Beside the main window where the screen has room, else below it.
      const QRect area = Beside->screen()->availableGeometry();
      QPoint at = Beside->frameGeometry().topRight() + QPoint(8, 0);
      // With the main frame's right edge at x 1500 and a width of 520, 1508 + 520 = 2028 passes a
      // screen edge at 1919, so the window goes below.
      if (at.x() + width() > area.right()) at = Beside->frameGeometry().bottomLeft() + QPoint(0, 8);
      if (at.y() + height() > area.bottom())
        at.setY(std::max(area.top(), area.bottom() - height()));
      move(at);
    }
    KeepInsideScreen(*this, Beside);
    show();
    KeepInsideScreen(*this, Beside);  // its frame known now
  }
  raise();
}

void TFileTransferWindow::ShowProgress() {
  const TFileTransfer& t = Transfer;
  FileLabel->setText(t.FileName.empty() ? tr("(named by the sender)")
                                        : QString::fromStdString(t.FileName));
  QString protocol =
      (t.Sending ? tr("%1, sending") : tr("%1, receiving")).arg(ProtocolCaption(t.Protocol));
  if (!t.EngineName.empty()) protocol += " (" + QString::fromStdString(t.EngineName) + ")";
  ProtocolLabel->setText(protocol);
  // A negative Total means the size is unknown; zero is a known size.
  BytesLabel->setText(t.Total >= 0 ? tr("%1 of %2 bytes").arg(Amount(t.Done), Amount(t.Total))
                                   : tr("%1 bytes").arg(Amount(t.Done)));
  // After the end the clock stops at EndTime, so the rate shown stays the average of the whole
  // transfer: 50000 bytes in 4000 ms are 12500 bytes per second.
  const int64_t end = t.Running() ? NowMs() : t.EndTime;
  const int64_t ms = end - t.StartTime;
  const double rate = ms > 0 ? double(t.Done) * 1000.0 / double(ms) : 0.0;
  RateLabel->setText(RateText(rate));
  // With 50000 bytes to go at 12500 per second this shows "0:04". Without a total or a rate there
  // is nothing to divide, hence "unknown".
  if (t.Running() && t.Total >= 0 && rate > 0)
    LeftLabel->setText(TimeText(int64_t(double(t.Total - t.Done) / rate + 0.5)));
  else
    LeftLabel->setText(t.Running() ? tr("unknown") : QStringLiteral("0:00"));
  // A transfer that ends early keeps its fraction, such as 500 at half. With an unknown or zero
  // total the bar stays empty until the end, then fills.
  if (t.Total > 0)
    Bar->setValue(int(t.Done * 1000 / t.Total));
  else
    Bar->setValue(t.Running() ? 0 : 1000);
  // New lines of the engine, then the line it rewrites in place.
  if (t.MessageCount < MessagesShown) MessagesShown = 0;
  // MessageCount can exceed the lines still held in Messages, so the new ones are taken from its
  // tail. With 250 counted, 240 shown and 100 held, fresh is 10 and the loop starts at index 90.
  const int64_t fresh =
      std::min<int64_t>(t.MessageCount - MessagesShown, int64_t(t.Messages.size()));
  for (size_t i = t.Messages.size() - size_t(fresh); i < t.Messages.size(); ++i)
    MessagesView->appendPlainText(QString::fromStdString(t.Messages[i]));
  // Set to the full count even when some lines were no longer held, so they are not looked for
  // again.
  MessagesShown = t.MessageCount;
  MessagesView->setToolTip(QString::fromStdString(t.CurrentLine));
  EndLabel->setText(QString::fromStdString(t.Running() ? t.CurrentLine : t.EndLine));
  Button->setText(t.Running() ? tr("Cancel") : tr("Close"));
}
