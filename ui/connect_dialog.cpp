#include "ui/connect_dialog.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QVBoxLayout>
#include <vector>

#include "app/connect_state.h"
#include "app/port_discovery.h"
#include "common/app_flags.h"
#include "input/key_codes.h"
#include "link/serial_port.h"

namespace {

// The opened port list shows each port's hint (the adapter's maker and
// product) after its path, so adapters can be told apart; the field itself
// keeps the bare path.
class TPortItemDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    const QString hint = index.data(Qt::ToolTipRole).toString();
    if (!hint.isEmpty()) option->text += QStringLiteral("   ") + hint;
  }
};

// The ports found, then their /dev/serial/by-id names; each with the
// adapter's maker and product as its hint where sysfs names them.
void FillPortList(QComboBox* box) {
  std::vector<std::string> ports;
  ListSerialPorts(ports);
  box->clear();
  for (const std::string& p : ports) {
    box->addItem(QString::fromStdString(p));
    if (p != NoPortsEntry)
      box->setItemData(box->count() - 1, QString::fromStdString(PortDescription(p)),
                       Qt::ToolTipRole);
  }
  for (const TPortAlias& a : ListPortAliases(ports)) {
    box->addItem(QString::fromStdString(a.Path));
    const std::string hint = a.Description.empty() ? a.Port : a.Description + " (" + a.Port + ")";
    box->setItemData(box->count() - 1, QString::fromStdString(hint), Qt::ToolTipRole);
  }
  // Long by-id names and their hints are shown whole, not cut to the field.
  QAbstractItemView* list = box->view();
  list->setMinimumWidth(list->sizeHintForColumn(0) + list->verticalScrollBar()->sizeHint().width());
}

// ParityName's words, for the catalogs: the list shows them translated.
[[maybe_unused]] constexpr const char* ParityCaptions[] = {
    QT_TRANSLATE_NOOP("TForm3", "none"), QT_TRANSLATE_NOOP("TForm3", "even"),
    QT_TRANSLATE_NOOP("TForm3", "odd"), QT_TRANSLATE_NOOP("TForm3", "mark"),
    QT_TRANSLATE_NOOP("TForm3", "space")};

// Selects every item equal to text in turn (the last match wins).
void SelectMatching(QComboBox* box, const QString& text) {
  for (int i = 0; i < box->count(); ++i)
    if (box->itemText(i) == text) box->setCurrentIndex(i);
}

// The code a key shows in Label3: its virtual key code where it has one,
// else Qt's code for the Latin-1 keys.
int DisplayedKeyCode(const QKeyEvent& event) {
  const int vk = VirtualKeyCode(event.key(), event.modifiers() & Qt::KeypadModifier);
  if (vk != 0) return vk;
  return event.key() < 0x100 ? event.key() : 0;
}

}  // namespace

void TDropDownComboBox::showPopup() {
  if (OnDropDown) OnDropDown();
  QComboBox::showPopup();
}

