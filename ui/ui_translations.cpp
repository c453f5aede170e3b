/*
 * Picks one interface language and installs its translators in the application. Load asks
 * TranslationLanguage for the first wanted language that has a catalog, then installs Qt's own
 * file and the program's catalogs; an empty result leaves the source texts as they are. The object
 * owns the translators, so it must live as long as their texts are wanted, and its destructor
 * takes them out again.
 */
#include "ui/ui_translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

// The first catalog decides whether a language is available; the second is loaded only where it is
// found.
constexpr const char* Catalogs[] = {"vantrel64_ui_", "vantrel64_core_"};

// "C.UTF-8" is cut to "C"; an empty name counts as the C locale too.
bool CLocale(const QString& name) {
  const QString base = name.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0);
  return base.isEmpty() || base == QLatin1String("C") || base == QLatin1String("POSIX");
}

bool English(const QString& language) {
  return language == QLatin1String("en") || language.startsWith(QLatin1String("en_"));
}

QString CatalogFile(const QStringList& folders, const QString& base) {
  // Folder order is precedence: the first regular file found wins.
  for (const QString& folder : folders) {
    const QString path = folder + QLatin1Char('/') + base + QLatin1String(".qm");
    if (QFileInfo(path).isFile()) return path;
  }
  return {};
}

}  // namespace

QString TranslationLanguage(const QStringList& languages, const QString& messageLocale,
                            const std::function<bool(const QString&)>& catalogExists) {
  // gettext's rule: the C locale ignores LANGUAGE.
  if (CLocale(messageLocale)) return {};
  // With "pt-BR", "en", "de" and only a de catalog, pt_BR and pt fail, then en ends the search
  // with no translation; de is not reached.
  for (QString language : languages) {
    language.replace(QLatin1Char('-'), QLatin1Char('_'));
    if (CLocale(language) || English(language)) return {};  // wanted before any catalog
    // "de_DE" first, then the language alone ("de-Latn-AT" gives "de").
    const QStringList names{language, language.section(QLatin1Char('_'), 0, 0)};
    for (const QString& name : names)
      if (catalogExists(name)) return name;
  }
  return {};
}

QStringList TranslationFolders() {
  // A build tree; then an installed tree wherever its prefix is (the .deb's
  // /usr, an unpacked package); then the prefix this build was made for.
  const QString programFolder = QCoreApplication::applicationDirPath();
  QStringList folders{programFolder + QLatin1String("/translations"),
                      programFolder + QLatin1String("/../share/vantrel64/translations")};
#ifdef VANTREL_TRANSLATIONS_DIR
  folders << QStringLiteral(VANTREL_TRANSLATIONS_DIR);
#endif
  return folders;
}

TUiTranslations::~TUiTranslations() {
  for (auto& translator : Translators) QCoreApplication::removeTranslator(translator.get());
}

void TUiTranslations::LoadForSystemLocale(const QStringList& folders) {
  QString messageLocale;
  // The first variable that is not empty wins; with none set, the name stays empty and Load
  // installs nothing.
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    messageLocale = qEnvironmentVariable(variable);
    if (!messageLocale.isEmpty()) break;
  }
  Load(QLocale::system().uiLanguages(), messageLocale, folders);
}

void TUiTranslations::Load(const QStringList& languages, const QString& messageLocale,
                           const QStringList& folders) {
  Language = TranslationLanguage(languages, messageLocale, [&folders](const QString& name) {
    return !CatalogFile(folders, QLatin1String(Catalogs[0]) + name).isEmpty();
  });
  if (Language.isEmpty()) return;
  // Qt's own (dialog buttons, the file dialog): Debian's qt6-translations-l10n,
  // for the language and region ("pt_BR") or else the language alone.
  const QStringList qtFolder{QLibraryInfo::path(QLibraryInfo::TranslationsPath)};
  QString qtFile = CatalogFile(qtFolder, QLatin1String("qtbase_") + Language);
  if (qtFile.isEmpty())
    qtFile =
        CatalogFile(qtFolder, QLatin1String("qtbase_") + Language.section(QLatin1Char('_'), 0, 0));
  // Qt asks the translator installed last first, so the program's catalogs, installed after this
  // one, take precedence over it.
  if (!qtFile.isEmpty()) Install(qtFile);
  for (const char* catalog : Catalogs) {
    const QString file = CatalogFile(folders, QLatin1String(catalog) + Language);
    if (!file.isEmpty()) Install(file);
  }
}

void TUiTranslations::Install(const QString& file) {
  auto translator = std::make_unique<QTranslator>();
  // A file that fails to load is dropped here and stays out of Loaded.
  if (!translator->load(file)) return;
  QCoreApplication::installTranslator(translator.get());
  Loaded << file;
  Translators.push_back(std::move(translator));
}
