#include "common/log_sink.h"

TLogState Log;

void LogClose() {
  if (Log.LogFile) std::fclose(Log.LogFile);  // a failing close is ignored
  Log.LogFile = nullptr;
}

void LogWriteByte(uint8_t b) {
  if (!Log.Logging || !Log.LogFile) return;
  bool ok = std::fputc(b, Log.LogFile) != EOF;
  if (ok && b == 0x0D) ok = std::fflush(Log.LogFile) == 0;
  if (!ok) {
    LogClose();
    Log.Logging = false;
  }
}
