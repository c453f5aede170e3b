// The program in the user's language: which catalogs the locale picks, and a
// window made after they are loaded showing the menus, its dialogs and Qt's
// own buttons translated (the hotkey column still found), while the C locale
// keeps every English text.
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <set>

#include "support/window_test.h"
#include "ui/connect_dialog.h"
#include "ui/ui_translations.h"

namespace {

TEST(TranslationLanguage, FollowsTheLocaleLanguagesThatHaveACatalog) {
  const std::set<QString> catalogs{"de", "fr", "pt_BR"};
  const auto exists = [&catalogs](const QString& name) { return catalogs.count(name) > 0; };
  const struct {
    QStringList Languages;  // QLocale::uiLanguages()
    QString MessageLocale;  // LC_ALL, else LC_MESSAGES, else LANG
    QString Expected;
  } cases[] = {
      {{"C"}, "C.UTF-8", ""},                                 // the tests' locale
      {{"de", "de-Latn-DE", "de-DE"}, "C.UTF-8", ""},         // LANGUAGE=de under C
      {{"de", "de-Latn-DE", "de-DE"}, "POSIX", ""},           // likewise
      {{"de"}, "", ""},                                       // nothing set: C
      {{"de-DE", "de-Latn-DE", "de"}, "de_DE.UTF-8", "de"},   // LANG=de_DE.UTF-8
      {{"de-AT", "de-Latn-AT"}, "de_AT.UTF-8", "de"},         // the language without region
      {{"fr", "fr-FR", "de", "de-DE"}, "en_US.UTF-8", "fr"},  // LANGUAGE=fr:de
      {{"es-ES", "es", "fr-FR"}, "es_ES.UTF-8", "fr"},        // first with a catalog
      {{"en-US", "en", "de"}, "en_US.UTF-8", ""},             // English first
      {{"en-GB", "fr"}, "fr_FR.UTF-8", ""},                   // likewise
      {{"pt-BR", "pt"}, "pt_BR.UTF-8", "pt_BR"},              // language and region first
      {{"pt-PT", "pt"}, "pt_PT.UTF-8", ""},                   // no catalog fits
      {{"de-DE@euro"}, "de_DE@euro", "de"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(TranslationLanguage(c.Languages, c.MessageLocale, exists).toStdString(),
              c.Expected.toStdString())
        << c.Languages.join(',').toStdString() << " / " << c.MessageLocale.toStdString();
}

QString Plain(QString text) { return text.remove(QLatin1Char('&')); }

struct TTranslatedCase {
  QStringList Languages;
  QString MessageLocale;
  QString Connect, Options, ScreenFont, Cancel, SerialPort, QtCancel;
};

class TranslatedWindowTest : public WindowTest, public ::testing::WithParamInterface<int> {
 protected:
  void SetUp() override {}  // the window comes after the catalogs
};

const TTranslatedCase TranslatedCases[] = {
    {{"de-DE", "de"},
     "de_DE.UTF-8",
     "VERBINDEN",
     "OPTIONEN",
     "Bildschirmschrift",
     "Abbrechen",
     "Serielle Schnittstelle:",
     "Abbrechen"},
    {{"fr-FR", "fr"},
     "fr_FR.UTF-8",
     "CONNEXION",
     "OPTIONS",
     "police de l'écran",
     "Annuler",
     "Port série :",
     "Annuler"},
    {{"de"}, "C.UTF-8", "CONNECT", "OPTIONS", "screen font", "Cancel", "Serial port:", "Cancel"},
};

TEST_P(TranslatedWindowTest, MenusDialogsAndQtButtonsInTheLanguage) {
  const TTranslatedCase& c = TranslatedCases[GetParam()];
  const QString folder = QStringLiteral(VANTREL_TEST_BUILD_DIR "/translations");
  ASSERT_TRUE(QFileInfo(folder + "/vantrel64_ui_de.qm").isFile()) << "catalogs not built";
  TUiTranslations translations;
  translations.Load(c.Languages, c.MessageLocale, {folder});
  WindowTest::SetUp();

  // The hotkey column is found for the translated entry too.
  EXPECT_EQ(Form->MenuItem1A->text(), c.Connect + "\tCtrl+Space");
  EXPECT_EQ(Form->MenuOptions->title(), c.Options);
  EXPECT_EQ(Form->MenuItem5->text(), c.ScreenFont);
  TForm3 connect;
  EXPECT_EQ(connect.Button1->text(), c.Cancel);
  EXPECT_EQ(connect.Label1->text(), c.SerialPort);
  // Qt's own texts, from Qt's catalog.
  QDialogButtonBox buttons(QDialogButtonBox::Cancel);
  EXPECT_EQ(Plain(buttons.button(QDialogButtonBox::Cancel)->text()), c.QtCancel);
  // Qt's, the window's and the core's.
  EXPECT_EQ(translations.Loaded.size(), c.MessageLocale.startsWith("C") ? 0 : 3)
      << translations.Loaded.join(' ').toStdString();
  Form.reset();  // before the catalogs go
}

INSTANTIATE_TEST_SUITE_P(Languages, TranslatedWindowTest, ::testing::Range(0, 3));

}  // namespace
