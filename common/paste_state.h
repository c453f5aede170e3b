#pragma once
// Paste engine state. A paste is in progress exactly while PastePos != 0.
#include <cstdint>
#include <string>

struct TPasteState {
  std::string PasteText;          // the cleaned text being sent
  int32_t PasteLength = 0;        // length of PasteText
  int32_t PastePos = 0;           // 1-based next byte; 0: no paste
  uint8_t PasteHold = 0;          // pacing ticks to skip after a CR
  uint8_t PasteLastByte = 0;      // byte most recently taken
  int32_t PendingLineEchoes = 0;  // CRs sent whose echo has not come back
  int64_t LastPasteDuration = 0;  // ms taken by the last paste
  // The OPTIONS pacing, set by the main window (0: the plain pacing):
  int32_t LineWaitMs = 0;   // extra wait after a line's echo, before the next line
  int32_t CharDelayMs = 0;  // line mode sends one byte per this many ms
  // The line-end wait, the paste engine's own:
  bool LineEndAwaited = false;  // a line end was sent; its echo has not been seen yet
  int64_t LineEchoTime = 0;     // when the last line's echo came (or the tick saw quiet)
};

extern TPasteState Paste;

inline bool PasteInProgress() { return Paste.PastePos != 0; }
