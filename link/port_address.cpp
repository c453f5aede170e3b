/*
 * Tells network port names from device paths by their prefix and splits them into kind, host and
 * port. Both functions read one table, so they agree on which names are network names.
 */
#include "link/port_address.h"

#include <cstdlib>

#include "common/translation.h"

namespace {

struct TPrefix {
  const char* Text;
  TPortKind Kind;
};
constexpr TPrefix Prefixes[] = {{"rfc2217://", TPortKind::Rfc2217},
                                {"telnet://", TPortKind::Telnet},
                                {"tcp://", TPortKind::Tcp}};

}  // namespace

bool IsNetworkName(const std::string& name) {
  for (const TPrefix& p : Prefixes)
    if (name.rfind(p.Text, 0) == 0) return true;
  return false;
}

bool ParsePortAddress(const std::string& name, TPortAddress& address, std::string& error) {
  // Cleared first, so a refused name leaves no host or port from an earlier call.
  address = TPortAddress{};
  for (const TPrefix& p : Prefixes) {
    const std::string prefix = p.Text;
    if (name.rfind(prefix, 0) != 0) continue;
    std::string rest = name.substr(prefix.size());
    if (!rest.empty() && rest.back() == '/') rest.pop_back();
    std::string host, port;
    if (!rest.empty() && rest[0] == '[') {
      const size_t close = rest.find(']');
      // For [::1]:2000 the bracket closes at 4, giving host ::1 and port 2000.
      if (close == std::string::npos || close + 1 >= rest.size() || rest[close + 1] != ':') {
        error = TText::translate("PortAddress",
                                 "- an IPv6 address goes in brackets, followed by :PORT");
        return false;
      }
      host = rest.substr(1, close - 1);
      port = rest.substr(close + 2);
    } else {
      const size_t colon = rest.rfind(':');
      // A second colon means an IPv6 address without brackets, whose port cannot be told apart.
      if (colon == std::string::npos || rest.find(':') != colon) {
        error = TText::translate("PortAddress",
                                 "- the address is HOST:PORT (an IPv6 address in brackets)");
        return false;
      }
      host = rest.substr(0, colon);
      port = rest.substr(colon + 1);
    }
    char* end = nullptr;
    const long number = port.empty() ? 0 : std::strtol(port.c_str(), &end, 10);
    // The empty test must precede *end, which is null for an empty port. Trailing text as in 80x
    // is refused, and so is a sign, which strtol would accept.
    if (host.empty() || port.empty() || *end != 0 || number < 1 || number > 65535 ||
        port[0] == '+' || port[0] == '-') {
      error = TText::translate("PortAddress", "- the address is HOST:PORT, PORT from 1 to 65535");
      return false;
    }
    address.Kind = p.Kind;
    address.Host = host;
    address.Port = uint16_t(number);
    return true;
  }
  // No prefix matched: a device path, with Kind still Device.
  return true;
}
