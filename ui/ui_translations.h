#pragma once
// The program in the user's language: Qt's own texts (qtbase_xx) and the
// program's two catalogs (vantrel64_ui_xx for the windows, vantrel64_core_xx
// for the libraries' messages). The language is the first of the system
// locale's languages (LANGUAGE, LC_ALL, LC_MESSAGES, LANG) that the program
// has a catalog for. Under the C locale, and where English comes first,
// nothing is loaded and every text stays as written.
#include <QString>
#include <QStringList>
#include <QTranslator>
#include <functional>
#include <memory>
#include <vector>

// The catalogs' language for these locale languages (as
// QLocale::uiLanguages gives them, "de-DE" or "de"), given the message
// locale's name (LC_ALL, else LC_MESSAGES, else LANG) and whether a
// program catalog exists for a language name ("de_DE", "de"). Empty for
// English first, for the C locale (whatever LANGUAGE says, as gettext does)
// and where no catalog fits.
QString TranslationLanguage(const QStringList& languages, const QString& messageLocale,
                            const std::function<bool(const QString&)>& catalogExists);

// The folders the program's catalogs are looked for in, in order: the
// "translations" folder next to the program (a build tree), then the
// installed one beside the program's folder, then the installed one of the
// prefix the build was configured with.
QStringList TranslationFolders();

// The loaded translators, installed into the application while it lives.
class TUiTranslations {
 public:
  TUiTranslations() = default;
  TUiTranslations(const TUiTranslations&) = delete;
  TUiTranslations& operator=(const TUiTranslations&) = delete;
  ~TUiTranslations();

  // Chooses the language from the system locale and loads Qt's catalog
  // and the program's from folders. Call it once the application exists.
  void LoadForSystemLocale(const QStringList& folders = TranslationFolders());
  // The same for the given locale languages and message locale (see
  // TranslationLanguage). Call it once.
  void Load(const QStringList& languages, const QString& messageLocale, const QStringList& folders);

  QString Language;    // the chosen language ("de"), empty while English
  QStringList Loaded;  // the files loaded, Qt's first

 private:
  void Install(const QString& file);
  std::vector<std::unique_ptr<QTranslator>> Translators;  // in the order installed
};
