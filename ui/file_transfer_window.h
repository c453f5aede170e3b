#pragma once
// The progress of a file transfer: the file, the protocol and its engine,
// bytes done of the total, the rate, the time left and the engine's own
// messages; Cancel sends the protocol's cancel and ends the engine. At the
// end a line says what happened, and the button closes the window.
#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class TFileTransfer;

class TFileTransferWindow : public QWidget {
  Q_OBJECT

 public:
  TFileTransferWindow(TFileTransfer& transfer, QWidget* beside);

  // Shows the window for the transfer that has just started.
  void Open();
  // Brings every field up to date with the transfer.
  void ShowProgress();

  QLabel* FileLabel;
  QLabel* ProtocolLabel;
  QLabel* BytesLabel;
  QLabel* RateLabel;
  QLabel* LeftLabel;
  QProgressBar* Bar;
  QPlainTextEdit* MessagesView;  // the engine's standard error
  QLabel* EndLabel;              // how it ended
  QPushButton* Button;           // "Cancel" while it runs, then "Close"

 private:
  TFileTransfer& Transfer;
  QWidget* Beside;            // the main window, which the progress window stands beside
  int64_t MessagesShown = 0;  // engine lines the view holds
};