TForm3::TForm3(QWidget* parent) : QDialog(parent) {
  setWindowTitle(tr("Connect . . ."));
  // A frame with only the close button.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowCloseButtonHint);

  Panel1 = new QFrame(this);
  Label1 = new QLabel(tr("Serial port:"), Panel1);
  Label2 = new QLabel(tr("Baud rate:"), Panel1);
  ComboBox1 = new TDropDownComboBox(Panel1);
  ComboBox2 = new TDropDownComboBox(Panel1);
  CheckBox1 = new QCheckBox(tr("edit"), Panel1);
  Label3 = new QLabel("0000", Panel1);
  Button1 = new QPushButton(tr("Cancel"), Panel1);
  Button2 = new QPushButton(tr("OK"), Panel1);
  LabelLine = new QLabel(tr("Line:"), Panel1);
  ComboBoxDataBits = new QComboBox(Panel1);
  ComboBoxParity = new QComboBox(Panel1);
  ComboBoxStopBits = new QComboBox(Panel1);
  ComboBoxFlow = new QComboBox(Panel1);
  ComboBoxDataBits->setObjectName("ComboBoxDataBits");
  ComboBoxParity->setObjectName("ComboBoxParity");
  ComboBoxStopBits->setObjectName("ComboBoxStopBits");
  ComboBoxFlow->setObjectName("ComboBoxFlow");
  for (int bits = 5; bits <= 8; ++bits) ComboBoxDataBits->addItem(QString::number(bits), bits);
  for (int32_t p : {ParityNone, ParityEven, ParityOdd, ParityMark, ParitySpace})
    ComboBoxParity->addItem(tr(ParityName(p).c_str()), p);
  ComboBoxStopBits->addItem("1", 1);
  ComboBoxStopBits->addItem("2", 2);
  ComboBoxFlow->addItem(tr("none"), int(FlowNone));
  ComboBoxFlow->addItem("RTS/CTS", int(FlowRtsCts));
  ComboBoxFlow->addItem("XON/XOFF", int(FlowXonXoff));
  ComboBoxDataBits->setToolTip(tr("data bits"));
  ComboBoxParity->setToolTip(tr("parity"));
  ComboBoxStopBits->setToolTip(tr("stop bits"));
  ComboBoxFlow->setToolTip(tr("flow control"));

  for (TDropDownComboBox* box : {ComboBox1, ComboBox2}) {
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);  // typing never adds to the list
    // What is typed is taken as typed: an editable box would otherwise
    // complete it from its list ("12" into "1200", a partial path into the
    // first port that starts with it).
    box->setCompleter(nullptr);
    box->setContextMenuPolicy(Qt::NoContextMenu);
    box->lineEdit()->setContextMenuPolicy(Qt::NoContextMenu);
    box->installEventFilter(this);
    box->lineEdit()->installEventFilter(this);
  }
  ComboBox1->setFixedWidth(192);
  ComboBox2->setFixedWidth(120);
  ComboBox1->OnDropDown = [this] { ComboBox1DropDown(); };
  ComboBox1->setItemDelegate(new TPortItemDelegate(ComboBox1));
  for (const char* rate : OfferedBaudRates) ComboBox2->addItem(rate);
  ComboBox2->setCurrentIndex(ComboBox2->findText("38400"));

  // Neither button is a default: Enter and Escape do not close the dialog.
  for (QPushButton* b : {Button1, Button2}) {
    b->setAutoDefault(false);
    b->setDefault(false);
    b->setFocusPolicy(Qt::ClickFocus);  // not a tab stop
  }
  CheckBox1->setFocusPolicy(Qt::ClickFocus);
  // Without "edit" text enters the port field only from its list: besides the
  // keys (filtered below), a read-only field refuses selection paste, drops
  // and input methods. The baud rate always comes from its list.
  ComboBox2->lineEdit()->setReadOnly(true);
  ComboBox1->lineEdit()->setReadOnly(true);
  // "edit" also lets a rate be typed (any whole rate the link can set).
  connect(CheckBox1, &QCheckBox::toggled, this, [this](bool edit) {
    ComboBox1->lineEdit()->setReadOnly(!edit);
    ComboBox2->lineEdit()->setReadOnly(!edit);
  });
  connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
  connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });

  Label3->setAlignment(Qt::AlignCenter);
  QPalette hidden = Label3->palette();
  hidden.setColor(QPalette::WindowText, Qt::transparent);  // drawn in no colour
  Label3->setPalette(hidden);
  Label3->installEventFilter(this);

  auto* grid = new QGridLayout(Panel1);
  grid->addWidget(Label1, 0, 0);
  grid->addWidget(ComboBox1, 0, 1, 1, 3);
  grid->addWidget(Label2, 1, 0);
  grid->addWidget(ComboBox2, 1, 1);
  grid->addWidget(CheckBox1, 1, 2);
  grid->addWidget(Label3, 1, 3);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(Button1);
  buttons->addWidget(Button2);
  // The line row: each choice captioned above its box (the tooltips say it
  // too), so the row reads without pointing at it.
  auto* line = new QGridLayout;
  line->setVerticalSpacing(0);
  const std::pair<QComboBox*, const char*> choices[] = {{ComboBoxDataBits, "data bits"},
                                                        {ComboBoxParity, "parity"},
                                                        {ComboBoxStopBits, "stop bits"},
                                                        {ComboBoxFlow, "flow control"}};
  int column = 0;
  for (const auto& [box, caption] : choices) {
    auto* label = new QLabel(tr(caption), Panel1);
    label->setObjectName(box->objectName() + "Caption");
    label->setBuddy(box);
    line->addWidget(label, 0, column);
    line->addWidget(box, 1, column);
    ++column;
  }
  line->setColumnStretch(column, 1);
  grid->addWidget(LabelLine, 2, 0, Qt::AlignBottom);
  grid->addLayout(line, 2, 1, 1, 3);
  grid->addLayout(buttons, 3, 0, 1, 4);
  auto* outer = new QVBoxLayout(this);
  outer->addWidget(Panel1);
  outer->setSizeConstraint(QLayout::SetFixedSize);  // sizes itself to its content

  FormCreate();
  ComboBox1->setFocus();
}

