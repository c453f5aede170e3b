#pragma once
// The demo device: a small BASIC-style board played on a pseudo-terminal, so
// the terminal can be tried without hardware. This unit is the board itself:
// bytes from the terminal in, paced output pieces out. It knows nothing of
// file descriptors or clocks but the times it is handed.
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <string_view>

// One piece of output and the pause to keep after it (the frames of an
// animation, or the gap before an answer is awaited).
struct TDemoOutput {
  std::string Bytes;  // what to send, paced to the baud rate
  int PauseMs = 0;    // quiet time after the last byte
};

enum class TDemoMode {
  Prompt,       // typing a line at the prompt
  AwaitCursor,  // waiting for the answer to ESC[6n
  AwaitSize,    // waiting for the answer to DLE "?"
  Mouse,        // showing mouse reports
};

struct TDemoDevice {
  TDemoMode Mode = TDemoMode::Prompt;  // what received bytes mean now
  std::string Line;                    // the line typed so far
  std::map<int, std::string> Program;  // stored program lines by number
  std::string Answer;                  // an answer or report being collected
  int EscapeState = 0;             // at the prompt: 0 none, 1 after ESC, 2 inside ESC[ (swallowed)
  bool DrawAfterSize = false;      // the size asked for is for DRAW, not for SIZE
  int64_t AnswerDeadline = 0;      // when waiting for an answer gives up (ms)
  int MouseEncoding = 0;           // index of the mouse mode shown, 0..5
  int Baud = 115200;               // the rate the output is paced to (shown in the greeting)
  std::deque<TDemoOutput> Output;  // what is still to be sent, in order
};

constexpr size_t DemoLineCapacity = 200;      // longer typed lines ring the bell instead
constexpr size_t DemoProgramCapacity = 1000;  // stored program lines at most
constexpr int DemoMaxLineNumber = 65529;
constexpr int DemoAnswerTimeoutMs = 1500;

// The greeting and the first prompt (sent when a terminal connects).
void DemoGreet(TDemoDevice& device);
// Bytes typed or sent by the terminal, at time nowMs.
void DemoReceive(TDemoDevice& device, std::string_view bytes, int64_t nowMs);
// Gives up on an answer that did not come in time.
void DemoTick(TDemoDevice& device, int64_t nowMs);
// All queued output as one string, the queue emptied (for tests).
std::string DemoTakeOutput(TDemoDevice& device);
