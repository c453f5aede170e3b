#pragma once
// What the connect dialog is handed and hands back, and the parts of
// connecting that need no dialog.
#include <cstdint>
#include <optional>
#include <string>

#include "link/line_setting.h"

struct TConnectState {
  std::string ConnectPortName;  // port path handed to and returned by the dialog
  int32_t ConnectBaud = 0;      // baud rate handed to and returned by the dialog
  // Data bits, parity, stop bits and flow control, likewise (8N1 without
  // flow control by default). Written by the main window at start-up, from
  // the options file, and by the connect dialog's OK.
  TLineSetting ConnectLine;
};

extern TConnectState ConnectState;

// The rates the connect dialog offers, in its order; "38400" is its default.
extern const char* const OfferedBaudRates[19];
constexpr int32_t DefaultOfferedBaud = 38400;

// s without the characters of code 32 or less at either end.
std::string TrimControls(const std::string& s);
// A baud text as a number: decimal, or hexadecimal after "$" or "0x";
// nothing when it is no number (or does not fit 32 bits).
std::optional<int32_t> ParseBaudText(const std::string& text);
// The baud text of the dialog as a number: decimal, or hexadecimal after "$"
// or "0x"; 38400 when it is no number.
int32_t BaudFromText(const std::string& text);
// Seeds ConnectPortName and ConnectBaud from the last connection, or clears
// them when there was none.
void SeedConnectState();
// Opens ConnectPortName at ConnectBaud with ConnectLine (8N1, no flow
// control, unless chosen otherwise).
void ConnectToChosenPort();
// Closes the port when online, or gives up a network connect in progress.
void Disconnect();
