// The core's catalogs, installed as the program installs them: the texts a
// user meets come out German and French with their pieces in place, and with
// no translator they are the English texts byte for byte.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTranslator>
#include <functional>
#include <memory>
#include <string>

#include "app/command_line.h"
#include "app/file_transfer.h"
#include "common/message_box.h"
#include "common/translation.h"
#include "input/key_table.h"
#include "link/serial_port.h"
#include "link/status_line.h"
#include "support/fixtures.h"

namespace {

// The catalog of a language from the build tree; none for English.
std::unique_ptr<QTranslator> Installed(const std::string& language) {
  // A null result stands both for English and for a catalog that failed to load; the caller tells
  // them apart by the language.
  if (language == "en") return nullptr;
  auto translator = std::make_unique<QTranslator>();
  const QString path = QString(VANTREL_TEST_BUILD_DIR) + "/translations/vantrel64_core_" +
                       QString::fromStdString(language) + ".qm";
  if (!translator->load(path)) return nullptr;
  // Qt does not take ownership of an installed translator, so the caller has to keep the returned
  // pointer for as long as translated texts are wanted.
  QCoreApplication::installTranslator(translator.get());
  return translator;
}

// The one message box a call shows.
std::string BoxOf(const std::function<void()>& call) {
  MessageCapture messages;
  // Keeps what the call prints on stderr out of the test's output. googletest allows one stderr
  // capture at a time, so it must be ended below before the next call starts one.
  testing::internal::CaptureStderr();
  call();
  testing::internal::GetCapturedStderr();
  // With no box or several, the count is returned in place of a text, such as "(0 boxes)", so the
  // comparison fails and shows what happened.
  return messages.Texts.size() == 1 ? messages.Texts[0]
                                    : "(" + std::to_string(messages.Texts.size()) + " boxes)";
}

// Returns just the text, which for the refused lines in the table is the reason followed by the
// usage.
std::string CommandLineText(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "Vantrel64");
  return ParseCommandLine(arguments).Text;
}

// Text is a function and not a finished string because the same case is run with the translator
// installed and again after it is removed; each run must look its texts up anew.
struct TCase {
  const char* Name;
  std::function<std::string()> Text;
  const char* English;
  const char* German;
  const char* French;
};

