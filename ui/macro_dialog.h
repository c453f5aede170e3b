#pragma once
// The macros dialog: twelve rows of a name and a text in the send line's
// syntax, for Ctrl+F1 .. Ctrl+F12. OK keeps them in the options file; a text
// that does not parse is refused with a note naming its row.
#include <QDialog>

class QLabel;
class QLineEdit;
class TOptionsFile;

class TMacroDialog : public QDialog {
  Q_OBJECT

 public:
  static constexpr int MacroCount = 12;

  TMacroDialog(TOptionsFile& options, QWidget* parent);

  void accept() override;

  QLineEdit* Names[MacroCount];
  QLineEdit* Texts[MacroCount];
  QLabel* Note;  // why OK was refused

 private:
  TOptionsFile& Options;
};

// The keys of macro n (1..12) in the options file.
std::string MacroNameKey(int n);
std::string MacroTextKey(int n);
