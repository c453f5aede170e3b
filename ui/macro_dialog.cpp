/*
 * Edits the macros in rows of line edits, filled from the options when the dialog is built and
 * stored back only on OK. accept makes two passes, parsing every text before it stores anything,
 * so a refused row leaves the options untouched and the dialog open. Texts are stored as typed,
 * escapes included; the parsed result serves only as the check.
 */
#include "ui/macro_dialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "app/options_file.h"
#include "app/send_text.h"
#include "ui/ui_added_window.h"

// n counts from 1: MacroNameKey(3) gives "macro.3.name". With another spelling, macros already
// stored would no longer be found.
std::string MacroNameKey(int n) { return "macro." + std::to_string(n) + ".name"; }
std::string MacroTextKey(int n) { return "macro." + std::to_string(n) + ".text"; }

TMacroDialog::TMacroDialog(TOptionsFile& options, QWidget* parent)
    : QDialog(parent), Options(options) {
  setObjectName("MacroDialog");
  setWindowTitle(AddedWindowTitle(tr("macros")));
  auto* layout = new QVBoxLayout(this);
  auto* grid = new QGridLayout;
  grid->addWidget(new QLabel(tr("key"), this), 0, 0);
  grid->addWidget(new QLabel(tr("name"), this), 0, 1);
  grid->addWidget(new QLabel(tr("text (\\r \\n \\t \\\\ \\xNN)"), this), 0, 2);
  // Row 0 holds the headings, so i + 1 is the grid row, the function key and the macro number
  // alike: i = 0 is Ctrl+F1 in row 1, read from "macro.1.name" and "macro.1.text".
  for (int i = 0; i < MacroCount; ++i) {
    grid->addWidget(new QLabel(QStringLiteral("Ctrl+F%1").arg(i + 1), this), i + 1, 0);
    Names[i] = new QLineEdit(QString::fromStdString(Options.Text(MacroNameKey(i + 1))), this);
    Names[i]->setObjectName(QStringLiteral("MacroName%1").arg(i + 1));
    Texts[i] = new QLineEdit(QString::fromStdString(Options.Text(MacroTextKey(i + 1))), this);
    Texts[i]->setObjectName(QStringLiteral("MacroText%1").arg(i + 1));
    Texts[i]->setMinimumWidth(360);
    grid->addWidget(Names[i], i + 1, 1);
    grid->addWidget(Texts[i], i + 1, 2);
  }
  layout->addLayout(grid);
  Note = new QLabel(this);
  Note->setObjectName("MacroNote");
  layout->addWidget(Note);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &TMacroDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &TMacroDialog::reject);
  layout->addWidget(buttons);
}

void TMacroDialog::accept() {
  for (int i = 0; i < MacroCount; ++i) {
    const TSendText parsed = ParseSendText(Texts[i]->text().toStdString(), false);
    if (!parsed.Ok) {
      // The error text goes in last, so a percent marker inside it is not replaced by a further
      // arg.
      Note->setText(tr("Ctrl+F%1, %2").arg(i + 1).arg(QString::fromStdString(parsed.Error)));
      Texts[i]->setFocus();
      return;
    }
  }
  for (int i = 0; i < MacroCount; ++i) {
    Options.SetText(MacroNameKey(i + 1), Names[i]->text().toStdString());
    Options.SetText(MacroTextKey(i + 1), Texts[i]->text().toStdString());
  }
  QDialog::accept();
}
