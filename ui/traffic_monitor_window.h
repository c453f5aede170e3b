#pragma once
// The traffic monitor's window: the recorder's lines as text, newest at the
// bottom, with pause, clear, save, the gap and the time display. Not modal;
// recording runs while it is open. Its choices, size and place are kept in
// the options file.
#include <QWidget>
#include <cstdint>
#include <string>
#include <vector>

#include "link/traffic_monitor.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QTimer;
class TOptionsFile;

class TTrafficMonitorWindow : public QWidget {
  Q_OBJECT

 public:
  // The view holds this many lines; the recorder (and a save) all of them.
  static constexpr int ShownLines = 20000;

  TTrafficMonitorWindow(TTrafficMonitor& recorder, TOptionsFile& options, QWidget* beside);
  ~TTrafficMonitorWindow() override;

  // Shows the window and starts recording; raises it when open.
  void Open();
  // Brings the view up to the recorder's complete lines (the 100 ms tick).
  void UpdateView();
  // Writes every line the recorder holds to path, whole or not at all and
  // only to a regular file (or a new one); 0 or the errno. Runs on a worker
  // thread from "save".
  static int SaveLines(std::vector<TTrafficLine> lines, TTrafficTimeMode mode,
                       const std::string& path);
  // Keeps size and place in the options file.
  void RememberGeometry();

  QPlainTextEdit* View;
  QPushButton* PauseButton;
  QPushButton* ClearButton;
  QPushButton* SaveButton;
  QSpinBox* GapBox;
  QSpinBox* LimitBox;  // the memory the kept traffic may take, in MB
  QComboBox* TimeBox;
  QLabel* StateLabel;

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void Rebuild();
  void Save();
  TTrafficTimeMode TimeMode() const;

  TTrafficMonitor& Recorder;
  TOptionsFile& Options;
  QWidget* Beside;       // the main window, which a first opening stands beside
  QTimer* ViewTimer;     // brings the view up to date every 100 ms while open
  int64_t ShownEnd = 0;  // the number of the line after the last one shown
  bool Paused = false;   // the view stands still; recording goes on
};
