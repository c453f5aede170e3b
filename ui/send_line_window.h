#pragma once
// The send line: a small window with one text field. Enter sends the text
// (escapes, or hex bytes with "hex" checked) and, in text mode, the Enter
// ending; Up and Down walk the last 100 lines sent, which the options file
// keeps. A malformed text is refused with a note saying where.
#include <QWidget>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class TOptionsFile;

class TSendLineWindow : public QWidget {
  Q_OBJECT

 public:
  static constexpr size_t HistorySize = 100;
  // Longer texts are sent but not kept: the options file holds the history,
  // and 100 texts of a send's full length would make it megabytes.
  static constexpr size_t HistoryTextLimit = 4096;

  TSendLineWindow(TOptionsFile& options, QWidget* beside);

  void Open();
  // What Enter does: true when the text was sent (or echoed offline).
  bool SendText();

  QLineEdit* Field;
  QCheckBox* HexBox;
  QLabel* Note;  // why nothing was sent

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Remember(const std::string& text);
  void WalkHistory(int step);

  TOptionsFile& Options;
  QWidget* Beside;                   // the main window, which the send line stands below
  std::vector<std::string> History;  // oldest first, at most HistorySize
  size_t HistoryAt = 0;              // the entry shown; History.size(): the new line
};
