#pragma once
// The link's keys in the options file: auto-reconnect and the line settings
// (data bits, parity, stop bits, flow control) of the next connection.
#include "app/options_file.h"
#include "link/line_setting.h"

extern const char* const ReconnectKey;  // "link.reconnect": flag, off by default
extern const char* const DataBitsKey;   // "link.databits": 5..8
extern const char* const ParityKey;     // "link.parity": none, odd, even, mark, space
extern const char* const StopBitsKey;   // "link.stopbits": 1 or 2
extern const char* const FlowKey;       // "link.flow": none, rtscts, xonxoff

// The line settings the options give; a missing or damaged value is 8N1
// without flow control for its part.
TLineSetting LineFromOptions(const TOptionsFile& options);
// Stores them (ending the command line's values of these keys for the run).
void StoreLine(TOptionsFile& options, const TLineSetting& line);
