// The OPTIONS submenu's look: its groups, switches and radio choices as
// tests/support/options_menu.txt lists them; every entry that opens a window
// or asks for input ends in "…" (and only those); every window the program
// adds is titled "Vantrel64 – what it is" and closes on Escape.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/file_transfer.h"
#include "app/options_file.h"
#include "app/settings_file.h"
#include "link/serial_port.h"
#include "support/pty_pair.h"
#include "support/window_test.h"
#include "ui/file_transfer_window.h"
#include "ui/script_output_window.h"
#include "ui/traffic_monitor_window.h"
#include "ui/ui_menu_hotkeys.h"

namespace {

const QString Ellipsis = QString::fromUtf8("\u2026");
const QString TitleStart = QString::fromUtf8("Vantrel64 \u2013 ");

// The menu as the list writes it (see its head).
void Outline(const QMenu* menu, const QString& indent, QStringList& out) {
  for (const QAction* a : menu->actions()) {
    if (a->isSeparator()) {
      out << indent + "-";
      continue;
    }
    QString line = indent;
    if (!a->isVisible()) line += "~";
    if (a->menu()) {
      out << line + EntryCaption(a) + " >";
      Outline(a->menu(), indent + "  ", out);
      continue;
    }
    const bool radio = a->actionGroup() && a->actionGroup()->isExclusive();
    if (a->isCheckable())
      line += radio ? (a->isChecked() ? "(o) " : "( ) ") : (a->isChecked() ? "[x] " : "[ ] ");
    out << line + EntryCaption(a);
  }
}

QStringList ListedOutline() {
  QFile file(VANTREL_OPTIONS_MENU_LIST);
  if (!file.open(QIODevice::ReadOnly)) return {"cannot read " + file.fileName()};
  QStringList lines;
  for (const QString& line : QString::fromUtf8(file.readAll()).split('\n'))
    if (!line.isEmpty() && !line.startsWith('#')) lines << line;
  return lines;
}

// Every entry below menu that acts (no separators, no submenus).
void Entries(QMenu* menu, std::vector<QAction*>& out) {
  for (QAction* a : menu->actions()) {
    if (a->isSeparator()) continue;
    if (a->menu())
      Entries(a->menu(), out);
    else
      out.push_back(a);
  }
}

// Closes each modal dialog that opens with Escape, as a user would, and
// keeps its title; a dialog Escape leaves open is noted and rejected, so a
// fault never hangs the test. AcceptFirst: the first dialog is accepted
// instead (a protocol choice, to reach the file dialog behind it).
class ModalCloser {
 public:
  explicit ModalCloser(bool acceptFirst = false) : AcceptFirst(acceptFirst) {
    Poll.setInterval(5);
    QObject::connect(&Poll, &QTimer::timeout, [this] { Look(); });
    Poll.start();
  }
  QStringList Titles;        // of every modal dialog seen, in order
  QStringList EscapeFailed;  // titles of those Escape did not close

 private:
  void Look() {
    auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!modal || !modal->isVisible()) return;
    if (modal == Escaped) {
      EscapeFailed << modal->windowTitle();
      modal->reject();
      return;
    }
    Titles << modal->windowTitle();
    if (AcceptFirst && Titles.size() == 1) {
      modal->accept();
      return;
    }
    QApplication::setActiveWindow(modal);
    QTest::keyClick(modal->windowHandle(), Qt::Key_Escape);
    Escaped = modal;
  }
  QTimer Poll;
  bool AcceptFirst;
  QPointer<QDialog> Escaped;  // the last dialog Escape was sent to
};

