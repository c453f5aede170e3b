/*
 * Turns the text of one input field into bytes, delivers them and keeps a history of what was
 * sent. Enter runs SendText, which parses the field, adds the line ending in text mode and
 * delivers the result; only a successful delivery reaches Remember and empties the field. The
 * event filter passes Up and Down to WalkHistory, which moves HistoryAt through the list that
 * Remember fills and the constructor loads from the options. Failures and refused edits are
 * reported in Note.
 */
#include "ui/send_line_window.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QValidator>
#include <functional>
#include <limits>

#include "app/options_file.h"
#include "app/send_text.h"
#include "ui/ui_added_window.h"
#include "ui/ui_screen_place.h"

namespace {

// Keys count from 1 while the vector counts from 0: History[0], the oldest entry, is stored as
// "sendline.history.1".
std::string HistoryKey(size_t i) { return "sendline.history." + std::to_string(i + 1); }

// Refuses an edit (a paste, a drop, a key) that would make the text longer
// than any send can be, and says so: a length limit would cut it silently.
class TLengthGuard : public QValidator {
 public:
  TLengthGuard(int limit, std::function<void()> refused, QObject* parent)
      : QValidator(parent), Limit(limit), Refused(std::move(refused)) {}
  State validate(QString& input, int&) const override {
    // Acceptable, not Intermediate: QLineEdit emits returnPressed only while its validator finds
    // the text acceptable.
    if (input.size() <= Limit) return Acceptable;
    Refused();
    return Invalid;
  }

 private:
  int Limit;
  std::function<void()> Refused;
};

}  // namespace

TSendLineWindow::TSendLineWindow(TOptionsFile& options, QWidget* beside)
    : QWidget(nullptr, Qt::Window), Options(options), Beside(beside) {
  setObjectName("SendLine");
  setWindowTitle(AddedWindowTitle(tr("send line")));
  auto* layout = new QVBoxLayout(this);
  auto* row = new QHBoxLayout;
  Field = new QLineEdit(this);
  Field->setObjectName("SendField");
  Field->setPlaceholderText(tr("text to send: \\r \\n \\t \\\\ \\xNN"));
  // The field's own limit (32767) would cut a long text without a word.
  Field->setMaxLength(std::numeric_limits<int>::max());
  Field->installEventFilter(this);
  HexBox = new QCheckBox(tr("hex"), this);
  HexBox->setObjectName("HexBox");
  HexBox->setToolTip(tr("the text is hex bytes: 01 02 ff"));
  // Set before toggled is connected below, so loading the stored choice does not write it back.
  HexBox->setChecked(Options.Flag("sendline.hex", false));
  row->addWidget(Field, 1);
  row->addWidget(HexBox);
  layout->addLayout(row);
  Note = new QLabel(this);
  Note->setObjectName("SendNote");
  layout->addWidget(Note);
  Field->setValidator(new TLengthGuard(
      MaxSendTextChars,
      [this] {
        Note->setText(tr("Not taken: the text would be longer than %1 characters, "
                         "more than one send can hold.")
                          .arg(MaxSendTextChars));
      },
      Field));
  connect(Field, &QLineEdit::returnPressed, this, [this] { SendText(); });
  // Escape closes it, as it closes the other added windows.
  CloseOnEscape(*this);
  // textEdited comes from the user's edits only, so setText and clear in this class leave the note
  // alone.
  connect(Field, &QLineEdit::textEdited, this, [this] { Note->clear(); });
  connect(HexBox, &QCheckBox::toggled, this, [this](bool on) {
    Options.SetFlag("sendline.hex", on);
    Note->clear();
  });
  for (size_t i = 0; i < HistorySize; ++i) {
    const std::string entry = Options.Text(HistoryKey(i));
    if (!entry.empty()) History.push_back(entry);
  }
  HistoryAt = History.size();
  resize(640, sizeHint().height());
}

void TSendLineWindow::Open() {
  if (isHidden()) {
    if (Beside) move(Beside->frameGeometry().bottomLeft() + QPoint(0, 8));
    KeepInsideScreen(*this, Beside);
    show();
    KeepInsideScreen(*this, Beside);  // its frame known now
  }
  raise();
  activateWindow();
  Field->setFocus();
}

bool TSendLineWindow::SendText() {
  const std::string text = Field->text().toStdString();
  const bool hex = HexBox->isChecked();
  const TSendText parsed = ParseSendText(text, hex);
  if (!parsed.Ok) {
    Note->setText(QString::fromStdString(parsed.Error));
    return false;
  }
  // Hex input goes out exactly as parsed; text gets the Enter ending appended after its escapes
  // are resolved.
  const std::string bytes = hex ? parsed.Bytes : parsed.Bytes + EnterLineEnding(Options);
  const TSendResult result = DeliverSendText(bytes);
  if (result != TSendResult::Sent && result != TSendResult::Echoed) {
    Note->setText(QString::fromStdString(SendResultText(result)));
    return false;  // the text stays in the field
  }
  Note->clear();
  // The size is counted in UTF-8 bytes, so a text with non-ASCII characters reaches the limit with
  // fewer than 4096 of them.
  if (!text.empty() && text.size() <= HistoryTextLimit) Remember(text);
  Field->clear();
  return true;
}

void TSendLineWindow::Remember(const std::string& text) {
  // Only a repeat of the newest entry is dropped: sending A, B, A keeps all three.
  if (History.empty() || History.back() != text) History.push_back(text);
  if (History.size() > HistorySize) History.erase(History.begin());
  // The history only grows, up to its size: every key it ever had is rewritten.
  for (size_t i = 0; i < History.size(); ++i) Options.SetText(HistoryKey(i), History[i]);
  HistoryAt = History.size();
}

void TSendLineWindow::WalkHistory(int step) {
  // HistoryAt stays within 0..History.size(). With three entries it starts at 3; Up shows entry 2,
  // and Down then returns to 3, the empty new line. At the oldest entry, Up shows the same one
  // again.
  if (step < 0 && HistoryAt > 0) --HistoryAt;
  if (step > 0 && HistoryAt < History.size()) ++HistoryAt;
  Field->setText(HistoryAt < History.size() ? QString::fromStdString(History[HistoryAt])
                                            : QString());
}

bool TSendLineWindow::eventFilter(QObject* watched, QEvent* event) {
  if (watched == Field && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Up || key == Qt::Key_Down) {
      WalkHistory(key == Qt::Key_Up ? -1 : +1);
      // Consumes the key, so the field does not handle it as well.
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}
