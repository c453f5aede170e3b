/*
 * Turns typed text into raw bytes and hands those bytes to the serial port. Both parsers build a
 * TSendText and stop at the first error, which Refused words with a character column. Parsing and
 * delivery do not call each other: the caller checks Ok, then passes Bytes on. Delivery picks one
 * outcome from the paste, link and queue state, and SendResultText words the outcomes that need a
 * message.
 */
#include "app/send_text.h"

#include "app/options_file.h"
#include "common/byte_string.h"
#include "common/paste_state.h"
#include "common/translation.h"
#include "input/keyboard.h"
#include "link/serial_port.h"

namespace {

// Returns -1 for anything but a hex digit, so callers can test the sign before combining two
// digits.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The 1-based column of byte offset i of UTF-8 text: characters, not bytes.
size_t Column(std::string_view text, size_t i) {
  size_t column = 1;
  // UTF-8 continuation bytes (10xxxxxx) are not counted: in "éx" the x is at byte offset 2 but
  // column 2.
  for (size_t k = 0; k < i && k < text.size(); ++k)
    if ((static_cast<unsigned char>(text[k]) & 0xC0) != 0x80) ++column;
  return column;
}

// The whole (UTF-8) character that starts at byte offset i.
std::string CharacterAt(std::string_view text, size_t i) {
  size_t end = i + 1;
  while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
  return std::string(text.substr(i, end - i));
}

// Builds a fresh result, so Ok stays false and the bytes parsed before the error are dropped.
TSendText Refused(std::string_view text, size_t at, const std::string& why) {
  TSendText r;
  r.Error = Filled(TText::translate("SendText", "column %1: %2"),
                   {std::to_string(Column(text, at)), why});
  return r;
}

bool Blank(char c) { return c == ' ' || c == '\t'; }

// Blanks may separate bytes but not the two digits of one: "0102" and "01 02" give the same two
// bytes, "0 1" is refused at column 1. Empty or blank text is Ok with no bytes.
TSendText ParseHex(std::string_view text) {
  TSendText r;
  size_t i = 0;
  while (i < text.size()) {
    if (Blank(text[i])) {
      ++i;
      continue;
    }
    const int high = HexDigit(text[i]);
    if (high < 0)
      return Refused(
          text, i,
          Filled(TText::translate("SendText", "'%1' is not a hex digit"), {CharacterAt(text, i)}));
    if (i + 1 >= text.size() || Blank(text[i + 1]))
      return Refused(text, i, TText::translate("SendText", "a byte needs two hex digits"));
    const int low = HexDigit(text[i + 1]);
    if (low < 0)
      return Refused(text, i + 1,
                     Filled(TText::translate("SendText", "'%1' is not a hex digit"),
                            {CharacterAt(text, i + 1)}));
    // "ff" gives 15 * 16 + 15 = 255, stored as the single byte 0xFF.
    r.Bytes += char(high * 16 + low);
    i += 2;
  }
  r.Ok = true;
  return r;
}

TSendText ParseEscapes(std::string_view text) {
  TSendText r;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      r.Bytes += text[i];
      continue;
    }
    if (i + 1 >= text.size())
      return Refused(text, i,
                     TText::translate("SendText", "a lone \\ at the end (write \\\\ for one)"));
    switch (text[i + 1]) {
      case 'r': r.Bytes += '\r'; break;
      case 'n': r.Bytes += '\n'; break;
      case 't': r.Bytes += '\t'; break;
      case '\\': r.Bytes += '\\'; break;
      case 'x': {
        // A digit position past the end counts as -1, so a cut-off "\x4" gets the same refusal as
        // "\xg1".
        const int high = i + 2 < text.size() ? HexDigit(text[i + 2]) : -1;
        const int low = i + 3 < text.size() ? HexDigit(text[i + 3]) : -1;
        if (high < 0 || low < 0)
          return Refused(text, i, TText::translate("SendText", "\\x needs two hex digits"));
        r.Bytes += char(high * 16 + low);
        // Skips the two digits; the increments below and in the loop header pass the backslash and
        // the x, four characters in all.
        i += 2;
        break;
      }
      default:
        return Refused(
            text, i,
            Filled(
                TText::translate("SendText", "unknown escape \\%1 (known: \\r \\n \\t \\\\ \\xNN)"),
                {CharacterAt(text, i + 1)}));
    }
    ++i;
  }
  r.Ok = true;
  return r;
}

}  // namespace

TSendText ParseSendText(std::string_view text, bool hex) {
  return hex ? ParseHex(text) : ParseEscapes(text);
}

// Any value other than "lf" or "crlf", a misspelt one included, gives a carriage return.
std::string EnterLineEnding(const TOptionsFile& options) {
  const std::string v = options.Text("keys.enter", "cr");
  if (v == "lf") return "\n";
  if (v == "crlf") return "\r\n";
  return "\r";
}

TSendResult DeliverSendText(const std::string& bytes) {
  if (bytes.empty()) return TSendResult::Empty;
  if (PasteInProgress()) return TSendResult::Pasting;
  // Tested before the size and room checks, so neither limits an offline echo.
  if (!PortOnline()) {
    for (const char c : bytes) EchoTypedByte(uint8_t(c));
    return TSendResult::Echoed;
  }
  // Such a text would not fit even an empty queue, so this differs from DeviceFull, where a later
  // try can succeed.
  if (bytes.size() > size_t(MaxSendBytes)) return TSendResult::TooLong;
  // Sends are taken whole or not at all; a text longer than one send goes in
  // pieces, so it is offered only when the queue has room for all of them.
  const int64_t room = MaxSendBytes - TxQueue.Count;
  if (int64_t(bytes.size()) > room || Port.WriteBusy) return TSendResult::DeviceFull;
  for (size_t at = 0; at < bytes.size();) {
    ByteString piece;
    // 600 bytes go as pieces of 255, 255 and 90.
    const size_t n = bytes.size() - at < 255 ? bytes.size() - at : 255;
    piece.Assign(std::string_view(bytes).substr(at, n));
    // With room for every piece, only a write error (the link is down now)
    // refuses one.
    if (SendToPortCount(piece) == 0) return TSendResult::LinkLost;
    at += n;
  }
  return TSendResult::Sent;
}

std::string SendResultText(TSendResult result) {
  switch (result) {
    case TSendResult::Pasting:
      return TText::translate("SendText", "A paste is running: nothing sent.");
    case TSendResult::DeviceFull:
      return TText::translate("SendText", "The device is not taking bytes: nothing sent.");
    case TSendResult::TooLong:
      return Filled(
          TText::translate("SendText",
                           "The text is longer than the %1 bytes one send can hold: nothing sent."),
          {std::to_string(MaxSendBytes)});
    case TSendResult::LinkLost:
      return TText::translate("SendText",
                              "The link went down during the send: not all of it went.");
    case TSendResult::Empty: return TText::translate("SendText", "Nothing to send.");
    case TSendResult::Sent:
    case TSendResult::Echoed: break;
  }
  return {};
}
