/*
 * Walks a menu tree depth first and sets each entry's text to its caption, plus a tab and the
 * hotkey if it has one.
 */
#include "ui/ui_menu_hotkeys.h"

#include <QAction>
#include <QMenu>

#include "input/key_table.h"

void ShowMenuHotkeys(QMenu* menu) {
  for (QAction* entry : menu->actions()) {
    if (entry->menu()) ShowMenuHotkeys(entry->menu());
    ShowMenuHotkey(entry);
  }
}

void ShowMenuHotkey(QAction* entry) {
  // Starting from the bare caption lets repeated calls replace the hotkey, not append another.
  const QString caption = EntryCaption(entry);
  const std::string keys = MenuHotkey(caption.toStdString());
  entry->setText(keys.empty() ? caption : caption + '\t' + QString::fromStdString(keys));
}

QString EntryCaption(const QAction* entry) { return entry->text().section('\t', 0, 0); }
