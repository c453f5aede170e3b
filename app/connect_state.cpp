/*
 * Holds what the connect dialog and the command line share: the chosen port, rate and line
 * settings, and the functions that read a rate text and open or close the port. Callers fill
 * ConnectState first, and ConnectToChosenPort then passes it to OpenPort.
 */
#include "app/connect_state.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "link/serial_port.h"

TConnectState ConnectState;

const char* const OfferedBaudRates[19] = {
    "50",   "75",   "110",  "134",   "150",   "200",   "300",    "600",    "1200",  "1800",
    "2400", "4800", "9600", "19200", "38400", "57600", "115200", "230400", "460800"};

std::string TrimControls(const std::string& s) {
  size_t first = 0, last = s.size();
  while (first < last && static_cast<unsigned char>(s[first]) <= 32) ++first;
  while (last > first && static_cast<unsigned char>(s[last - 1]) <= 32) --last;
  return s.substr(first, last - first);
}

// A number is not yet a usable rate: "-5" gives -5, and the caller has to test the range. "$9600"
// is hexadecimal and gives 38400, as "0x9600" does.
std::optional<int32_t> ParseBaudText(const std::string& text) {
  std::string digits = text;
  bool negative = false;
  if (!digits.empty() && (digits[0] == '-' || digits[0] == '+')) {
    negative = digits[0] == '-';
    digits.erase(0, 1);
  }
  int base = 10;
  if (!digits.empty() && digits[0] == '$') {
    base = 16;
    digits.erase(0, 1);
  } else if (digits.size() >= 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    base = 16;
    digits.erase(0, 2);
  }
  // Reached with nothing left for "", "+", "$" and "0x".
  if (digits.empty()) return std::nullopt;
  // Tests each character first, because strtoll would skip leading spaces, accept a second sign
  // and stop silently at the first wrong character.
  for (char c : digits)
    if (base == 10 ? !std::isdigit(static_cast<unsigned char>(c))
                   : !std::isxdigit(static_cast<unsigned char>(c)))
      return std::nullopt;
  // strtoll sets errno only on failure, so an older value must be cleared to make the test below
  // mean anything.
  errno = 0;
  long long value = std::strtoll(digits.c_str(), nullptr, base);
  if (negative) value = -value;
  if (errno != 0 || value > INT32_MAX || value < INT32_MIN) return std::nullopt;
  return static_cast<int32_t>(value);
}

// Only text that is no number gets the default; a number out of the usable range comes back as it
// is.
int32_t BaudFromText(const std::string& text) {
  return ParseBaudText(text).value_or(DefaultOfferedBaud);
}

void SeedConnectState() {
  // Needs both a name and a rate. ConnectLine is left alone in either case.
  if (!Port.LastPortName.empty() && Port.LastBaud != 0) {
    ConnectState.ConnectPortName = TrimControls(Port.LastPortName);
    ConnectState.ConnectBaud = Port.LastBaud;
  } else {
    ConnectState.ConnectPortName.clear();
    ConnectState.ConnectBaud = 0;
  }
}

void ConnectToChosenPort() {
  const TLineSetting& line = ConnectState.ConnectLine;
  OpenPort(TrimControls(ConnectState.ConnectPortName), ConnectState.ConnectBaud, line.DataBits,
           line.Parity, line.StopBits, line.Flow);
}

void Disconnect() {
  // A network connect still in progress is given up too.
  if (PortOnline() || PortConnecting()) ClosePort();
}
