#pragma once
// Qt's key events onto the three keyboard handlers: a press goes to
// FormKeyDown and, unless swallowed there, its text to FormKeyPress one byte
// per character; a release goes to FormKeyUp. The window calls these from its
// key preview.
#include <QString>
#include <string>

#include "input/keyboard.h"

class QKeyEvent;

// A key press, first step: FormKeyDown. True when the key was swallowed
// there (no character may follow). Never swallowed in copy mode.
bool KeyDownFromEvent(const QKeyEvent& event);
// A key press that FormKeyDown let through: its characters to FormKeyPress,
// the Enter key's CR replaced by `enter`. True when the event is used up
// (always, except in copy mode, where the copy view has the keys).
bool KeyPressFromEvent(const QKeyEvent& event, const std::string& enter = "\r");
// A key release: FormKeyUp, except for the releases of auto-repeat.
TKeyAction KeyUpFromEvent(const QKeyEvent& event);

// The bytes FormKeyPress receives for a press that FormKeyDown let through:
// the event's text as Latin-1 bytes (other characters are dropped), Ctrl+letter
// as its control character, and nothing for the hotkeys that act on release.
std::string KeyPressCharacters(int key, TShiftState shift, const QString& text);
