#pragma once
// The names of network ports: rfc2217://HOST:PORT (Telnet with the COM-port
// option), telnet://HOST:PORT (plain Telnet) and tcp://HOST:PORT (raw bytes).
// An IPv6 literal goes in brackets: tcp://[::1]:2000. Any other name is a
// device path.
#include <cstdint>
#include <string>

enum class TPortKind { Device, Tcp, Telnet, Rfc2217 };

struct TPortAddress {
  TPortKind Kind = TPortKind::Device;  // what the name names
  std::string Host;                    // host name or address, without brackets
  uint16_t Port = 0;                   // TCP port, 1..65535
};

// Whether name starts with one of the network prefixes.
bool IsNetworkName(const std::string& name);
// Splits a network name; false (error: why, as a reason line) when it starts
// with a network prefix but is no valid address. A device path gives true
// with Kind Device.
bool ParsePortAddress(const std::string& name, TPortAddress& address, std::string& error);
