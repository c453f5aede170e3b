#pragma once
// Discovery of the serial ports present on the machine, from the kernel's
// sysfs tty directory.
#include <string>
#include <vector>

// Shown as the only port when none was found.
extern const char* const NoPortsEntry;

// UART type of an open-able 8250-style device: the first field of its
// TIOCGSERIAL record, or -1 when it cannot be opened or does not answer.
using TSerialTypeProbe = int (*)(const std::string& devicePath);
int ProbeSerialType(const std::string& devicePath);

struct TPortDiscovery {
  std::string SysfsTtyRoot = "/sys/class/tty";  // the directory of tty entries
  std::string DevRoot = "/dev";                 // where the probed device nodes are
  TSerialTypeProbe Probe = ProbeSerialType;     // how an 8250-style port is asked
};

extern TPortDiscovery PortDiscovery;

// Whether the tty entry `name` is a serial port worth offering.
bool IsSerialPort(const std::string& name);
// Fills list with the ports as "/dev/<name>", sorted; NoPortsEntry alone
// when there are none.
void ListSerialPorts(std::vector<std::string>& list);
// The sort rule: true when the pair (a, b) is to be exchanged.
bool PortsOutOfOrder(const std::string& a, const std::string& b);

// A stable name of a listed port: its link in /dev/serial/by-id, which
// names the adapter (maker, product, serial number) and survives the port
// coming back under another number.
struct TPortAlias {
  std::string Path;         // "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0"
  std::string Port;         // the listed port it names, "/dev/ttyUSB0"
  std::string Description;  // "FTDI FT232R USB UART"; empty when sysfs has none
};

// The by-id names of the ports in list (as ListSerialPorts gives them), in
// name order.
std::vector<TPortAlias> ListPortAliases(const std::vector<std::string>& ports);
// The maker and product of the device behind a port ("/dev/ttyUSB0") from
// sysfs, "FTDI FT232R USB UART"; empty when it has none.
std::string PortDescription(const std::string& port);
