#pragma once
// Keyboard translation: the window's three key handlers turn keys into the
// bytes a VT-style terminal sends (or echo them on the screen while offline)
// and carry the program's Alt and Ctrl hotkeys.
#include <cstdint>
#include <string>

#include "input/key_codes.h"

// Work a handler leaves to the window because it needs the window's widgets.
enum class TKeyAction {
  None,
  PopupMenuAtPointer,     // Alt+M: open PopupMenu1 at the mouse pointer
  Connect,                // Ctrl+Space while offline: Connect without a sender
  Disconnect,             // Ctrl+Space while online: Disconnect
  ToggleDoubleBuffering,  // Ctrl+1: switch Panel1's double buffering, then ReportDoubleBuffering
  LeaveCopyMode,          // Enter or Escape released while copy mode is on
  ToggleLogAppend,        // Alt+L: pause or resume the log
  PasteFromClipboard,     // Alt+P: paste "from clipboard"
  CancelPaste,            // Alt+Z: cancel the paste
  BellVolumeDown,         // Alt+comma: BellVolumeDown, then show the volume panel
  BellVolumeUp,           // Alt+period: BellVolumeUp, then show the volume panel
  KeysAndAbout,           // Shift+F1: the box of keys, version and files
  OpenSendLine,           // Shift+F2: open the send line
  OpenTrafficMonitor,     // Shift+F12: open the traffic monitor
  Macro1,                 // Ctrl+F1 .. Ctrl+F12: send macro 1 .. 12 (Macro1 + n - 1)
  Macro2,
  Macro3,
  Macro4,
  Macro5,
  Macro6,
  Macro7,
  Macro8,
  Macro9,
  Macro10,
  Macro11,
  Macro12,
  ShowHistoryView,    // Shift+F11: the history view
  SaveScreenPicture,  // Ctrl+Shift+F6: "save screen as PNG…"
  CopyScreenPicture,  // Ctrl+Shift+F7: "copy screen picture"
  SendFile,           // Ctrl+Shift+F8: "send file…"
  ReceiveFile,        // Ctrl+Shift+F9: "receive file…"
};

// The macro an action sends, 1..12; 0 for other actions.
int MacroNumber(TKeyAction action);

// Key went down. Sets key to 0 when it was consumed here: no character
// event may follow from it.
void FormKeyDown(int& key, TShiftState shift);
// A key produced the character ch.
void FormKeyPress(uint8_t ch);
// A key's escape sequence, sent (or echoed offline) as the cursor keys' are.
void FormKeySequence(const char* sequence);
// Key was released.
TKeyAction FormKeyUp(int key, TShiftState shift);

// The modem-line and break requests of the Alt hotkeys on the open device
// (TIOCMBIS or TIOCMBIC with a line mask, TCSBRK with 0), through one
// replaceable function so that a test can see them; pseudo-terminals refuse
// them all. Returns what ioctl returns; the hotkeys ignore failures.
using TModemRequest = int (*)(int handle, unsigned long request, int value);
int ModemRequestIoctl(int handle, unsigned long request, int value);
extern TModemRequest ModemRequest;  // ModemRequestIoctl unless a test replaces it

// A byte typed while offline, echoed as FormKeyPress echoes it: control bytes
// but BEL..CR as "<NN>", the rest to the screen; the Rx and Tx times are set.
void EchoTypedByte(uint8_t ch);

// The message box after Ctrl+1, for the new state.
void ReportDoubleBuffering(bool on);
// The text of the Ctrl+8 information box.
std::string InformationBoxText();
