// Text that reaches the connect dialog's port field by other roads than typed
// keys: drops, input methods and the selection paste of a middle click.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QTest>

#include "app/connect_state.h"
#include "support/fake_sysfs.h"
#include "support/fixtures.h"
#include "ui/connect_dialog.h"

namespace {

// An absolute path that none of the tests types by key, so finding it in a field proves that the
// road under test delivered it.
const QString Pasted = "/tmp/pasted";

// A drop needs the drag-enter event first, as a real drag delivers it. sendEvent handles each
// event before it returns, so the mime data may live on the stack.
void Drop(QLineEdit* field) {
  QMimeData mime;
  mime.setText(Pasted);
  const QPointF at(field->width() / 2.0, field->height() / 2.0);
  QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(field, &enter);
  QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(field, &drop);
}

void InputMethod(QLineEdit* field) {
  QInputMethodEvent commit;
  commit.setCommitString(Pasted);
  QApplication::sendEvent(field, &commit);
}

// Fills the X-style selection, not the ordinary clipboard, and lets the field's own middle-click
// handling fetch it. It needs a platform whose clipboard supports a selection, hence the skip in
// the loop below.
void SelectionPaste(QLineEdit* field) {
  QGuiApplication::clipboard()->setText(Pasted, QClipboard::Selection);
  QTest::mouseClick(field, Qt::MiddleButton);
}

struct Road {
  const char* Name;
  void (*Enter)(QLineEdit*);
};
const Road Roads[] = {
    {"drop", Drop}, {"input method", InputMethod}, {"selection paste", SelectionPaste}};

class ConnectDialogTextEntry : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAllState();
    ConnectState = TConnectState{};
  }
  // ConnectState is global, so it is cleared after a test as well as before it; a rejected or
  // accepted dialog must not show up in the next test.
  void TearDown() override {
    ConnectState = TConnectState{};
    ResetAllState();
  }
};

TEST_F(ConnectDialogTextEntry, WithoutEditNothingButTheListFillsThePortField) {
  const bool selection = QGuiApplication::clipboard()->supportsSelection();
  for (const Road& road : Roads) {
    if (!selection && road.Enter == SelectionPaste) continue;  // offscreen has no selection
    // The pass with edit on is the control: it shows that the road really carries text into the
    // field. Without it, the unchanged text in the other pass could just mean that the event went
    // nowhere.
    for (const bool edit : {false, true}) {
      // Built anew in each pass, so text entered by one road cannot be mistaken for the work of
      // the next.
      FakeSysfs noPorts;
      TForm3 dialog;
      dialog.show();
      dialog.CheckBox1->setChecked(edit);
      road.Enter(dialog.ComboBox1->lineEdit());
      const QString text = dialog.ComboBox1->currentText();
      if (edit) {
        EXPECT_TRUE(text.contains(Pasted)) << road.Name << " with edit: " << text.toStdString();
        continue;
      }
      EXPECT_EQ(text, NoPortsEntry) << road.Name;
      // OK still sees the empty list and acts as Cancel.
      dialog.Button2Click();
      EXPECT_EQ(dialog.result(), QDialog::Rejected) << road.Name;
      EXPECT_EQ(ConnectState.ConnectPortName, "") << road.Name;
    }
  }
}

TEST_F(ConnectDialogTextEntry, TheBaudFieldTakesNoTextWithoutEdit) {
  FakeSysfs noPorts;
  TForm3 dialog;
  dialog.show();
  Drop(dialog.ComboBox2->lineEdit());
  InputMethod(dialog.ComboBox2->lineEdit());
  EXPECT_EQ(dialog.ComboBox2->currentText(), "38400");
}

}  // namespace
