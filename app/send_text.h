#pragma once
// The send line's and the macros' text: escapes (\r \n \t \\ \xNN) or hex
// bytes ("01 02 ff", spaces optional) made into the bytes to send, and their
// delivery, whole or not at all, the way typed keys go.
#include <cstdint>
#include <string>
#include <string_view>

#include "link/serial_port.h"

class TOptionsFile;

// The most bytes one send can be: what the send queue holds beside the room
// kept for the terminal's replies. A longer text is refused, never cut.
inline constexpr int32_t MaxSendBytes = TxQueueSize - TxReplyReserve;
// The longest text that can make a send: every byte written as \xNN.
inline constexpr int32_t MaxSendTextChars = 4 * MaxSendBytes;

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
  TooLong,     // more than MaxSendBytes: nothing sent
  LinkLost,    // the link went down during the send: not all of it went
  Empty,       // nothing to send
};

// Sends bytes to the device, or echoes them while offline; nothing while a
// paste runs and nothing at all unless the whole text can be taken. Only a
// link that fails during the send can leave a part sent, and that is said.
TSendResult DeliverSendText(const std::string& bytes);
// A message for a result that did not send the whole text; empty for Sent
// and Echoed.
std::string SendResultText(TSendResult result);
