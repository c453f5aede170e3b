#pragma once
// What the connect dialog is handed and hands back, and the parts of
// connecting that need no dialog.
#include <cstdint>
#include <string>

struct TConnectState {
  std::string ConnectPortName;  // port path handed to and returned by the dialog
  int32_t ConnectBaud = 0;      // baud rate handed to and returned by the dialog
};

extern TConnectState ConnectState;

// s without the characters of code 32 or less at either end.
std::string TrimControls(const std::string& s);
// The baud text of the dialog as a number: decimal, or hexadecimal after "$"
// or "0x"; 38400 when it is no number.
int32_t BaudFromText(const std::string& text);
// Seeds ConnectPortName and ConnectBaud from the last connection, or clears
// them when there was none.
void SeedConnectState();
// Opens ConnectPortName at ConnectBaud, 8 data bits, no parity, 1 stop bit.
void ConnectToChosenPort();
// Closes the port when online.
void Disconnect();
