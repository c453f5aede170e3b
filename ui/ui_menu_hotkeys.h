#pragma once
// The popup menu's shortcut column: an entry that a hotkey also reaches shows
// that hotkey there, from the key table. Qt draws what follows a tab in an
// entry's text in that column; no shortcut is registered, so the window's key
// handlers stay the only ones that act on the keys.
#include <QString>

class QAction;
class QMenu;

// Every entry of menu and of its submenus.
void ShowMenuHotkeys(QMenu* menu);
void ShowMenuHotkey(QAction* entry);
// An entry's caption without its shortcut column.
QString EntryCaption(const QAction* entry);
