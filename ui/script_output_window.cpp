/*
 * Queues script output in Pending and hands it to the text view in batches. AddLine starts the
 * one-shot Flush timer, whose timeout runs ShowPending; that opens the window if it is hidden and
 * empties the queue. Begin runs ShowPending before it clears the view, so lines left from the
 * previous script cannot turn up under the new title.
 */
#include "ui/script_output_window.h"

#include <QPlainTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include "ui/ui_added_window.h"
#include "ui/ui_screen_place.h"

TScriptOutputWindow::TScriptOutputWindow(QWidget* beside)
    : QWidget(nullptr, Qt::Window), Beside(beside) {
  setObjectName("ScriptOutput");
  setWindowTitle(AddedWindowTitle(tr("script output")));
  CloseOnEscape(*this);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  Text = new QPlainTextEdit(this);
  Text->setObjectName("ScriptOutputText");
  Text->setReadOnly(true);
  Text->setLineWrapMode(QPlainTextEdit::NoWrap);
  Text->setMaximumBlockCount(KeptLines);
  layout->addWidget(Text);
  Flush = new QTimer(this);
  Flush->setSingleShot(true);
  connect(Flush, &QTimer::timeout, this, &TScriptOutputWindow::ShowPending);
  resize(640, 240);
}

void TScriptOutputWindow::Begin(const QString& name) {
  ShowPending();
  Text->clear();
  setWindowTitle(AddedWindowTitle(tr("script output: %1").arg(name)));
}

void TScriptOutputWindow::AddLine(const QString& line) {
  // The view drops lines beyond KeptLines anyway, so with 10000 waiting the oldest goes before the
  // new one joins.
  if (Pending.size() >= KeptLines) Pending.removeFirst();
  Pending << line;
  if (!Flush->isActive()) Flush->start(Pending.size() == 1 && isVisible() ? 0 : 50);
}

void TScriptOutputWindow::ShowPending() {
  if (Pending.isEmpty()) return;
  if (isHidden()) {
    if (Beside) move(Beside->frameGeometry().bottomLeft() + QPoint(0, 8));
    KeepInsideScreen(*this, Beside);
    show();
    KeepInsideScreen(*this, Beside);  // its frame known now
  }
  Text->appendPlainText(Pending.join('\n'));
  Pending.clear();
  Text->ensureCursorVisible();
}