class OptionsMenu : public WindowTest {
 protected:
  static void RemoveOptionsFile() {
    std::remove(OptionsPathFor(SettingsPathFor("Vantrel64")).c_str());
  }
  void SetUp() override {
    RemoveOptionsFile();
    WindowTest::SetUp();
    Form->show();
    QApplication::processEvents();
  }
  void TearDown() override {
    WindowTest::TearDown();
    RemoveOptionsFile();
  }
  // The visible top-level windows besides the main one.
  std::set<QWidget*> OpenWindows() const {
    std::set<QWidget*> open;
    for (QWidget* w : QApplication::topLevelWidgets())
      if (w->isVisible() && w != Form.get() && w->isWindow() && !qobject_cast<QMenu*>(w))
        open.insert(w);
    return open;
  }
  // Runs act; what it opened: the modal dialogs' titles (each closed by
  // Escape) and the windows left open (titles kept, then closed by Escape).
  struct Opened {
    QStringList Titles;
    QStringList EscapeFailed;
  };
  Opened Run(const std::function<void()>& act, bool acceptFirst = false) {
    const std::set<QWidget*> before = OpenWindows();
    Opened opened;
    {
      ModalCloser closer(acceptFirst);
      act();
      QApplication::processEvents();
      opened.Titles = closer.Titles;
      opened.EscapeFailed = closer.EscapeFailed;
    }
    for (QWidget* w : OpenWindows()) {
      if (before.count(w)) continue;
      opened.Titles << w->windowTitle();
      QApplication::setActiveWindow(w);
      QApplication::processEvents();
      QTest::keyClick(w->windowHandle(), Qt::Key_Escape);
      QApplication::processEvents();
      if (w->isVisible()) {
        opened.EscapeFailed << w->windowTitle();
        w->close();
      }
    }
    return opened;
  }
  MessageCapture Messages;
  PtyPair Device;
};

TEST_F(OptionsMenu, GroupsSwitchesAndChoicesAsListed) {
  QStringList shown;
  Outline(Form->MenuOptions, "", shown);
  EXPECT_EQ(shown.join('\n').toStdString(), ListedOutline().join('\n').toStdString());
  // Captions are the program's own, once each, and no entry ends in three dots.
  std::vector<QAction*> entries;
  Entries(Form->MenuOptions, entries);
  std::set<QString> captions;
  for (QAction* a : entries) {
    EXPECT_TRUE(captions.insert(EntryCaption(a)).second) << EntryCaption(a).toStdString();
    EXPECT_FALSE(EntryCaption(a).contains("...")) << EntryCaption(a).toStdString();
  }

  // A unit's new entry goes to the end of its group; one without a group
  // below the groups, above the line before "keys and about…".
  QAction* grouped = Form->AddOptionsEntry("grouped", true, nullptr, TOptionsGroup::PastePacing);
  EXPECT_EQ(Form->MenuOptionsGroups[int(TOptionsGroup::PastePacing)]->actions().last(), grouped);
  QAction* loose = Form->AddOptionsEntry("loose", true, nullptr);
  const QList<QAction*> top = Form->MenuOptions->actions();
  const qsizetype at = top.indexOf(loose);
  ASSERT_GT(at, 0);
  EXPECT_EQ(top[at - 1]->menu(), Form->MenuOptionsGroups[OptionsGroupCount - 1]);
  EXPECT_EQ(top[at + 1], Form->MenuOptionsDivider);
  EXPECT_EQ(top.last(), Form->MenuKeysAndAbout);
}

TEST_F(OptionsMenu, TheEnterEndingIsOneChoiceOfThree) {
  QActionGroup* group = Form->MenuEnter[0]->actionGroup();
  ASSERT_TRUE(group);
  EXPECT_TRUE(group->isExclusive());
  const struct {
    int Entry;
    const char* Sends;
    const char* Stored;
  } choices[] = {{1, "\n", "lf"}, {2, "\r\n", "crlf"}, {2, "\r\n", "crlf"}, {0, "\r", "cr"}};
  for (const auto& c : choices) {
    Form->MenuEnter[c.Entry]->trigger();  // the checked one again: it stays the choice
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(Form->MenuEnter[i]->actionGroup(), group);
      EXPECT_EQ(Form->MenuEnter[i]->isChecked(), i == c.Entry) << c.Entry << " entry " << i;
    }
    EXPECT_EQ(Form->EnterSends, c.Sends);
    EXPECT_EQ(Form->Options.Text("keys.enter"), c.Stored);
  }
}

