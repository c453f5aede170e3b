// Placeholder until the serial port lands: nothing can be opened.
#include "link/serial_port.h"

#include "common/message_box.h"

TSerialPort Port;

void OpenPort(const std::string& name, int32_t, int32_t, int32_t, int32_t) {
  Port.PortState = TPortState::Offline;
  ShowMessage(FramedMessage({"Failed to open " + name}));
}
bool ReadPort(ByteString&) { return false; }
bool SendToPort(const ByteString&) { return false; }
void ClosePort() { Port.PortState = TPortState::Offline; }
