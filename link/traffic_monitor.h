#pragma once
// The traffic monitor's recorder: every byte received and sent, and the
// modem-line changes and breaks, as lines of at most 16 bytes, each with the
// time of its first byte. A new line starts on a change of direction, after a
// gap longer than GapMs, and after 16 bytes. Bounded: the oldest lines go
// once the lines held take more than LimitBytes of memory (a line costs the
// same whether it holds 1 byte or 16). The serial port feeds it
// while Port.Monitor points at it; the monitor window reads it.
#include <cstdint>
#include <deque>
#include <string>

enum class TTrafficKind : uint8_t { Received, Sent, Event };

enum class TTrafficEvent : uint8_t { DtrRaised, DtrDropped, RtsRaised, RtsDropped, Break };

struct TTrafficLine {
  int64_t Time = 0;         // monotonic clock at the first byte
  int64_t Wall = 0;         // time of day at the first byte (ms since the epoch)
  int64_t ConnectTime = 0;  // the connection's start (monotonic), for "since connect"
  int64_t LastTime = 0;     // monotonic clock at the last byte
  TTrafficKind Kind = TTrafficKind::Received;
  uint8_t Len = 0;      // bytes held, 1..16 (an event: 1)
  uint8_t Bytes[16]{};  // the bytes; an event: its TTrafficEvent, then 1 if refused
};

enum class TTrafficTimeMode { TimeOfDay, SinceConnect };

class TTrafficMonitor {
 public:
  static constexpr int64_t DefaultLimitBytes = 10 * 1024 * 1024;
  static constexpr int64_t DefaultGapMs = 100;

  void Record(TTrafficKind kind, const uint8_t* bytes, int32_t count);
  // refused: the device refused the request (the event is marked so).
  void RecordEvent(TTrafficEvent event, bool refused = false);
  void Clear();

  // Lines are numbered from 0 since the start; the oldest are dropped.
  int64_t FirstNumber() const { return Dropped; }
  int64_t EndNumber() const { return Dropped + int64_t(Lines.size()); }
  const TTrafficLine& Line(int64_t number) const { return Lines[size_t(number - Dropped)]; }
  // Whether the line can still grow: it is the last one and no gap has
  // passed since its last byte (a view shows it once it is complete).
  bool Open(int64_t number, int64_t now) const;
  // The memory the lines held take (LineFootprint each).
  int64_t HeldBytes() const { return Held; }

  // What one held line costs: itself, and its share of the deque's blocks
  // (their allocation headers, the unused end of each) and of its block map,
  // which grows by doubling. Rounded up.
  static constexpr int64_t LinesPerBlock =
      sizeof(TTrafficLine) < 512 ? 512 / int64_t(sizeof(TTrafficLine)) : 1;
  static constexpr int64_t LineFootprint = (LinesPerBlock * int64_t(sizeof(TTrafficLine)) + 16 +
                                            2 * int64_t(sizeof(void*)) + LinesPerBlock - 1) /
                                           LinesPerBlock;

  int64_t GapMs = DefaultGapMs;            // a quiet time longer than this starts a line
  int64_t LimitBytes = DefaultLimitBytes;  // memory the lines may take, at least one line
  int64_t ConnectTime = 0;                 // the current connection's start, set by its owner

 private:
  void Trim();

  std::deque<TTrafficLine> Lines;  // oldest first
  int64_t Dropped = 0;             // lines dropped from the front, ever
  int64_t Held = 0;                // LineFootprint for each of Lines
};

// One line as text: time, direction, the bytes in hex (padded to 16) and as
// printable characters ('.' for the others); an event in words.
std::string FormatTrafficLine(const TTrafficLine& line, TTrafficTimeMode mode);