// Each entry is tried with the port online (a file transfer asks nothing
// offline); switches and radio choices open nothing and are left alone.
TEST_F(OptionsMenu, EntriesThatOpenAWindowSaySoAndEachWindowIsTitledAndClosedByEscape) {
  OpenPort(Device.SlavePath, 115200, 8, 0, 1);
  ASSERT_TRUE(PortOnline());
  std::vector<QAction*> entries;
  Entries(Form->MenuOptions, entries);
  int windowEntries = 0;
  for (QAction* a : entries) {
    if (a->isCheckable() || !a->isVisible()) continue;
    const QString caption = EntryCaption(a);
    const Opened opened = Run([a] { a->trigger(); });
    windowEntries += !opened.Titles.isEmpty();
    EXPECT_EQ(caption.endsWith(Ellipsis), !opened.Titles.isEmpty())
        << caption.toStdString() << " opened: " << opened.Titles.join(", ").toStdString();
    for (const QString& title : opened.Titles)
      EXPECT_TRUE(title.startsWith(TitleStart))
          << caption.toStdString() << ": " << title.toStdString();
    EXPECT_TRUE(opened.EscapeFailed.isEmpty())
        << caption.toStdString() << ": " << opened.EscapeFailed.join(", ").toStdString();
  }
  EXPECT_GE(windowEntries, 10);
  EXPECT_TRUE(Messages.Texts.empty()) << Messages.Texts.front();

  // The windows behind the first dialog or opened by what runs: a file
  // dialog after the protocol choice, the monitor's save dialog, the progress
  // window, the script output.
  const struct {
    const char* Name;
    std::function<void()> Act;
    bool AcceptFirst;
    QStringList Titles;  // after "Vantrel64 – "
  } behind[] = {
      {"send file", [this] { Form->SendFileClick(); }, true, {"send file", "send file"}},
      {"receive file, XMODEM",
       [this] {
         Form->Options.SetText(ProtocolKey, "xmodem");
         Form->ReceiveFileClick();
       },
       true,
       {"receive file", "receive file"}},
      {"receive file, ZMODEM",
       [this] {
         Form->Options.SetText(ProtocolKey, "zmodem");
         Form->ReceiveFileClick();
       },
       true,
       {"receive file", "receive into folder"}},
      {"traffic monitor, save",
       [this] {
         Form->OpenTrafficMonitor();
         Form->MonitorWindow->SaveButton->click();
       },
       false,
       {"save the traffic as text", "traffic monitor"}},
      {"file transfer",
       [this] {
         Form->TransferWindow = new TFileTransferWindow(Form->Transfer, Form.get());
         Form->TransferWindow->Open();
       },
       false,
       {"file transfer"}},
      {"script output",
       [this] {
         Form->ScriptOutput().Begin("board.lua");
         Form->ScriptOutput().AddLine("a line");
         QElapsedTimer waited;
         waited.start();
         while (!Form->ScriptOutputWindow->isVisible() && waited.elapsed() < 5000)
           QApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
       },
       false,
       {"script output: board.lua"}},
  };
  for (const auto& b : behind) {
    const Opened opened = Run(b.Act, b.AcceptFirst);
    QStringList expected;
    for (const QString& title : b.Titles) expected << TitleStart + title;
    EXPECT_EQ(opened.Titles, expected) << b.Name << ": " << opened.Titles.join(", ").toStdString();
    EXPECT_TRUE(opened.EscapeFailed.isEmpty())
        << b.Name << ": " << opened.EscapeFailed.join(", ").toStdString();
  }
}

}  // namespace
