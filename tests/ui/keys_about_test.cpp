// What a newcomer finds: the hotkeys beside the popup-menu entries they
// share, the keys and about box (OPTIONS, Shift+F1), and the paste and log
// dialogs starting in a folder of the user's.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTextBrowser>
#include <QTimer>
#include <QtTest/QTest>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <tuple>

#include "app/dialog_folders.h"
#include "app/log_file.h"
#include "app/options_file.h"
#include "app/paste_engine.h"
#include "app/settings_file.h"
#include "common/paste_state.h"
#include "input/key_table.h"
#include "support/window_test.h"
#include "ui/keys_about_box.h"
#include "ui/ui_menu_hotkeys.h"

namespace fs = std::filesystem;

namespace {

// Walks depth first and appends each submenu's own action before that submenu's entries, so a
// submenu title counts as an entry too. Nothing clears out, which lets the recursive calls add to
// the same list.
void AllEntries(QMenu* menu, std::vector<QAction*>& out) {
  for (QAction* a : menu->actions()) {
    if (a->isSeparator()) continue;
    out.push_back(a);
    if (a->menu()) AllEntries(a->menu(), out);
  }
}

class KeysAndAbout : public WindowTest {
 protected:
  // Collected afresh on each call. The menu keeps ownership of the actions, so the pointers must
  // not be used after Form is replaced.
  std::vector<QAction*> Entries() {
    std::vector<QAction*> all;
    AllEntries(Form->PopupMenu1, all);
    return all;
  }
};

TEST_F(KeysAndAbout, MenuEntriesShowTheirHotkeysWithoutShortcuts) {
  // Entries that share a caption share one slot here, and the last one visited wins.
  std::map<QString, QString> shown;  // caption: shortcut column
  for (QAction* a : Entries()) {
    EXPECT_TRUE(a->shortcut().isEmpty()) << "only the key handlers act on keys";
    // Everything after the first tab: "CONNECT\tCtrl+Space" gives "Ctrl+Space", and a text without
    // a tab gives an empty string.
    shown[EntryCaption(a)] = a->text().section('\t', 1);
  }
  // Every entry the table names exists and shows its keys; the others show none.
  std::set<QString> named;
  for (const TKeyRow& row : KeyTable())
    for (const char* entry : row.Menu)
      if (entry) {
        named.insert(entry);
        // Must stop the test here: operator[] on the next line would insert an empty value for a
        // missing caption.
        ASSERT_TRUE(shown.count(entry)) << entry;
        EXPECT_EQ(shown[entry], row.Keys) << entry;
      }
  for (const auto& [caption, keys] : shown)
    if (!named.count(caption)) {
      EXPECT_EQ(keys, "") << caption.toStdString();
    }
  // Written out by hand rather than taken from KeyTable(), so a change made to the table and the
  // menu together still has to be made here on purpose.
  const struct {
    QAction* Entry;
    const char* Caption;
    const char* Keys;
  } design[] = {
      {Form->MenuItem1A, "CONNECT", "Ctrl+Space"},
      {Form->MenuItem1B, "DISCONNECT", "Ctrl+Space"},
      {Form->MenuItem2A, "LOG to file", ""},
      {Form->MenuItem2B, "STOP logging", "Alt+L"},
      {Form->MenuItem4A1, "from clipboard", "Alt+P"},
      {Form->MenuItem4B, "CANCEL paste", "Alt+Z"},
      {Form->MenuItem9A, "graphics layer", "Alt+C"},
      {Form->MenuItem9B, "text layer", "Alt+D"},
      {Form->MenuItem9C, "ring buffer", "Alt+A"},
      {Form->MenuItem9D, "RESET terminal", "Alt+R"},
      {Form->MenuKeysAndAbout, "keys and about\u2026", "Shift+F1"},
  };
  for (const auto& d : design) {
    EXPECT_EQ(EntryCaption(d.Entry), QString::fromUtf8(d.Caption));
    // An entry without keys must end at its caption, with no trailing tab.
    EXPECT_EQ(d.Entry->text(),
              QString::fromUtf8(d.Caption) + (*d.Keys ? QString("\t") + d.Keys : QString()));
  }
}

TEST_F(KeysAndAbout, ShiftF1AndTheMenuEntryOpenTheBoxWithEveryKey) {
  ASSERT_FALSE(Form->KeysAboutBox);
  // The event goes straight to the handler, so neither focus nor a visible window matters. The key
  // acts on release, not on press.
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_F1, Qt::ShiftModifier);
  Form->FormKeyUp(&release);
  ASSERT_TRUE(Form->KeysAboutBox);
  EXPECT_TRUE(Form->KeysAboutBox->isVisible());
  EXPECT_FALSE(Form->KeysAboutBox->isModal()) << "the keys can be tried with the box open";
  // Closing first makes the second visibility check prove that the menu entry itself brings the
  // box up.
  Form->KeysAboutBox->close();
  Form->MenuKeysAndAbout->trigger();
  EXPECT_TRUE(Form->KeysAboutBox->isVisible());

