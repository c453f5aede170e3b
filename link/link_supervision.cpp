#include "link/link_supervision.h"

#include <sys/stat.h>

#include <string>

#include "common/message_box.h"
#include "link/serial_port.h"

bool DevicePathPresent(const char* path) {
  struct stat st;
  return stat(path, &st) == 0 && !S_ISDIR(st.st_mode);
}

void Timer4Timer() {
  if (!PortOnline()) return;
  if (DevicePathPresent(Port.PortName.c_str())) return;
  // The status refresh empties PortName once the link is offline, so the
  // path is kept for the message first.
  const std::string path = Port.PortName;
  ClosePort();
  ShowMessage(FramedMessage({"Serial device symlink missing:", path, "",
                             "If you are using a USB to serial bridge,",
                             "please check that the USB cable has not", "been unplugged."}));
}
