#pragma once
// Console diagnostics: 0 off, 1 "Rx Data -> console", 2 "VT and GFX codes".
#include "common/byte_string.h"

extern int DiagMode;

// Dumps one chunk read from the port (DiagMode 1).
void RxDump(const ByteString& chunk);
