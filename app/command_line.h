#pragma once
// The command line: Vantrel64 [OPTIONS] [PORT]. Parsed before any window
// exists, so --help and --version work without a display.
#include <cstdint>
#include <string>
#include <vector>

enum class TCommandAction {
  Run,      // start the window (and connect when a port was given)
  Help,     // print Text to standard output, exit 0
  Version,  // likewise
  Refuse,   // print Text to standard error, exit 2
};

struct TCommandLine {
  TCommandAction Action = TCommandAction::Run;  // what main does next
  std::string PortName;  // device to connect to at start; empty: start offline
  int32_t Baud = 0;      // rate from --baud; 0: none given
  std::string Text;      // what Help, Version and Refuse print
};

constexpr int CommandLineErrorExit = 2;

// arguments as main gets them, the program's path first.
TCommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// The rate a command-line connection uses: the one given, else the one the
// connect dialog would have selected (the last connection's when it offers
// that, else its default).
int32_t CommandLineBaud(int32_t given);
// Connects to port at baud through the connect dialog's OK path: the same
// trimming, the same OpenPort and its failure messages.
void ConnectFromCommandLine(const std::string& port, int32_t given);
