#pragma once
// Qt's key events onto the three keyboard handlers: a press goes to
// FormKeyDown and, unless swallowed there, its text to FormKeyPress one byte
// per character; a release goes to FormKeyUp.
#include <QString>
#include <string>

#include "input/keyboard.h"

class QKeyEvent;

struct TKeyEventResult {
  bool Consumed = false;                 // keep the event from the focused control
  TKeyAction Action = TKeyAction::None;  // what the window still has to do
};

TKeyEventResult KeyPressToHandlers(const QKeyEvent& event);
TKeyEventResult KeyReleaseToHandlers(const QKeyEvent& event);

// The bytes FormKeyPress receives for a press that FormKeyDown let through:
// the event's text as Latin-1 bytes (other characters are dropped), Ctrl+letter
// as its control character, and nothing for the hotkeys that act on release.
std::string KeyPressCharacters(int key, TShiftState shift, const QString& text);
