#pragma once
// The output of a script run in the window: its log() lines, then how it
// ended, in a read-only view beside the main window. Lines are gathered and
// shown a few times a second, so a script that logs a lot costs the window
// one update per frame, not one per line.
#include <QStringList>
#include <QWidget>

class QPlainTextEdit;
class QTimer;

class TScriptOutputWindow : public QWidget {
  Q_OBJECT

 public:
  // Lines the view keeps; older ones go.
  static constexpr int KeptLines = 10000;

  explicit TScriptOutputWindow(QWidget* beside);

  // A script named name starts: the view is emptied (it opens with the first line).
  void Begin(const QString& name);
  // A line of the script's output; opens the view.
  void AddLine(const QString& line);

  QPlainTextEdit* Text;

 private:
  void ShowPending();

  QWidget* Beside;      // the main window, which the view stands beside
  QStringList Pending;  // lines not shown yet
  QTimer* Flush;        // shows Pending
};
