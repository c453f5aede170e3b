#include "ui/send_line_window.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QtTest/QTest>
#include <cstdio>

#include "app/options_file.h"
#include "app/send_text.h"
#include "app/settings_file.h"
#include "common/message_box.h"
#include "common/paste_state.h"
#include "link/serial_port.h"
#include "link/traffic_monitor.h"
#include "support/fixtures.h"
#include "support/pty_pair.h"
#include "support/window_test.h"
#include "ui/macro_dialog.h"

namespace {

class SendLine : public WindowTest {
 protected:
  // The options file outlives a window: each test starts without one.
  static void RemoveOptionsFile() {
    std::remove(OptionsPathFor(SettingsPathFor("Vantrel64")).c_str());
  }
  void SetUp() override {
    RemoveOptionsFile();
    WindowTest::SetUp();
  }
  void TearDown() override {
    WindowTest::TearDown();
    RemoveOptionsFile();
  }
  void Connect() {
    OpenPort(Device.SlavePath, 115200, 8, 0, 1);
    ASSERT_TRUE(PortOnline());
  }
  TSendLineWindow& Open() {
    Form->OpenSendLine();
    return *Form->SendLineWindow;
  }
  static void Enter(TSendLineWindow& w, const QString& text) {
    w.Field->setText(text);
    QTest::keyClick(w.Field, Qt::Key_Return);
  }
  // What the device receives, the queue's rest written as it reads.
  std::string ReadAll(size_t count) {
    std::string got;
    for (int quiet = 0; got.size() < count && quiet < 20;) {
      DrainTxQueue();
      const std::string more = Device.Read(count - got.size(), 50);
      quiet = more.empty() ? quiet + 1 : 0;
      got += more;
    }
    return got;
  }
  PtyPair Device;
};

TEST_F(SendLine, EnterSendsTheTextWithTheEnterEndingAndHexAsItIs) {
  Connect();
  TSendLineWindow& w = Open();
  EXPECT_TRUE(w.isVisible());
  Enter(w, "AT\\x2bGMR");
  // The text \x2b becomes the plus sign, and the carriage return is the ending used when
  // keys.enter is not set.
  EXPECT_EQ(Device.Read(8), "AT+GMR\r");
  Form->Options.SetText("keys.enter", "crlf");
  // The changed ending applies to the window already open.
  Enter(w, "x\\ty");
  EXPECT_EQ(Device.Read(5), "x\ty\r\n");
  w.HexBox->setChecked(true);
  Enter(w, "01 02ff");
  EXPECT_EQ(Device.Read(3), "\x01\x02\xff");  // hex bytes exactly, no ending
  EXPECT_TRUE(w.Field->text().isEmpty());
}

TEST_F(SendLine, AMalformedTextIsRefusedWhereItIsWrongAndKept) {
  Connect();
  TSendLineWindow& w = Open();
  Enter(w, "ok\\q");
  // Columns count from 1 and point at the backslash: o, k, then column 3.
  EXPECT_EQ(w.Note->text().toStdString(),
            "column 3: unknown escape \\q (known: \\r \\n \\t \\\\ \\xNN)");
  EXPECT_EQ(w.Field->text(), "ok\\q");
  Paste.PastePos = 1;  // a paste runs: nothing goes, the text stays
  Enter(w, "later");
  EXPECT_EQ(w.Note->text(), "A paste is running: nothing sent.");
  EXPECT_EQ(w.Field->text(), "later");
  Paste.PastePos = 0;
  // Covers both attempts: not even the valid "ok" before the bad escape went out.
  EXPECT_EQ(Device.Drain(), "");
}

TEST_F(SendLine, UpAndDownWalkTheLast100LinesKeptInTheOptionsFile) {
  TSendLineWindow& w = Open();  // offline: echoed, and remembered all the same
  for (int i = 1; i <= 102; ++i) Enter(w, QString("line %1").arg(i));
  Enter(w, "line 102");  // the same line again is kept once
  QTest::keyClick(w.Field, Qt::Key_Up);
  EXPECT_EQ(w.Field->text(), "line 102");
  QTest::keyClick(w.Field, Qt::Key_Up);
  EXPECT_EQ(w.Field->text(), "line 101");
  QTest::keyClick(w.Field, Qt::Key_Down);
  QTest::keyClick(w.Field, Qt::Key_Down);
  EXPECT_EQ(w.Field->text(), "");
  for (int i = 0; i < 120; ++i) QTest::keyClick(w.Field, Qt::Key_Up);
  EXPECT_EQ(w.Field->text(), "line 3");  // the oldest of the last 100
  EXPECT_EQ(Form->Options.Text("sendline.history.1"), "line 3");
  EXPECT_EQ(Form->Options.Text("sendline.history.100"), "line 102");
  // A new window (the next run) reads them back.
  TSendLineWindow again(Form->Options, nullptr);
  QTest::keyClick(again.Field, Qt::Key_Up);
  EXPECT_EQ(again.Field->text(), "line 102");
}

// Macros go the same way: their bytes exactly, none when empty, and they
// show in the monitor as sent.
TEST_F(SendLine, MacrosSendTheirBytesThroughTheSamePath) {
  Connect();
  TTrafficMonitor& monitor = Form->Monitor;
  Port.Monitor = &monitor;
  Form->Options.SetText(MacroTextKey(3), "reset\\r\\x00");
  Form->SendMacro(3);
  // The explicit length is needed because the seventh byte is a NUL, which would end a plain
  // literal.
  EXPECT_EQ(Device.Read(7), std::string("reset\r\0", 7));
  Form->SendMacro(4);  // empty
  EXPECT_EQ(Device.Drain(), "");
  // One line in total, so the empty macro left no trace in the monitor either.
  ASSERT_EQ(monitor.EndNumber() - monitor.FirstNumber(), 1);
  EXPECT_EQ(monitor.Line(monitor.FirstNumber()).Kind, TTrafficKind::Sent);
}

// Beyond the text field's own limit (32767): a long text goes whole, in text
// and in hex; a paste longer than any send is refused with a note, not cut.
TEST_F(SendLine, ALongTextGoesWholeAndAnOverlongPasteIsRefusedWithANote) {
  Connect();
  TSendLineWindow& w = Open();
  const std::string text(40000, 't');
  Enter(w, QString::fromStdString(text));
  EXPECT_EQ(w.Note->text(), "");
  EXPECT_EQ(ReadAll(text.size() + 1), text + "\r");
  EXPECT_EQ(Form->Options.Text("sendline.history.1"), "") << "too long to keep in the history";
  w.HexBox->setChecked(true);
  std::string hex, bytes;
  for (int i = 0; i < 13000; ++i) {
    hex += "a5 ";
    bytes += '\xa5';
  }
  Enter(w, QString::fromStdString(hex));
  EXPECT_EQ(w.Note->text(), "");
  EXPECT_EQ(ReadAll(bytes.size()), bytes);

  QGuiApplication::clipboard()->setText(QString(MaxSendTextChars + 1, 'p'));
  w.Field->setText("kept");
  w.Field->selectAll();
  w.Field->paste();
  EXPECT_EQ(w.Field->text(), "kept");
  EXPECT_EQ(w.Note->text(),
            "Not taken: the text would be longer than 245760 characters, more than one send can "
            "hold.");
  QGuiApplication::clipboard()->setText(QString(MaxSendTextChars, 'p'));
  w.Field->paste();
  EXPECT_EQ(w.Field->text().size(), MaxSendTextChars) << "up to the limit it is taken whole";
}

// A macro that cannot go whole says why in a box; nothing of it goes.
TEST_F(SendLine, AMacroThatCannotGoWholeIsSaidNotDropped) {
  Connect();
  MessageCapture messages;
  Form->Options.SetText(MacroTextKey(2), std::string(size_t(MaxSendBytes) + 1, 'm'));
  Form->SendMacro(2);
  Form->Options.SetText(MacroTextKey(3), "q\\r");
  TxQueue.Count = MaxSendBytes - 1;  // a device that stopped reading
  Form->SendMacro(3);
  TxQueue.Count = 0;
  Paste.PastePos = 1;
  Form->SendMacro(3);
  Paste.PastePos = 0;
  EXPECT_EQ(messages.Texts,
            (std::vector<std::string>{
                FramedMessage({"Macro Ctrl+F2:",
                               "The text is longer than the 61440 bytes one send can hold: "
                               "nothing sent."}),
                FramedMessage({"Macro Ctrl+F3:", "The device is not taking bytes: nothing sent."}),
                FramedMessage({"Macro Ctrl+F3:", "A paste is running: nothing sent."})}));
  EXPECT_EQ(Device.Drain(), "");
}

TEST_F(SendLine, TheMacroDialogKeepsGoodTextsAndNamesTheWrongRow) {
  TMacroDialog dialog(Form->Options, Form.get());
  dialog.Names[0]->setText("boot");
  dialog.Texts[0]->setText("b\\r");
  // Rows count from 0 but macros from 1, so this is macro 6, on Ctrl+F6.
  dialog.Texts[5]->setText("bad\\x1");
  dialog.accept();
  EXPECT_EQ(dialog.result(), 0);  // still open
  EXPECT_EQ(dialog.Note->text().toStdString(), "Ctrl+F6, column 4: \\x needs two hex digits");
  // Row 1 was valid, yet one bad row holds back the whole dialog.
  EXPECT_EQ(Form->Options.Text(MacroTextKey(1)), "");  // nothing stored yet
  dialog.Texts[5]->setText("ok");
  dialog.accept();
  EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
  EXPECT_EQ(Form->Options.Text(MacroNameKey(1)), "boot");
  // Stored as typed, with the escape still undecoded.
  EXPECT_EQ(Form->Options.Text(MacroTextKey(1)), "b\\r");
  EXPECT_EQ(Form->Options.Text(MacroTextKey(6)), "ok");
}

}  // namespace