  const QString text = Form->KeysAboutBox->Text->toPlainText();
  for (const TKeyRow& row : KeyTable()) {
    EXPECT_TRUE(text.contains(QString::fromUtf8(row.Keys))) << row.Keys;
    EXPECT_TRUE(text.contains(QString::fromUtf8(row.Action))) << row.Action;
    for (const char* entry : row.Menu)
      if (entry) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(entry))) << entry;
      }
  }
  // Joined by the preprocessor, so VANTREL_TEST_VERSION has to be a string literal.
  EXPECT_TRUE(text.contains("Vantrel64 " VANTREL_TEST_VERSION));
  EXPECT_TRUE(text.contains("GPL-3.0-or-later"));
  EXPECT_TRUE(text.contains(QString::fromStdString("Settings file:\n" + SettingsPath)));
  EXPECT_TRUE(text.contains(QString::fromStdString("Options file:\n" + Form->Options.Path())));
  EXPECT_TRUE(text.contains("Palette file:\nnone; looked for"));
  EXPECT_TRUE(text.contains(
      QString::fromStdString(fs::path(SettingsPath).replace_extension(".pal").string())));
}

TEST_F(KeysAndAbout, TheBoxNamesThePaletteFileInUse) {
  const std::string palette = fs::path(SettingsPath).replace_extension(".pal").string();
  {
    // The inner block closes the stream, so all sixteen lines are on disk before the new window
    // looks for the file.
    std::ofstream out(palette);
    for (int i = 0; i < 16; ++i) out << i << "\n";
  }
  // Destroyed before its successor is built; a plain assignment would have two windows alive at
  // once, since make_unique runs first.
  Form.reset();
  Form = std::make_unique<TForm1>();
  Form->KeysAndAboutClick();
  const QString text = Form->KeysAboutBox->Text->toPlainText();
  EXPECT_TRUE(text.contains(QString::fromStdString("Palette file:\n" + palette)))
      << text.toStdString();
  EXPECT_FALSE(text.contains("unreadable"));
  // A palette file left behind would be found by a later window using the same SettingsPath, and
  // the test above expects none.
  Form.reset();
  fs::remove(palette);
}

// HOME in a private folder for the dialogs.
class DialogStart : public WindowTest {
 protected:
  void SetUp() override {
    // A writable array, because mkdtemp replaces the X's in place.
    char dir[] = "/tmp/vantrel_dialog_start_XXXXXX";
    ASSERT_TRUE(mkdtemp(dir));
    Root = dir;
    Home = Root + "/home";
    fs::create_directories(Home);
    fs::create_directories(Root + "/work");
    const char* home = std::getenv("HOME");
    // Copied before setenv, which may invalidate the pointer getenv returned.
    SavedHome = home ? home : "";
    setenv("HOME", Home.c_str(), 1);
    // Runs last so that whatever the base class sets up already sees the private HOME.
    WindowTest::SetUp();
  }
  void TearDown() override {
    // A window writes its options file as it is destroyed, so the base tear-down has to precede
    // the removal below.
    WindowTest::TearDown();
    fs::remove(OptionsPathFor(SettingsPath));  // no remembered folder for later windows
    setenv("HOME", SavedHome.c_str(), 1);
    fs::remove_all(Root);
  }
  // Triggers entry and answers its file dialog with answer (the dialog; returns
  // the file to choose, empty to cancel). Returns the folder it started in
  // and the file it proposed.
  std::pair<QString, QString> Answer(QAction* entry, std::function<QString()> choose) {
    QString folder, proposed;
    // trigger() does not return while the dialog is open, so the answer has to come from a timer
    // that fires inside the dialog's own event loop.
    auto* poll = new QTimer;
    poll->setInterval(5);
    QObject::connect(poll, &QTimer::timeout, [&, poll] {
      auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
      if (!dialog) return;
      // Stopped before answering, so a further timeout cannot answer the same dialog twice.
      poll->stop();
      // Folder and proposal are read before the name field is touched, as typing there changes the
      // selection. value(0) yields an empty string if nothing is selected.
      folder = dialog->directory().absolutePath();
      proposed = dialog->selectedFiles().value(0);
      const QString file = choose();
      if (file.isEmpty()) {
        dialog->reject();
        return;
      }
      // Typed into the name field, as a user answers it: selectFile leaves
      // that field alone while it has the focus, which a shown dialog gives
      // it sooner or later, so the dialog's own proposal would be accepted.
      auto* field = dialog->findChild<QLineEdit*>("fileNameEdit");
      // The dialog is still rejected on this failure; otherwise trigger() would never return and
      // the test would hang.
      if (!field) {
        ADD_FAILURE() << "the file dialog has no name field";
        dialog->reject();
        return;
      }
      field->setText(file);
      // Invoked by name because accept is protected in QFileDialog.
      QMetaObject::invokeMethod(dialog, "accept");  // as its button does
    });
    poll->start();
    entry->trigger();
    // The timer's lambda refers to locals of this call, so it must not outlive it, even when no
    // dialog ever appeared.
    delete poll;
    return {folder, proposed};
  }
  std::string Root, Home, SavedHome;
};

