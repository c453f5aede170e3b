#pragma once
// A pseudo-terminal that stands in for the serial device: the program opens
// SlavePath with OpenPort, the test plays the device on Master.
#include <string>
#include <string_view>

class PtyPair {
 public:
  PtyPair();  // the test's own slave descriptor is closed at once
  ~PtyPair();
  PtyPair(const PtyPair&) = delete;
  PtyPair& operator=(const PtyPair&) = delete;

  // The device sends bytes (all of them, waiting for room as needed).
  void Write(std::string_view bytes);
  // What the program sent: reads until `count` bytes came or `timeoutMs`
  // passed without any new byte.
  std::string Read(size_t count, int timeoutMs = 500);
  // Whatever arrives within `quietMs` (for "nothing was sent").
  std::string Drain(int quietMs = 50);
  // The device vanishes: the master side is closed.
  void HangUp();

  int Master = -1;
  std::string SlavePath;
};
