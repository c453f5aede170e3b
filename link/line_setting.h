#pragma once
// How the line runs besides its rate: data bits, parity, stop bits and flow
// control, with the texts the command line, the options file, the connect
// dialog and the caption use for them ("8N1", "even", "rtscts").
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Parity codes as OpenPort takes them: 1 odd, 2 even, 3 mark, 4 space,
// anything else none.
enum TParityCode : int32_t {
  ParityNone = 0,
  ParityOdd = 1,
  ParityEven = 2,
  ParityMark = 3,
  ParitySpace = 4
};
// Flow control: none, RTS/CTS (hardware) or XON/XOFF (software).
enum TFlowCode : int32_t { FlowNone = 0, FlowRtsCts = 1, FlowXonXoff = 2 };

struct TLineSetting {
  int32_t DataBits = 8;         // 5..8
  int32_t Parity = ParityNone;  // a TParityCode
  int32_t StopBits = 1;         // 1 or 2
  int32_t Flow = FlowNone;      // a TFlowCode
  bool operator==(const TLineSetting&) const = default;
};

// The parity words, by code: "none", "odd", "even", "mark", "space".
std::string ParityName(int32_t parity);
// A parity word or its first letter (either case); nothing when neither.
std::optional<int32_t> ParseParity(const std::string& text);
// The flow words, by code: "none", "rtscts", "xonxoff".
std::string FlowName(int32_t flow);
// "none", "rtscts"/"rts/cts"/"hardware", "xonxoff"/"xon/xoff"/"software".
std::optional<int32_t> ParseFlow(const std::string& text);
// Data bits 5..8 and stop bits 1..2 from their texts.
std::optional<int32_t> ParseDataBits(const std::string& text);
std::optional<int32_t> ParseStopBits(const std::string& text);
// "8N1"-style text for the frame: data bits, parity letter, stop bits.
std::string FrameText(const TLineSetting& line);
// The "8N1" short form (parity letter N, E, O, M or S, either case): the
// frame only, flow control untouched.
bool ParseFrameText(const std::string& text, TLineSetting& line);
// What the caption adds for a line that is not the plain 8N1 without flow
// control ("7E1", "8N1 RTS/CTS"); empty for the plain line.
std::string LineSuffix(const TLineSetting& line);

// The reason lines of a port that did not take every setting asked of it:
// one "- <what> <asked> refused, the port runs <taken>" line per setting it
// changed (data bits, parity, stop bits, flow control); none when it took all.
std::vector<std::string> RefusalLines(const TLineSetting& asked, const TLineSetting& taken);
