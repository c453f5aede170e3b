/*
 * Writes received bytes to the open log file. Log.Raw decides which of the two write functions
 * takes effect, so they never both log. Both go through Put, which stamps line starts, and the
 * first failed write closes the file and ends logging.
 */
#include "common/log_sink.h"

#include <time.h>

#include "common/clock.h"

TLogState Log;

namespace {

void Failed() {
  LogClose();
  Log.Logging = false;
}

// The bytes of one log line's start, before its first byte.
bool PutStamp() {
  // Cleared even with stamps off, so turning them on in mid-line has no effect until after the
  // next LF.
  Log.AtLineStart = false;
  if (!Log.TimeStamps) return true;
  const std::string stamp = LogTimeStamp(WallMs());
  return std::fputs(stamp.c_str(), Log.LogFile) != EOF;
}

bool Put(uint8_t b) {
  if (Log.AtLineStart && !PutStamp()) return false;
  if (std::fputc(b, Log.LogFile) == EOF) return false;
  if (b == 0x0A) Log.AtLineStart = true;
  return b != 0x0D || std::fflush(Log.LogFile) == 0;
}

}  // namespace

void LogClose() {
  if (Log.LogFile) std::fclose(Log.LogFile);  // a failing close is ignored
  // Keeps a second call from closing the same file again.
  Log.LogFile = nullptr;
}

void LogWriteByte(uint8_t b) {
  if (!Log.Logging || !Log.LogFile || Log.Raw) return;
  if (!Put(b)) Failed();
}

void LogRawBytes(const uint8_t* bytes, int32_t count) {
  if (!Log.Logging || !Log.LogFile || !Log.Raw) return;
  for (int32_t i = 0; i < count; ++i)
    if (!Put(bytes[i])) return Failed();
}

std::string LogTimeStamp(int64_t wallMs) {
  // Rounds down before the epoch too, keeping the milliseconds in 0..999: -1 gives second -1 and
  // ".999".
  const int64_t second = wallMs >= 0 ? wallMs / 1000 : (wallMs - 999) / 1000;
  if (second != Log.StampSecond) {
    const time_t t = time_t(second);
    tm local{};
    localtime_r(&t, &local);
    strftime(Log.StampText, sizeof Log.StampText, "[%Y-%m-%d %H:%M:%S", &local);
    Log.StampSecond = second;
  }
  char ms[8];
  std::snprintf(ms, sizeof ms, ".%03d] ", int(wallMs - second * 1000));
  return std::string(Log.StampText) + ms;
}
