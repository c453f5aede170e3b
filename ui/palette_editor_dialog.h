#pragma once
// TForm2, the palette editor: the 16 palette entries as coloured labels in a
// "dimmed" and a "normal" column, red, green and blue spin boxes for the
// selected one, reset buttons (random colours with Ctrl held), Save and
// Cancel. It edits a copy; the caller applies the result after "Save".
#include <QCoreApplication>
#include <QDialog>
#include <functional>

#include "common/palette_editor_state.h"

class QLabel;
class QPushButton;
class QSpinBox;

// Black for colours whose BT.709 luma (integer weights) exceeds 127, else white.
Colour LabelTextColour(Colour background);

class TForm2 : public QDialog {
  Q_DECLARE_TR_FUNCTIONS(TForm2)

 public:
  explicit TForm2(QWidget* parent = nullptr);

  QWidget* Panel1;
  QLabel* Label8;             // "dimmed"
  QLabel* Label9;             // "normal"
  QLabel* ColourEntries[16];  // Colour0 .. Colour15, label i showing entry i
  QLabel* RowLabels[8];       // Label0 .. Label7, the row numbers
  QWidget* Shape1;            // grey frame around the colour labels
  QLabel* Label10;            // "Red:"
  QLabel* Label11;            // "Green:"
  QLabel* Label12;            // "Blue:"
  QSpinBox* SpinEdit1;        // red
  QSpinBox* SpinEdit2;        // green
  QSpinBox* SpinEdit3;        // blue
  QPushButton* Button1;       // "Reset ONE"
  QPushButton* Button2;       // "Reset ALL"
  QPushButton* Button3;       // "Save"
  QPushButton* Button4;       // "Cancel"

  int32_t SelectedEntry = -1;            // 0..15; -1 while the dialog itself sets the spin boxes
  std::function<int()> RandomComponent;  // uniform 0..255 for the Ctrl resets

  void FormCreate();
  void PALnClick(QLabel* label);
  void SpinEditChange();
  void Button1Click();
  void Button2Click();
  void Button3Click();
  void Button4Click();

  // The colour entry i shows now (all 32 bits, as it came in when untouched).
  Colour EntryColour(int i) const { return Entries[i]; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void SetEntry(int i, Colour c);
  void SetSpins(Colour c);
  void ResetEntry(int i, bool random);

  Colour Entries[16] = {};  // the colour of each label, bits above 23 kept
};
