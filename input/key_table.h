#pragma once
// Every key and mouse action of the program, in one table. The keys box, the
// popup menu's shortcut column, the manual page's and the README's KEYS
// sections all show these rows, and a test holds the table against what the
// key handlers do: a key they act on that no row names fails it.
#include <optional>
#include <string>
#include <vector>

#include "input/key_codes.h"

// Where a row's keys act; the lists group the rows by it.
enum class TKeyPlace {
  Typed,     // characters, sent one byte each (FormKeyPress)
  Sent,      // special keys sent as sequences (FormKeyDown, FormKeyUp); Keys names chords
  Hotkey,    // act on the program itself, on release (FormKeyUp); Keys names chords
  CopyView,  // while the copy view is open
  Mouse,     // over the screen
};

struct TKeyRow {
  TKeyPlace Place;
  const char* Keys;     // "Alt+1"; "Up, Down" a list; "F1 … F12" a range of one modifier set
  const char* Action;   // what they do
  const char* Menu[2];  // popup-menu entries that do the same (their shortcut column shows Keys)
};

// The rows in the order the lists show them. Adding a key is one row here.
const std::vector<TKeyRow>& KeyTable();

// The heading of a place's rows.
const char* KeyPlaceTitle(TKeyPlace place);

// A row's keys and action as the keys box shows them: in the user's language
// (the table itself stays English for the manual page, the README and the
// chord reader). Without a translator these are Keys and Action.
std::string ShownKeys(const TKeyRow& row);
std::string ShownAction(const TKeyRow& row);
std::string ShownPlaceTitle(TKeyPlace place);

// One key with the exact modifier set held.
struct TKeyChord {
  int Key;
  TShiftState Shift;
  bool operator==(const TKeyChord&) const = default;
};

// The chords a Keys text names: chords such as "Ctrl+Page Up" separated by
// ", ", and ranges "Ctrl+A … Ctrl+Z" over the key codes. Empty when the text
// is not of that form (a name it does not know).
std::optional<std::vector<TKeyChord>> ChordsOf(const std::string& keys);

// The keys shown beside a popup-menu entry's caption; empty for none.
std::string MenuHotkey(const std::string& entry);
