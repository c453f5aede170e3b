#pragma once
// The connect dialog TForm3 (serial port and baud rate) and the CONNECT and
// DISCONNECT actions around it.
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <functional>

class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;

// An editable combo box that runs a handler each time its list is opened.
class TDropDownComboBox : public QComboBox {
 public:
  using QComboBox::QComboBox;
  std::function<void()> OnDropDown;  // runs before the list shows
  void showPopup() override;
};

class TForm3 : public QDialog {
  Q_DECLARE_TR_FUNCTIONS(TForm3)

 public:
  explicit TForm3(QWidget* parent = nullptr);

  QFrame* Panel1;
  QLabel* Label1;
  QLabel* Label2;
  TDropDownComboBox* ComboBox1;
  TDropDownComboBox* ComboBox2;
  QCheckBox* CheckBox1;
  QLabel* Label3;
  QPushButton* Button1;
  QPushButton* Button2;
  // The line settings row below the design's rows: data bits, parity, stop
  // bits, flow control (8N1, none by default), seeded from and returned in
  // ConnectLine.
  QLabel* LabelLine;
  QComboBox* ComboBoxDataBits;
  QComboBox* ComboBoxParity;
  QComboBox* ComboBoxStopBits;
  QComboBox* ComboBoxFlow;

  void FormCreate();
  void ComboBox1DropDown();
  // True when the key is discarded.
  bool ComboBoxANYKeyDown(QObject* sender, int key);
  void Label3Click();
  void Button1Click();
  void Button2Click();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
};

// CONNECT (sender: the menu entry) or the connect hotkey (no sender), which
// reconnects to the last port without asking when one is known.
void Connect(QObject* sender);