void TForm3::FormCreate() {
  FillPortList(ComboBox1);
  ComboBox1->setCurrentIndex(0);
  SelectMatching(ComboBox1, QString::fromStdString(ConnectState.ConnectPortName));
  SelectMatching(ComboBox2, QString::number(ConnectState.ConnectBaud));
  // A rate typed at an earlier connection is not in the list: it shows as
  // typed, so OK keeps it rather than falling back to 38400.
  if (!ListedRate(ConnectState.ConnectBaud) && UsableRate(ConnectState.ConnectBaud))
    ComboBox2->setEditText(QString::number(ConnectState.ConnectBaud));
  const TLineSetting& line = ConnectState.ConnectLine;
  auto choose = [](QComboBox* box, int value) {
    const int at = box->findData(value);
    if (at >= 0) box->setCurrentIndex(at);
  };
  choose(ComboBoxDataBits, line.DataBits);
  choose(ComboBoxParity, line.Parity);
  choose(ComboBoxStopBits, line.StopBits);
  choose(ComboBoxFlow, line.Flow);
}

void TForm3::ComboBox1DropDown() {
  const QString chosen = ComboBox1->currentText();
  FillPortList(ComboBox1);
  ComboBox1->setCurrentIndex(0);
  SelectMatching(ComboBox1, chosen);
}

bool TForm3::ComboBoxANYKeyDown(QObject* sender, int key) {
  Label3->setText(QString::asprintf("%.4X", unsigned(key) & 0xFFFF));
  if ((sender == ComboBox1 || sender == ComboBox2) && CheckBox1->isChecked()) return false;
  return !(key == VK::Tab || key == VK::Up || key == VK::Down);
}

void TForm3::Label3Click() {
  QPalette p = Label3->palette();
  const QColor normal = palette().color(QPalette::WindowText);
  p.setColor(QPalette::WindowText,
             p.color(QPalette::WindowText) == normal ? QColor(Qt::transparent) : normal);
  Label3->setPalette(p);
}

void TForm3::Button1Click() { reject(); }

void TForm3::Button2Click() {
  if (ComboBox1->currentText() == NoPortsEntry) {
    reject();
    return;
  }
  ConnectState.ConnectPortName = TrimControls(ComboBox1->currentText().toStdString());
  ConnectState.ConnectBaud = BaudFromText(TrimControls(ComboBox2->currentText().toStdString()));
  ConnectState.ConnectLine = {
      ComboBoxDataBits->currentData().toInt(), ComboBoxParity->currentData().toInt(),
      ComboBoxStopBits->currentData().toInt(), ComboBoxFlow->currentData().toInt()};
  accept();
}

bool TForm3::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Label3) {
    if (event->type() == QEvent::MouseButtonPress) Label3Click();
    return false;
  }
  // A read-only line edit still commits what an input method sends it.
  if (event->type() == QEvent::InputMethod) {
    auto* field = qobject_cast<QLineEdit*>(watched);
    return field && field->isReadOnly();
  }
  // Keys arrive at the line edit of an editable combo box; the few it lets
  // through (Tab, Up, Down) go on to the box itself and are judged again,
  // which lets them pass again.
  if (event->type() != QEvent::KeyPress) return false;
  QObject* box = watched;
  if (watched == ComboBox1->lineEdit())
    box = ComboBox1;
  else if (watched == ComboBox2->lineEdit())
    box = ComboBox2;
  else if (watched != ComboBox1 && watched != ComboBox2)
    return false;
  return ComboBoxANYKeyDown(box, DisplayedKeyCode(*static_cast<QKeyEvent*>(event)));
}

void TForm3::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter: event->accept(); return;
    default: QDialog::keyPressEvent(event);
  }
}

void Connect(QObject* sender) {
  SeedConnectState();
  bool ok = true;
  if (sender != nullptr || ConnectState.ConnectPortName.empty()) {
    AppFlags.ModalDialogOpen = true;
    struct ClearFlag {
      ~ClearFlag() { AppFlags.ModalDialogOpen = false; }
    } clearFlag;
    TForm3 dialog;
    ok = dialog.exec() == QDialog::Accepted;
  }
  if (ok) ConnectToChosenPort();
}
