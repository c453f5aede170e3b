#pragma once
// The send line's and the macros' text: escapes (\r \n \t \\ \xNN) or hex
// bytes ("01 02 ff", spaces optional) made into the bytes to send, and their
// delivery, whole or not at all, the way typed keys go.
#include <string>
#include <string_view>

class TOptionsFile;

struct TSendText {
  bool Ok = false;
  std::string Bytes;  // what to send, when Ok
  std::string Error;  // why not, saying where ("column 4: ..."), when not Ok
};

// Text with escapes; hex: the text is hex bytes. Columns count characters
// from 1.
TSendText ParseSendText(std::string_view text, bool hex);

// What Enter sends after the line: the "keys.enter" option, cr (default),
// lf or crlf.
std::string EnterLineEnding(const TOptionsFile& options);

enum class TSendResult {
  Sent,        // online, every byte taken
  Echoed,      // offline: shown on the screen as typed keys are
  Pasting,     // a paste runs: nothing sent
  DeviceFull,  // the device is not taking bytes: nothing sent
  Empty,       // nothing to send
};

// Sends bytes to the device, or echoes them while offline; nothing while a
// paste runs and nothing at all unless the whole text can be taken.
TSendResult DeliverSendText(const std::string& bytes);
// A message for a result that sent nothing; empty for Sent and Echoed.
std::string SendResultText(TSendResult result);
