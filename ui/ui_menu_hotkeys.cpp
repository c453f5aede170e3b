#include "ui/ui_menu_hotkeys.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

#include "input/key_table.h"

void ShowMenuHotkeys(QMenu* menu) {
  for (QAction* entry : menu->actions()) {
    if (entry->menu()) ShowMenuHotkeys(entry->menu());
    ShowMenuHotkey(entry);
  }
}

namespace {

// The key table names the entries in English, the menu shows them in the
// window's catalog's words.
std::string HotkeyOfShownEntry(const QString& caption) {
  for (const TKeyRow& row : KeyTable())
    for (const char* menu : row.Menu)
      if (menu && QCoreApplication::translate("TForm1", menu) == caption) return row.Keys;
  return {};
}

}  // namespace

void ShowMenuHotkey(QAction* entry) {
  const QString caption = EntryCaption(entry);
  const std::string keys = HotkeyOfShownEntry(caption);
  entry->setText(keys.empty() ? caption : caption + '\t' + QString::fromStdString(keys));
}

QString EntryCaption(const QAction* entry) { return entry->text().section('\t', 0, 0); }
