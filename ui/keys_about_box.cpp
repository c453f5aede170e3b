#include "ui/keys_about_box.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "app/command_line.h"
#include "input/key_table.h"
#include "ui/ui_added_window.h"

namespace {

constexpr const char* Licence = "GPL-3.0-or-later";

QString Html(const std::string& text) { return QString::fromStdString(text).toHtmlEscaped(); }

// A file's path, and whether it is there yet.
QString FileLine(const char* what, const std::string& path, const char* absent) {
  QString line = QStringLiteral("<tr><td>%1</td><td><tt>%2</tt>").arg(what, Html(path));
  if (!QFileInfo::exists(QString::fromStdString(path)))
    line += QStringLiteral(" (%1)").arg(QString::fromLatin1(absent));
  return line + "</td></tr>";
}

}  // namespace

QString KeysAboutHtml(const TAboutFiles& files) {
  QString html = QStringLiteral("<h3>Vantrel64 %1</h3><p>A serial terminal. Licence: %2.</p>")
                     .arg(QString::fromLatin1(ProgramVersion()), QString::fromLatin1(Licence));
  html += "<table cellspacing=\"2\">";
  html += FileLine("Settings file:", files.Settings, "not written yet");
  html += FileLine("Options file:", files.Options, "not written yet");
  if (files.Palette.empty()) {
    html += QStringLiteral(
                "<tr><td>Palette file:</td><td>none; looked for <tt>%1</tt> and "
                "<tt>%2</tt></td></tr>")
                .arg(Html(files.PaletteLookedFor[0]), Html(files.PaletteLookedFor[1]));
  } else {
    html += QStringLiteral("<tr><td>Palette file:</td><td><tt>%1</tt>%2</td></tr>")
                .arg(Html(files.Palette), files.PaletteFailed
                                              ? QStringLiteral(" (unreadable: default colours)")
                                              : QString());
  }
  html += "</table>";

  // One table for every row, so the columns line up; a heading row per place.
  html += "<table cellspacing=\"0\" cellpadding=\"2\">";
  const char* place = nullptr;
  for (const TKeyRow& row : KeyTable()) {
    if (place != KeyPlaceTitle(row.Place)) {
      place = KeyPlaceTitle(row.Place);
      html += QStringLiteral("<tr><td colspan=\"3\"><br><b>%1</b></td></tr>")
                  .arg(Html(ShownPlaceTitle(row.Place)));
    }
    QString menu;
    for (const char* entry : row.Menu)
      if (entry) menu += (menu.isEmpty() ? "menu: \u201c" : ", \u201c") + Html(entry) + "\u201d";
    html += QStringLiteral(
                "<tr><td nowrap><b>%1</b>&nbsp;&nbsp;</td><td>%2&nbsp;&nbsp;</td>"
                "<td nowrap><i>%3</i></td></tr>")
                .arg(Html(ShownKeys(row)), Html(ShownAction(row)), menu);
  }
  html += "</table>";
  return html;
}

TKeysAboutBox::TKeysAboutBox(QWidget* parent) : QDialog(parent) {
  setObjectName("KeysAboutBox");
  setWindowTitle(AddedWindowTitle("keys and about"));
  setModal(false);
  auto* layout = new QVBoxLayout(this);
  Text = new QTextBrowser(this);
  Text->setObjectName("KeysAboutText");
  Text->setOpenLinks(false);
  layout->addWidget(Text);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::close);
  layout->addWidget(buttons);
  resize(900, 680);
}

void TKeysAboutBox::ShowFor(const TAboutFiles& files) {
  Text->setHtml(KeysAboutHtml(files));
  show();
  raise();
  activateWindow();
}
