/*
 * Builds one HTML page from the program's version and licence, the paths in use and the key table,
 * and shows it in a reusable dialog. ShowFor hands its files to KeysAboutHtml, which returns the
 * page as a string, then brings the box to the front. No page is kept for reuse, so each ShowFor
 * looks at the files and the key table afresh. Paths and key table texts are escaped on their way
 * into the markup.
 */
#include "ui/keys_about_box.h"

#include <QCoreApplication>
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
QString FileLine(const QString& what, const std::string& path) {
  QString line = QStringLiteral("<tr><td>%1</td><td><tt>%2</tt>").arg(what, Html(path));
  // The note is formatted apart and then appended: another arg on the whole line would take a %1
  // inside the path for its own marker. An empty path counts as missing.
  if (!QFileInfo::exists(QString::fromStdString(path)))
    line += QStringLiteral(" (%1)").arg(
        QCoreApplication::translate("TKeysAboutBox", "not written yet"));
  return line + "</td></tr>";
}

}  // namespace

QString KeysAboutHtml(const TAboutFiles& files) {
  QString html = QStringLiteral("<h3>Vantrel64 %1</h3><p>%2</p>")
                     .arg(QString::fromLatin1(ProgramVersion()),
                          TKeysAboutBox::tr("A serial terminal. Licence: %1.")
                              .arg(QString::fromLatin1(Licence)));
  html += "<table cellspacing=\"2\">";
  html += FileLine(TKeysAboutBox::tr("Settings file:"), files.Settings);
  html += FileLine(TKeysAboutBox::tr("Options file:"), files.Options);
  const QString paletteFile = TKeysAboutBox::tr("Palette file:");
  if (files.Palette.empty()) {
    html += QStringLiteral("<tr><td>%1</td><td>%2</td></tr>")
                .arg(paletteFile,
                     TKeysAboutBox::tr("none; looked for %1 and %2")
                         .arg(QStringLiteral("<tt>%1</tt>").arg(Html(files.PaletteLookedFor[0])),
                              QStringLiteral("<tt>%1</tt>").arg(Html(files.PaletteLookedFor[1]))));
  } else {
    html +=
        QStringLiteral("<tr><td>%1</td><td><tt>%2</tt>%3</td></tr>")
            .arg(paletteFile, Html(files.Palette),
                 files.PaletteFailed
                     ? QStringLiteral(" (%1)").arg(TKeysAboutBox::tr("unreadable: default colours"))
                     : QString());
  }
  html += "</table>";

  // One table for every row, so the columns line up; a heading row per place.
  html += "<table cellspacing=\"0\" cellpadding=\"2\">";
  // The loop compares addresses, not text, so KeyPlaceTitle must return the same pointer for all
  // rows of a place, and those rows must stand together. Rows of places A, A, B get two headings;
  // A, B, A would get three.
  const char* place = nullptr;
  for (const TKeyRow& row : KeyTable()) {
    if (place != KeyPlaceTitle(row.Place)) {
      place = KeyPlaceTitle(row.Place);
      // The key table's texts in the user's language from the core's catalog,
      // the menu entries from the window's.
      html += QStringLiteral("<tr><td colspan=\"3\"><br><b>%1</b></td></tr>")
                  .arg(Html(ShownPlaceTitle(row.Place)));
    }
    // Null slots in row.Menu are skipped. Entries "copy" and "paste" come out as menu: “copy”,
    // “paste”, since a still empty string picks the prefix and a filled one the comma.
    QString menu;
    for (const char* entry : row.Menu)
      if (entry)
        menu += (menu.isEmpty() ? TKeysAboutBox::tr("menu: %1") : QStringLiteral(", %1"))
                    .arg(TKeysAboutBox::tr("\u201c%1\u201d")
                             .arg(QCoreApplication::translate("TForm1", entry).toHtmlEscaped()));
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
  setWindowTitle(AddedWindowTitle(tr("keys and about")));
  setModal(false);
  auto* layout = new QVBoxLayout(this);
  Text = new QTextBrowser(this);
  Text->setObjectName("KeysAboutText");
  Text->setOpenLinks(false);
  layout->addWidget(Text);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
  // Close has the reject role, so its click arrives as rejected. Closing only hides the box, as no
  // delete-on-close is set here, and ShowFor can open it again.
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