TEST_F(DialogStart, LogDialogStartsAtHomeWithADatedNameThenWhereLastUsed) {
  const QString home = QString::fromStdString(Home);
  const QString name = QString("Vantrel64-%1.log").arg(QDate::currentDate().toString("yyyy-MM-dd"));
  auto [folder, proposed] = Answer(Form->MenuItem2A, [] { return QString(); });
  EXPECT_EQ(folder, home);
  EXPECT_EQ(proposed, home + "/" + name);
  EXPECT_EQ(Form->Options.Text(LogFolderKey), "") << "a cancelled dialog remembers nothing";

  const QString work = QString::fromStdString(Root + "/work");
  // Still starts at home, since the cancelled dialog stored no folder; accepting this file is what
  // stores one.
  std::tie(folder, proposed) = Answer(Form->MenuItem2A, [&] { return work + "/session.log"; });
  EXPECT_EQ(folder, home);
  EXPECT_TRUE(Log.Logging);
  EXPECT_TRUE(fs::exists(Root + "/work/session.log"));
  Form->MenuItem2B->trigger();
  // Only the folder is kept, without "session.log", so the next proposal joins it with a fresh
  // dated name.
  EXPECT_EQ(Form->Options.Text(LogFolderKey), Root + "/work");

  std::tie(folder, proposed) = Answer(Form->MenuItem2A, [] { return QString(); });
  EXPECT_EQ(folder, work);
  EXPECT_EQ(proposed, work + "/" + name);
  // The paste dialog keeps its own folder.
  std::tie(folder, proposed) = Answer(Form->MenuItem4A2, [] { return QString(); });
  EXPECT_EQ(folder, home);

  // Kept in the options file across a restart.
  Form.reset();
  // The old window saved its options on destruction, and this one reads them back.
  Form = std::make_unique<TForm1>();
  std::tie(folder, proposed) = Answer(Form->MenuItem2A, [] { return QString(); });
  EXPECT_EQ(folder, work);
}

TEST_F(DialogStart, PasteDialogRemembersItsFolder) {
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // dialog opens.
  std::ofstream(Root + "/work/blink.bas") << "10 PRINT\n";
  const QString work = QString::fromStdString(Root + "/work");
  auto [folder, proposed] = Answer(Form->MenuItem4A2, [&] { return work + "/blink.bas"; });
  EXPECT_EQ(folder, QString::fromStdString(Home));
  // The text is prepared after the dialog has returned, so PasteText may be read only after this
  // wait. The line feed arrives as a carriage return.
  WaitPastePrepared();
  EXPECT_EQ(Paste.PasteText, "10 PRINT\r");
  CancelPaste();
  // Cancelling the paste, unlike cancelling the dialog, leaves the chosen folder remembered.
  EXPECT_EQ(Form->Options.Text(PasteFolderKey), Root + "/work");
  std::tie(folder, proposed) = Answer(Form->MenuItem4A2, [] { return QString(); });
  EXPECT_EQ(folder, work);
}

TEST_F(DialogStart, WithoutAHomeTheLogDialogStartsInTheTemporaryFolder) {
  // SetUp never creates this folder, so HOME is set but leads nowhere. TearDown puts the real
  // value back.
  setenv("HOME", (Root + "/missing").c_str(), 1);
  const char* tmp = std::getenv("TMPDIR");
  auto [folder, proposed] = Answer(Form->MenuItem2A, [] { return QString(); });
  // absolutePath drops a trailing slash, so a TMPDIR of "/var/tmp/" compares as "/var/tmp".
  EXPECT_EQ(folder, QDir(tmp ? tmp : "/tmp").absolutePath());
}

}  // namespace
