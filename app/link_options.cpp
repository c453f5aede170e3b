/*
 * Moves the line settings between the options file and a TLineSetting. Both directions use the
 * same keys and the same parity and flow names, so what StoreLine writes LineFromOptions can read
 * back.
 */
#include "app/link_options.h"

const char* const ReconnectKey = "link.reconnect";
const char* const DataBitsKey = "link.databits";
const char* const ParityKey = "link.parity";
const char* const StopBitsKey = "link.stopbits";
const char* const FlowKey = "link.flow";

TLineSetting LineFromOptions(const TOptionsFile& options) {
  TLineSetting line;
  line.DataBits = int32_t(options.Integer(DataBitsKey, 8, 5, 8));
  // Text that is no known parity counts as none, and flow control below is treated likewise, so a
  // bad entry does not stop the program from getting a usable setting.
  line.Parity = ParseParity(options.Text(ParityKey, "none")).value_or(ParityNone);
  line.StopBits = int32_t(options.Integer(StopBitsKey, 1, 1, 2));
  line.Flow = ParseFlow(options.Text(FlowKey, "none")).value_or(FlowNone);
  return line;
}

void StoreLine(TOptionsFile& options, const TLineSetting& line) {
  options.SetInteger(DataBitsKey, line.DataBits);
  options.SetText(ParityKey, ParityName(line.Parity));
  options.SetInteger(StopBitsKey, line.StopBits);
  options.SetText(FlowKey, FlowName(line.Flow));
}
