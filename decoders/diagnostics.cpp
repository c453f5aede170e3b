#include "decoders/diagnostics.h"

int DiagMode = 0;

void RxDump(const ByteString&) {}
