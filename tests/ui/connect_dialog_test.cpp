/*
 * Checks the dialog that picks a serial port, a rate and line settings, and the Connect call that
 * shows it or goes straight to the last port. Ports come from a fake device tree. A TForm3 reads
 * ConnectState while it is constructed, and OK writes the choice back there, so tests set that
 * record first and build the dialog afterwards. Connect runs the dialog modally and blocks, so its
 * tests queue the answer on a timer before calling it. ConnectState, Port and AppFlags are
 * globals, which is why the fixture resets state around each test.
 */
#include "ui/connect_dialog.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <fstream>

#include "app/connect_state.h"
#include "common/app_flags.h"
#include "common/message_box.h"
#include "link/serial_port.h"
#include "support/fake_sysfs.h"
#include "support/fixtures.h"
#include "ui/ui_application_title.h"
#include "ui/ui_message_box.h"

namespace {

// Gives each test a clean global state and a fake device tree with three ports. The tree is a
// member, so it outlives the dialogs a test body builds.
class ConnectDialog : public ::testing::Test {
 protected:
  // The reset comes first and discovery is pointed at the fake tree after it, so the test starts
  // from that tree. The ports are added out of order on purpose: the expected lists are sorted, so
  // a dialog that kept the order of creation would fail.
  void SetUp() override {
    ResetAllState();
    sysfs.PointDiscoveryHere();
    for (const char* name : {"ttyUSB1", "ttyACM0", "ttyUSB0"}) sysfs.Port(name, "cdc_acm");
  }
  void TearDown() override { ResetAllState(); }
  FakeSysfs sysfs;
};

// Returns the entries in list order, so comparing the result checks the sorting and the absence of
// extra entries as well as the names.
QStringList Items(QComboBox* box) {
  QStringList items;
  for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
  return items;
}

TEST_F(ConnectDialog, ControlsTheirInitialState) {
  TForm3 dialog;
  EXPECT_EQ(dialog.windowTitle(), "Connect . . .");
  EXPECT_EQ(dialog.Label1->text(), "Serial port:");
  EXPECT_EQ(dialog.Label2->text(), "Baud rate:");
  EXPECT_EQ(dialog.CheckBox1->text(), "edit");
  EXPECT_FALSE(dialog.CheckBox1->isChecked());
  EXPECT_EQ(dialog.Button1->text(), "Cancel");
  EXPECT_EQ(dialog.Button2->text(), "OK");
  // Qt makes push buttons in a dialog autoDefault unless told otherwise, and Enter in a field
  // would then press one of them. Both properties must be off for the key tests below to hold.
  EXPECT_FALSE(dialog.Button1->isDefault() || dialog.Button1->autoDefault());
  EXPECT_FALSE(dialog.Button2->isDefault() || dialog.Button2->autoDefault());
  EXPECT_EQ(dialog.ComboBox1->width(), 192);
  EXPECT_EQ(dialog.ComboBox2->width(), 120);
  // The line edit's standard context menu offers Paste, which would change the text without a key
  // press and so get past the "edit" check box.
  EXPECT_EQ(dialog.ComboBox1->lineEdit()->contextMenuPolicy(), Qt::NoContextMenu);
  EXPECT_EQ(Items(dialog.ComboBox1), (QStringList{"/dev/ttyACM0", "/dev/ttyUSB0", "/dev/ttyUSB1"}));
  EXPECT_EQ(
      Items(dialog.ComboBox2),
      (QStringList{"50", "75", "110", "134", "150", "200", "300", "600", "1200", "1800", "2400",
                   "4800", "9600", "19200", "38400", "57600", "115200", "230400", "460800"}));
  // With no last port and no last rate in ConnectState, the first list entry and 38400 are
  // selected.
  EXPECT_EQ(dialog.ComboBox1->currentText(), "/dev/ttyACM0");
  EXPECT_EQ(dialog.ComboBox2->currentText(), "38400");
  EXPECT_EQ(dialog.Label3->text(), "0000");
}

// The ports' /dev/serial/by-id names follow the ports themselves, each with
// the adapter's maker and product as its hint; names of ports not found, or
// dangling, are left out.
TEST_F(ConnectDialog, StableNamesWithTheirDescriptions) {
  namespace fs = std::filesystem;
  const fs::path byId = sysfs.Root / "dev/serial/by-id";
  fs::create_directories(byId);
  // Plain files stand in for the device nodes, so that the links below resolve. ttyS5 gets a node
  // but was never added as a port; ttyUSB9 gets no node, which leaves its link dangling.
  for (const char* node : {"ttyUSB0", "ttyS5"}) std::ofstream(sysfs.Root / "dev" / node);
  std::ofstream(sysfs.Root / "devices/ttyUSB0/manufacturer") << "FTDI\n";
  std::ofstream(sysfs.Root / "devices/ttyUSB0/product") << "FT232R USB UART\n";
  // The targets are relative to the link's own directory: from dev/serial/by-id, "../../ttyUSB0"
  // leads to dev/ttyUSB0.
  fs::create_symlink("../../ttyUSB0", byId / "usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0");
  fs::create_symlink("../../ttyUSB9", byId / "usb-Gone-if00");
  fs::create_symlink("../../ttyS5", byId / "pci-NotListed");
  TForm3 dialog;
  const std::string alias = (byId / "usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0").string();
  EXPECT_EQ(Items(dialog.ComboBox1), (QStringList{"/dev/ttyACM0", "/dev/ttyUSB0", "/dev/ttyUSB1",
                                                  QString::fromStdString(alias)}));
  // The hint is stored as the item's tooltip. Entry 0, ttyACM0, has no maker or product file here
  // and so an empty hint; the stable name in entry 3 also tells which port it leads to.
  auto hint = [&](int i) { return dialog.ComboBox1->itemData(i, Qt::ToolTipRole).toString(); };
  EXPECT_EQ(hint(0), "");
  EXPECT_EQ(hint(1), "FTDI FT232R USB UART");
  EXPECT_EQ(hint(3), "FTDI FT232R USB UART (/dev/ttyUSB0)");
  // The opened list is wide enough for the longest name and its hint.
  EXPECT_GT(dialog.ComboBox1->view()->minimumWidth(),
            QFontMetrics(dialog.ComboBox1->view()->font())
                .horizontalAdvance(QString::fromStdString(alias) + "   " + hint(3)));
  // Chosen, the stable name is what the link opens (and reopens).
  dialog.ComboBox1->setCurrentIndex(3);
  dialog.Button2Click();
  EXPECT_EQ(ConnectState.ConnectPortName, alias);
}

// The line row starts at the line settings handed in; OK returns the choice.
TEST_F(ConnectDialog, TheLineRowRoundTrips) {
  {
    // The inner block ends this dialog before ConnectLine changes. The boxes are filled at
    // construction, so the new settings need a new dialog.
    TForm3 dialog;  // the default: 8N1, no flow control
    EXPECT_EQ(dialog.ComboBoxDataBits->currentText(), "8");
    EXPECT_EQ(dialog.ComboBoxParity->currentText(), "none");
    EXPECT_EQ(dialog.ComboBoxStopBits->currentText(), "1");
    EXPECT_EQ(dialog.ComboBoxFlow->currentText(), "none");
  }
  ConnectState.ConnectLine = {7, ParityEven, 2, FlowRtsCts};
  TForm3 dialog;
  EXPECT_EQ(dialog.ComboBoxDataBits->currentText(), "7");
  EXPECT_EQ(dialog.ComboBoxParity->currentText(), "even");
  EXPECT_EQ(dialog.ComboBoxStopBits->currentText(), "2");
  EXPECT_EQ(dialog.ComboBoxFlow->currentText(), "RTS/CTS");
  // The entries are looked up by text, so the test does not depend on their order in the list.
  dialog.ComboBoxParity->setCurrentIndex(dialog.ComboBoxParity->findText("mark"));
  dialog.ComboBoxFlow->setCurrentIndex(dialog.ComboBoxFlow->findText("XON/XOFF"));
  dialog.Button2Click();
  // Parity and flow control were changed by hand. The 7 data bits and 2 stop bits were left alone
  // and must come back as they were handed in.
  EXPECT_EQ(ConnectState.ConnectLine, (TLineSetting{7, ParityMark, 2, FlowXonXoff}));
}

// Each box of the line row is captioned, right above it, not only in its tooltip.
TEST_F(ConnectDialog, TheLineRowIsLabelled) {
  TForm3 dialog;
  // Showing the dialog makes the layout place its children; before that the geometry compared
  // below would mean nothing and isVisible would be false.
  dialog.show();
  const std::pair<QComboBox*, const char*> boxes[] = {{dialog.ComboBoxDataBits, "data bits"},
                                                      {dialog.ComboBoxParity, "parity"},
                                                      {dialog.ComboBoxStopBits, "stop bits"},
                                                      {dialog.ComboBoxFlow, "flow control"}};
  for (const auto& [box, caption] : boxes) {
    const QLabel* label = nullptr;
    // The label is found by its buddy, the box it is tied to, so a caption with the right text but
    // attached to another box fails.
    for (const QLabel* l : dialog.findChildren<QLabel*>())
      if (l->buddy() == box) label = l;
    ASSERT_NE(label, nullptr) << caption;
    EXPECT_EQ(label->text().toStdString(), caption);
    EXPECT_TRUE(label->isVisible()) << caption;
    const QRect l = label->geometry(), b = box->geometry();
    EXPECT_LE(l.bottom(), b.top()) << caption;  // above the box
    EXPECT_LT(std::abs(l.left() - b.left()), 8) << caption;
  }
}

TEST_F(ConnectDialog, OpensOnTheLastPortAndRate) {
  ConnectState.ConnectPortName = "/dev/ttyUSB1";
  ConnectState.ConnectBaud = 115200;
  {
    TForm3 dialog;
    EXPECT_EQ(dialog.ComboBox1->currentText(), "/dev/ttyUSB1");
    EXPECT_EQ(dialog.ComboBox2->currentText(), "115200");
  }
  // Neither value can be used: the port is not in the list, so the first entry is selected, and a
  // rate of 0 gives 38400.
  ConnectState.ConnectPortName = "/dev/ttyUSB7";  // unplugged since
  ConnectState.ConnectBaud = 0;                   // no rate yet
  {
    TForm3 dialog;
    EXPECT_EQ(dialog.ComboBox1->currentText(), "/dev/ttyACM0");
    EXPECT_EQ(dialog.ComboBox2->currentText(), "38400");
  }
  // A rate typed last time shows as typed; one the link cannot set does not.
  for (const auto& [baud, shown] : {std::pair{12345, "12345"}, std::pair{5000000, "38400"}}) {
    // 12345 is in no list entry but lies within the 50 to 4000000 the link accepts, so it is
    // shown; 5000000 lies above and gives way to 38400.
    ConnectState.ConnectBaud = baud;
    TForm3 dialog;
    EXPECT_EQ(dialog.ComboBox2->currentText(), shown);
  }
}

TEST_F(ConnectDialog, WithoutEditOnlyTabUpAndDownAct) {
  TForm3 dialog;
  dialog.show();
  QLineEdit* port = dialog.ComboBox1->lineEdit();
  QTest::keyClick(port, Qt::Key_X);
  EXPECT_EQ(dialog.ComboBox1->currentText(), "/dev/ttyACM0");
  // The refused key still reaches the code display: X is 0x58. The display uses Windows
  // virtual-key codes, not Qt's, so the Down key further on shows as 0028 although Qt::Key_Down is
  // 0x01000015.
  EXPECT_EQ(dialog.Label3->text(), "0058");
  QTest::keyClick(port, Qt::Key_Backspace);
  // Ctrl+V must be refused like typing, or a paste would change the field while "edit" is off.
  QTest::keyClick(port, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(dialog.ComboBox1->currentText(), "/dev/ttyACM0");
  QTest::keyClick(port, Qt::Key_Down);
  EXPECT_EQ(dialog.ComboBox1->currentText(), "/dev/ttyUSB0");
  EXPECT_EQ(dialog.Label3->text(), "0028");
  // Enter and Escape neither type nor close.
  QTest::keyClick(port, Qt::Key_Return);
  EXPECT_EQ(dialog.Label3->text(), "000D");
  QTest::keyClick(port, Qt::Key_Escape);
  EXPECT_EQ(dialog.Label3->text(), "001B");
  // Rejected is also the result of a dialog that was never closed, so it is the visibility that
  // proves Escape did nothing.
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(dialog.result(), QDialog::Rejected);

  // Without edit the baud field takes no typing either; with it a rate can
  // be typed.
  QLineEdit* baud = dialog.ComboBox2->lineEdit();
  QTest::keyClicks(baud, "9");
  EXPECT_EQ(dialog.ComboBox2->currentText(), "38400");
  QTest::keyClick(baud, Qt::Key_Up);
  EXPECT_EQ(dialog.ComboBox2->currentText(), "19200");
  dialog.CheckBox1->setChecked(true);
  // Selecting everything makes the typed digits replace the old rate instead of being added to it.
  baud->selectAll();
  QTest::keyClicks(baud, "250000");
  EXPECT_EQ(dialog.ComboBox2->currentText(), "250000");
}

TEST_F(ConnectDialog, WithEditAnyPathCanBeTypedAndIsTrimmed) {
  TForm3 dialog;
  dialog.show();
  dialog.CheckBox1->setChecked(true);
  QLineEdit* port = dialog.ComboBox1->lineEdit();
  port->selectAll();
  QTest::keyClicks(port, "  /tmp/ttyV0 ");
  // The blanks stay in the field while typing; they are cut off when OK stores the name, as the
  // stored "/tmp/ttyV0" below shows.
  EXPECT_EQ(dialog.ComboBox1->currentText(), "  /tmp/ttyV0 ");
  EXPECT_EQ(dialog.Label3->text(), "0020");
  // An editable combo box normally adds the typed text to its list on Return, so the count of 3
  // shows that this is turned off.
  QTest::keyClick(port, Qt::Key_Return);  // no new list item, no closing
  QTest::keyClick(port, Qt::Key_Escape);
  EXPECT_EQ(dialog.ComboBox1->count(), 3);
  EXPECT_TRUE(dialog.isVisible());
  QTest::mouseClick(dialog.Button2, Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
  EXPECT_EQ(ConnectState.ConnectPortName, "/tmp/ttyV0");
  EXPECT_EQ(ConnectState.ConnectBaud, 38400);
}

// Hexadecimal is accepted with either prefix: 0x1C200 is 65536 + 49152 + 512 = 115200, and $2580
// is 8192 + 1280 + 128 = 9600. Text that is no number gives 38400, not the last rate: "fast"
// follows the case that left 9600 in ConnectState.
TEST_F(ConnectDialog, OkConvertsTheBaudText) {
  const std::pair<const char*, int32_t> cases[] = {
      {"115200", 115200}, {" 0x1C200 ", 115200}, {"$2580", 9600}, {"fast", 38400}, {"", 38400}};
  for (auto [text, baud] : cases) {
    TForm3 dialog;
    dialog.ComboBox2->setEditText(text);
    dialog.Button2Click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(ConnectState.ConnectBaud, baud) << text;
  }
}

TEST_F(ConnectDialog, OkWithoutPortsIsCancel) {
  // A second tree without ports takes over discovery from the fixture's one.
  FakeSysfs empty;
  ConnectState.ConnectPortName = "/dev/ttyUSB0";
  ConnectState.ConnectBaud = 9600;
  TForm3 dialog;
  EXPECT_EQ(Items(dialog.ComboBox1), QStringList{"  - no ports found -  "});
  dialog.show();
  QTest::mouseClick(dialog.Button2, Qt::LeftButton);
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_FALSE(dialog.isVisible());
  // The placeholder entry must never be stored as a port name, so OK leaves both values of
  // ConnectState as they were.
  EXPECT_EQ(ConnectState.ConnectPortName, "/dev/ttyUSB0");
  EXPECT_EQ(ConnectState.ConnectBaud, 9600);
}

// The new port sorts in before the chosen one, which moves from index 1 to 2. The choice therefore
// has to be kept by name; keeping the index would select /dev/ttyACM1.
TEST_F(ConnectDialog, OpeningTheListRescansAndKeepsTheChoice) {
  TForm3 dialog;
  dialog.show();
  dialog.ComboBox1->setCurrentIndex(1);  // /dev/ttyUSB0
  sysfs.Port("ttyACM1", "cdc_acm");      // plugged in meanwhile
  dialog.ComboBox1->showPopup();
  dialog.ComboBox1->hidePopup();
  EXPECT_EQ(Items(dialog.ComboBox1),
            (QStringList{"/dev/ttyACM0", "/dev/ttyACM1", "/dev/ttyUSB0", "/dev/ttyUSB1"}));
  EXPECT_EQ(dialog.ComboBox1->currentText(), "/dev/ttyUSB0");
}

// The label is hidden by a fully transparent text colour, not by hide(), because a hidden widget
// would receive no click to bring it back.
TEST_F(ConnectDialog, Label3ClickShowsAndHidesTheKeyCodes) {
  TForm3 dialog;
  dialog.show();
  const QColor normal = dialog.palette().color(QPalette::WindowText);
  EXPECT_EQ(dialog.Label3->palette().color(QPalette::WindowText).alpha(), 0);
  QTest::mouseClick(dialog.Label3, Qt::LeftButton);
  EXPECT_EQ(dialog.Label3->palette().color(QPalette::WindowText), normal);
  QTest::mouseClick(dialog.Label3, Qt::LeftButton);
  EXPECT_EQ(dialog.Label3->palette().color(QPalette::WindowText).alpha(), 0);
}

// Answers the modal dialog once it shows: records the flag, then presses a button.
void AnswerDialog(bool ok, bool* flagSeen, QString* portShown) {
  // The timer fires inside the dialog's own event loop, after this function has returned. The
  // arguments are therefore captured by value, and what the pointers lead to must live until the
  // dialog closes.
  QTimer::singleShot(0, [=] {
    auto* dialog = dynamic_cast<TForm3*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    *flagSeen = AppFlags.ModalDialogOpen;
    *portShown = dialog->ComboBox1->currentText();
    (ok ? dialog->Button2 : dialog->Button1)->click();
  });
}

// Three paths: no sender and no last port, a sender with a listed last port, and a sender with a
// last port that is not in the list. In the last one OK takes entry 0, so the message must name
// /dev/ttyACM0 and not the last port.
TEST_F(ConnectDialog, ConnectAsksWithASenderOrWithoutALastPort) {
  MessageCapture messages;
  QObject menuEntry;
  bool flagSeen = false;
  QString shown;

  AnswerDialog(false, &flagSeen, &shown);  // first run: the hotkey asks
  Connect(nullptr);
  EXPECT_TRUE(flagSeen);
  EXPECT_FALSE(AppFlags.ModalDialogOpen);
  EXPECT_TRUE(messages.Texts.empty());  // Cancel opens nothing

  Port.LastPortName = "/dev/ttyUSB1";
  Port.LastBaud = 115200;
  // Cleared so that the next check proves the second dialog opened, instead of seeing the value
  // left by the first.
  flagSeen = false;
  AnswerDialog(false, &flagSeen, &shown);  // the menu entry always asks
  Connect(&menuEntry);
  EXPECT_TRUE(flagSeen);
  EXPECT_EQ(shown, "/dev/ttyUSB1");
  EXPECT_TRUE(messages.Texts.empty());

  Port.LastPortName = "/nonexistent/vantrel-port";
  AnswerDialog(true, &flagSeen, &shown);  // OK on item 0 of the list
  Connect(&menuEntry);
  ASSERT_EQ(messages.Texts.size(), 1u);
  EXPECT_NE(messages.Texts[0].find("/dev/ttyACM0"), std::string::npos);
}

// Answers the modal dialog once it shows: with "edit", types port and rate
// into their fields as a user does, then presses OK.
void TypeIntoDialog(const QString& port, const QString& rate) {
  QTimer::singleShot(0, [=] {
    auto* dialog = dynamic_cast<TForm3*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    // Has to come before the typing: without "edit" the fields refuse the keys.
    dialog->CheckBox1->setChecked(true);
    for (auto [box, text] :
         {std::pair{dialog->ComboBox1, port}, std::pair{dialog->ComboBox2, rate}}) {
      box->lineEdit()->selectAll();
      QTest::keyClicks(box->lineEdit(), text);
    }
    dialog->Button2->click();
  });
}

TEST_F(ConnectDialog, TypedTextIsTakenAsTypedNotCompletedFromTheList) {
  // Each rate is the start of a listed one, each path the start of a port.
  const std::pair<const char*, int32_t> rates[] = {
      {"12", 12}, {"1", 1}, {"46", 46}, {"2304", 2304}, {"3840", 3840}, {"11520", 11520}};
  // Inline completion would turn "12" into "1200" or "11520" into "115200". Rates too low for the
  // link, such as 1 or 46, are stored too: OK does not check the range, that happens when Connect
  // configures the port.
  for (auto [text, baud] : rates) {
    TForm3 dialog;
    dialog.show();
    dialog.CheckBox1->setChecked(true);
    QLineEdit* field = dialog.ComboBox2->lineEdit();
    field->selectAll();
    QTest::keyClicks(field, text);
    EXPECT_EQ(dialog.ComboBox2->currentText(), text);
    dialog.Button2Click();
    EXPECT_EQ(ConnectState.ConnectBaud, baud) << text;
  }
  TForm3 dialog;
  dialog.show();
  dialog.CheckBox1->setChecked(true);
  dialog.ComboBox1->lineEdit()->selectAll();
  QTest::keyClicks(dialog.ComboBox1->lineEdit(), "/dev/ttyUSB");
  dialog.Button2Click();
  EXPECT_EQ(ConnectState.ConnectPortName, "/dev/ttyUSB");
}

TEST_F(ConnectDialog, ARateOutOfRangeIsRefusedInABoxWithTheProgramsName) {
  // The real box, as the program shows it, while the application title is
  // "offline".
  QWidget window;
  SetApplicationTitle(window, "offline");
  InstallMessageBoxHandler();
  QString title, text;
  // A repeating timer, because the moment the box appears is not known: each tick looks for it and
  // returns until a message box is the active modal widget.
  auto* answer = new QTimer;
  answer->setInterval(5);
  QObject::connect(answer, &QTimer::timeout, [&, answer] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) return;
    answer->stop();
    title = box->windowTitle();
    text = box->text();
    box->accept();
  });
  // Never opened: the rate is refused first.
  const std::string port = (sysfs.Root / "dev" / "ttyNone").string();
  TypeIntoDialog(QString::fromStdString(port), "12");
  Connect(&window);
  // Connect has already returned here, so the box does not hold it up; it is shown and answered
  // while the wait below runs the event loop.
  answer->start();
  EXPECT_TRUE(QTest::qWaitFor([&] { return !title.isEmpty(); }, 10000)) << "no box";
  delete answer;
  // Takes the real box handler out again, so that a later message does not open a box nobody
  // answers.
  SetMessageHandler({});
  EXPECT_FALSE(PortOnline());
  // The refused rate stays in ConnectState, since OK stored it before the port was configured.
  EXPECT_EQ(ConnectState.ConnectBaud, 12);
  EXPECT_EQ(title, "Vantrel64");
  EXPECT_TRUE(text.contains(QString::fromStdString("Failed to configure " + port)))
      << text.toStdString();
  EXPECT_TRUE(text.contains("12 baud is not a rate from 50 to 4000000")) << text.toStdString();
}

// With a last port known and no sender, Connect goes straight to opening. The rate of 9600 is
// valid, so the failure reported is the opening and not the configuring.
TEST_F(ConnectDialog, TheHotkeyReconnectsWithoutTheDialog) {
  MessageCapture messages;
  Port.LastPortName = "/nonexistent/vantrel-port ";
  Port.LastBaud = 9600;
  Connect(nullptr);  // no dialog: exec would block here
  EXPECT_FALSE(AppFlags.ModalDialogOpen);
  ASSERT_EQ(messages.Texts.size(), 1u);
  EXPECT_NE(messages.Texts[0].find("Failed to open /nonexistent/vantrel-port"), std::string::npos);
}

}  // namespace