// A refused rate, connect failures, command-line refusals and a transfer's
// end: arguments inside the sentence, reordered, repeated.
std::vector<TCase> Cases() {
  return {
      {"refused rate", [] { return BoxOf([] { OpenPort("/nowhere/ttyV0", 49, 8, 0, 1); }); },
       "\r      Failed to configure /nowhere/ttyV0      \r"
       "      - 49 baud is not a rate from 50 to 4000000      \r",
       "\r      /nowhere/ttyV0 konnte nicht eingestellt werden      \r"
       "      - 49 Baud ist keine Rate von 50 bis 4000000      \r",
       "\r      Impossible de configurer /nowhere/ttyV0      \r"
       "      - 49 bauds n'est pas un débit de 50 à 4000000      \r"},
      {"connect failure", [] { return BoxOf([] { OpenPort("tcp://board", 115200, 8, 0, 1); }); },
       "\r      Failed to open tcp://board      \r"
       "      - the address is HOST:PORT (an IPv6 address in brackets)      \r",
       "\r      tcp://board konnte nicht geöffnet werden      \r"
       "      - die Adresse ist RECHNER:PORT (eine IPv6-Adresse in eckigen Klammern)      \r",
       "\r      Impossible d'ouvrir tcp://board      \r"
       "      - l'adresse est HÔTE:PORT (une adresse IPv6 entre crochets)      \r"},
      {"command-line value",
       [] {
         // The misspelt value and the accepted words stay as typed in each language, since
         // translated words would not be the ones the option takes.
         return CommandLineText({"--parity", "ood"});
       },
       "Vantrel64: parity 'ood' is not none, even, odd, mark or space\n"
       "Usage: Vantrel64 [OPTIONS] [PORT]\nTry 'Vantrel64 --help' for more.\n",
       "Vantrel64: Parität 'ood' ist nicht none, even, odd, mark oder space\n"
       "Aufruf: Vantrel64 [OPTIONEN] [PORT]\n„Vantrel64 --help“ zeigt mehr.\n",
       "Vantrel64: la parité 'ood' n'est pas none, even, odd, mark ou space\n"
       "Utilisation\u00a0: Vantrel64 [OPTIONS] [PORT]\n"
       "Voir «\u00a0Vantrel64 --help\u00a0» pour en savoir plus.\n"},
      {"command-line rate",
       [] {
         return CommandLineText({"-b", "49", "/nowhere/ttyV0"});
       },
       "Vantrel64: baud rate 49 is not a whole rate from 50 to 4000000\n"
       "Usage: Vantrel64 [OPTIONS] [PORT]\nTry 'Vantrel64 --help' for more.\n",
       "Vantrel64: Baudrate 49 ist keine ganze Rate von 50 bis 4000000\n"
       "Aufruf: Vantrel64 [OPTIONEN] [PORT]\n„Vantrel64 --help“ zeigt mehr.\n",
       "Vantrel64: le débit 49 n'est pas un débit entier de 50 à 4000000\n"
       "Utilisation\u00a0: Vantrel64 [OPTIONS] [PORT]\n"
       "Voir «\u00a0Vantrel64 --help\u00a0» pour en savoir plus.\n"},
      {"pieces moved",  // the file name first in German, a repeated piece
       [] {
         // The file name holds "%2" on purpose: it must survive although the pattern has one piece
         // only. The second pattern uses its single piece twice, so both places have to be filled.
         return Filled(TText::translate("FileTransfer", "Cannot send %1"), {"a%2b.bin"}) + "|" +
                Filled(TText::translate("FileTransfer",
                                        "install the Debian package %1: sudo apt install %1"),
                       {"lrzsz"});
       },
       "Cannot send a%2b.bin|install the Debian package lrzsz: sudo apt install lrzsz",
       "a%2b.bin kann nicht gesendet werden|"
       "das Debian-Paket lrzsz installieren: sudo apt install lrzsz",
       "Impossible d'envoyer a%2b.bin|"
       "installez le paquet Debian lrzsz\u00a0: sudo apt install lrzsz"},
      {"durations",
       [] {
         // 90061000 ms is 86400000 + 3600000 + 60000 + 1000: one day, one hour, one minute and one
         // second. The other two values cover the singular second and a time below one second.
         return FormatDuration(90061000) + "|" + FormatDuration(1000) + "|" + FormatDuration(42);
       },
       "1 day, 01h 01m 01s|1 second|42 ms", "1 Tag, 01 h 01 min 01 s|1 Sekunde|42 ms",
       "1 jour, 01 h 01 min 01 s|1 seconde|42 ms"},
      {"key names",
       [] {
         std::string text;
         // Rows are picked by their untranslated Keys, so the same two are found under each
         // language. They are joined in table order, not in the order of the conditions, which is
         // why the Home row comes first in the expected text.
         for (const TKeyRow& row : KeyTable())
           if (std::string(row.Keys) == "Shift+F3 \u2026 Shift+F10" ||
               std::string(row.Keys) == "Home, End, Insert, Page Up, Page Down")
             text += ShownKeys(row) + "|" + ShownPlaceTitle(row.Place) + "|";
         return text;
       },
       "Home, End, Insert, Page Up, Page Down|Special keys, sent to the device|"
       "Shift+F3 \u2026 Shift+F10|Special keys, sent to the device|",
       "Pos1, Ende, Einfg, Bild auf, Bild ab|Sondertasten, an das Gerät gesendet|"
       "Umschalt+F3 \u2026 Umschalt+F10|Sondertasten, an das Gerät gesendet|",
       "Début, Fin, Inser, Page préc., Page suiv.|Touches spéciales, envoyées à l'appareil|"
       "Maj+F3 \u2026 Maj+F10|Touches spéciales, envoyées à l'appareil|"},
  };
}

// The cases open ports and show messages through the program's shared state, so it is reset on
// both sides of a test to keep one language's run from reaching the next.
class CoreTranslations : public testing::TestWithParam<const char*> {
 protected:
  void SetUp() override { ResetAllState(); }
  void TearDown() override { ResetAllState(); }
};

