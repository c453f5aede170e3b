#pragma once
// The command line: Vantrel64 [OPTIONS] [PORT]. Parsed before any window
// exists, so --help and --version work without a display.
#include <cstdint>
#include <string>
#include <utility>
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
  // Options-file values the added options gave, for this run only.
  std::vector<std::pair<std::string, std::string>> ForThisRun;
};

// An option beyond the port and its rate: it gives one options-file key a
// value for this run. A switch (no ValueName) gives it SwitchValue; an option
// with a value gives what Check makes of the text, or is refused with the
// reason Check puts in `why` when Check returns false.
struct TAddedOption {
  std::vector<std::string> Names;  // "l", "line": one letter for -l, else --line
  std::string ValueName;           // as --help shows it; empty for a switch
  std::string Help;                // the line --help shows
  std::string Key;                 // the options-file key
  std::string SwitchValue;         // what a switch sets
  bool (*Check)(std::string& value, std::string& why) = nullptr;  // null: any text
  // An option that stands for several keys (-l 8N1): gives their values from
  // the checked text instead of setting Key. Null: sets Key.
  std::vector<std::pair<std::string, std::string>> (*Expand)(const std::string& value) = nullptr;
};

// The options-file key of --every-tick: 1 keeps every timer ticking at its
// interval; by default a timer with nothing to do sleeps until it has.
constexpr const char* EveryTickKey = "timers.every_tick";

// The options-file key of --new: 1 waits at start for the next serial
// device to appear and connects to it (for this run only).
constexpr const char* NewDeviceKey = "connect.new";

// The options-file key of --console: "console" turns console mode on,
// "design" (the default) keeps the design's decoders.
constexpr const char* ConsoleModeKey = "vt.mode";

// The options-file key of --time-stamps: 1 starts each received line on the
// screen with the time of its first byte.
constexpr const char* ScreenStampsKey = "screen.timestamps";

// The program's added options, in the order --help lists them.
const std::vector<TAddedOption>& AddedOptions();

constexpr int CommandLineErrorExit = 2;

// The program's version, as --version prints it.
const char* ProgramVersion();

// arguments as main gets them, the program's path first.
TCommandLine ParseCommandLine(const std::vector<std::string>& arguments,
                              const std::vector<TAddedOption>& added = AddedOptions());

// The rate a command-line connection uses: the one given, else the one the
// connect dialog would have shown (the last connection's when it is a rate
// the link can set, else its default).
int32_t CommandLineBaud(int32_t given);
// Connects to port at baud through the connect dialog's OK path: the same
// trimming, the same OpenPort and its failure messages.
void ConnectFromCommandLine(const std::string& port, int32_t given);
