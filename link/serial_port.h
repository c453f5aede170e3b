#pragma once
// The one serial device the terminal talks to, on the Linux terminal interface.
#include <termios.h>

#include <cstdint>
#include <string>

#include "common/byte_string.h"

enum class TPortState { Offline, Online };

struct TSerialPort {
  TPortState PortState = TPortState::Offline;  // device open and configured
  int PortHandle = -1;          // open file descriptor; -1 after a failed open or a close
  std::string PortName;         // path of the current connection
  int32_t PortBaud = 0;         // requested rate of the current connection; 0 offline
  std::string LastPortName;     // path of the last successful connection
  int32_t LastBaud = 0;         // rate of the last successful connection
  bool ReadBusy = false;        // ReadPort is running
  bool WriteBusy = false;       // SendToPort is running
  int64_t LastRxTime = 0;       // last read that returned data
  int64_t LastTxTime = 0;       // last write that sent data
  int64_t ConnectTime = 0;      // last successful OpenPort
};

extern TSerialPort Port;

inline bool PortOnline() { return Port.PortState == TPortState::Online; }

// How long SendToPort waits in all for a full output buffer to take the rest
// of a string before it gives up on the bytes not yet written.
constexpr int SendDrainBudgetMs = 250;

void OpenPort(const std::string& name, int32_t baud, int32_t dataBits, int32_t parity,
              int32_t stopBits);
// Reads at most 250 bytes, and never more than the receive ring has room for.
bool ReadPort(ByteString& chunk);
// True when at least one byte was written.
bool SendToPort(const ByteString& s);
// Like SendToPort, but returns how many bytes of s were written (0..s.Len),
// so a caller that can retry resumes from the first byte not written.
int32_t SendToPortCount(const ByteString& s);
void ClosePort();

// The raw line settings OpenPort applies: an all-zero record but for the
// control flags and the two speeds.
termios LineSettings(int32_t baud, int32_t dataBits, int32_t parity, int32_t stopBits);