// Runs the whole table twice: first under the language's translator, then without it. The second
// pass would catch a translated text that had been kept from the first.
TEST_P(CoreTranslations, MessagesWithTheirPieces) {
  const std::string language = GetParam();
  const std::unique_ptr<QTranslator> translator = Installed(language);
  if (language != "en") {
    // Without this check a catalog that did not load would show up as a mismatch in case after
    // case rather than as its real cause.
    ASSERT_TRUE(translator) << "no catalog for " << language;
  }
  for (const TCase& c : Cases()) {
    ResetAllState();
    // Any language other than "de" and "fr" is compared with the English text, so a new one needs
    // a column in TCase and a branch here.
    const char* expected = language == "de" ? c.German : language == "fr" ? c.French : c.English;
    EXPECT_EQ(c.Text(), expected) << c.Name;
  }
  // Has to come before the second pass, because the translator object itself lives until the end
  // of the test. For English there is nothing to remove, and the second pass repeats the first.
  if (translator) QCoreApplication::removeTranslator(translator.get());
  // Once the translator is gone, English again.
  for (const TCase& c : Cases()) {
    ResetAllState();
    EXPECT_EQ(c.Text(), c.English) << c.Name << " after the translator";
  }
}

INSTANTIATE_TEST_SUITE_P(Languages, CoreTranslations, testing::Values("en", "de", "fr"),
                         [](const testing::TestParamInfo<const char*>& language) {
                           // The language code becomes the last part of the test's name in place
                           // of a running number. googletest accepts letters, digits and
                           // underscores there, so a code such as "pt-BR" would have to be changed
                           // first.
                           return std::string(language.param);
                         });

// Texts kept in tables (the added options' help, the key table's rows) are
// marked one by one: a new row whose text was not marked would stay English
// under every language without lupdate ever seeing it.
TEST(CoreCatalogs, EveryTableTextHasItsTranslation) {
  for (const char* language : {"de", "fr"}) {
    // This catalog is loaded but not installed; it is asked directly, so the result cannot come
    // from another translator or fall back to English.
    QTranslator catalog;
    ASSERT_TRUE(catalog.load(QString(VANTREL_TEST_BUILD_DIR) + "/translations/vantrel64_core_" +
                             language + ".qm"));
    const auto has = [&](const char* context, const std::string& text) {
      // QTranslator gives an empty string for a text it does not hold, so empty means that the
      // entry is absent. The context has to match as well as the text.
      return !catalog.translate(context, text.c_str()).isEmpty();
    };
    for (const TAddedOption& option : AddedOptions())
      EXPECT_TRUE(has("CommandLine", option.Help)) << language << ": " << option.Help;
    for (const TKeyRow& row : KeyTable()) {
      EXPECT_TRUE(has("KeyTable", row.Action)) << language << ": " << row.Action;
      EXPECT_TRUE(has("KeyTable", KeyPlaceTitle(row.Place))) << KeyPlaceTitle(row.Place);
      // Rows placed under Sent or Hotkey are not required to have their Keys in the catalog as one
      // text; their action and place title are still checked above.
      if (row.Place != TKeyPlace::Sent && row.Place != TKeyPlace::Hotkey) {
        EXPECT_TRUE(has("KeyTable", row.Keys)) << language << ": " << row.Keys;
      }
    }
  }
}

// The pieces go in once, in one pass: a piece that holds "%2" stays as it is,
// a number with no piece stays, a piece may come twice or not at all.
TEST(Filled, OnePassOverThePattern) {
  // In the first row a second pass over the result would find the "%2" brought in by "a%2" and
  // give "ab and b". A percent sign followed by a space, or by the end of the pattern, is plain
  // text.
  const struct {
    const char* Pattern;
    std::vector<std::string> Pieces;
    const char* Text;
  } cases[] = {
      {"%1 and %2", {"a%2", "b"}, "a%2 and b"},
      {"%2 before %1", {"x", "y"}, "y before x"},
      {"%1%1", {"z"}, "zz"},
      {"%3 left", {"p"}, "%3 left"},
      {"100% sure, %1", {"q"}, "100% sure, q"},
      {"ends with %", {"r"}, "ends with %"},
      {"none used", {"s"}, "none used"},
  };
  for (const auto& c : cases) {
    std::string text;
    // The braced lists are written out for each size because the number of pieces is known only at
    // run time. A row with any other number of pieces would leave text empty, so it needs a case
    // of its own here.
    switch (c.Pieces.size()) {
      case 1: text = Filled(c.Pattern, {c.Pieces[0]}); break;
      case 2: text = Filled(c.Pattern, {c.Pieces[0], c.Pieces[1]}); break;
    }
    EXPECT_EQ(text, c.Text) << c.Pattern;
  }
}

}  // namespace
