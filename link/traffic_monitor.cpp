/*
 * Cuts traffic into timed lines in a deque and turns a line into text. Record and RecordEvent
 * append at the back and then call Trim, which drops from the front. Dropped grows with every
 * removal, so a line keeps its number for as long as it is held.
 */
#include "link/traffic_monitor.h"

#include <time.h>

#include <cstdio>

#include "common/clock.h"

void TTrafficMonitor::Record(TTrafficKind kind, const uint8_t* bytes, int32_t count) {
  if (count <= 0) return;
  const int64_t now = NowMs();
  int32_t i = 0;
  // Fills up the last line first: with 10 bytes held and 20 arriving in time, 6 go here and 14
  // start a new line.
  if (!Lines.empty()) {
    TTrafficLine& last = Lines.back();
    if (last.Kind == kind && last.Len < 16 && now - last.LastTime <= GapMs) {
      while (i < count && last.Len < 16) last.Bytes[last.Len++] = bytes[i++];
      last.LastTime = now;
    }
  }
  const int64_t wall = i < count ? WallMs() : 0;
  while (i < count) {
    TTrafficLine line;
    line.Time = line.LastTime = now;
    line.Wall = wall;
    // Kept per line, so lines recorded before a reconnect still count from their own connection.
    line.ConnectTime = ConnectTime;
    line.Kind = kind;
    while (i < count && line.Len < 16) line.Bytes[line.Len++] = bytes[i++];
    Lines.push_back(line);
    Held += LineFootprint;
  }
  Trim();
}

void TTrafficMonitor::RecordEvent(TTrafficEvent event, bool refused) {
  TTrafficLine line;
  line.Time = line.LastTime = NowMs();
  line.Wall = WallMs();
  line.ConnectTime = ConnectTime;
  line.Kind = TTrafficKind::Event;
  // Len stays 1 although Bytes[1] is used too: FormatTrafficLine reads the refused flag from there
  // directly.
  line.Len = 1;
  line.Bytes[0] = uint8_t(event);
  line.Bytes[1] = refused ? 1 : 0;
  Lines.push_back(line);
  Held += LineFootprint;
  Trim();
}

void TTrafficMonitor::Clear() {
  // Cleared lines count as dropped: EndNumber stays the same and no number is used twice.
  Dropped += int64_t(Lines.size());
  Lines.clear();
  Held = 0;
}

bool TTrafficMonitor::Open(int64_t number, int64_t now) const {
  if (number != EndNumber() - 1) return false;
  const TTrafficLine& line = Line(number);
  // The same length and gap limits as in Record, so the two must change together.
  return line.Kind != TTrafficKind::Event && line.Len < 16 && now - line.LastTime <= GapMs;
}

void TTrafficMonitor::Trim() {
  // The newest line stays even when LimitBytes is below one LineFootprint.
  while (Held > LimitBytes && Lines.size() > 1) {
    Held -= LineFootprint;
    Lines.pop_front();
    ++Dropped;
  }
}

namespace {

const char* EventText(uint8_t event) {
  switch (TTrafficEvent(event)) {
    case TTrafficEvent::DtrRaised: return "DTR raised";
    case TTrafficEvent::DtrDropped: return "DTR dropped";
    case TTrafficEvent::RtsRaised: return "RTS raised";
    case TTrafficEvent::RtsDropped: return "RTS dropped";
    case TTrafficEvent::Break: return "break sent";
  }
  return "?";
}

std::string TimeText(const TTrafficLine& line, TTrafficTimeMode mode) {
  char text[32];
  if (mode == TTrafficTimeMode::SinceConnect) {
    // 12345 ms gives 12.345, the seconds padded to 8 places.
    const int64_t ms = line.Time - line.ConnectTime;
    std::snprintf(text, sizeof text, "%8lld.%03lld", static_cast<long long>(ms / 1000),
                  static_cast<long long>(ms % 1000 < 0 ? -(ms % 1000) : ms % 1000));
    return text;
  }
  const time_t t = time_t(line.Wall / 1000);
  tm local{};
  localtime_r(&t, &local);
  const size_t n = strftime(text, sizeof text, "%H:%M:%S", &local);
  std::snprintf(text + n, sizeof text - n, ".%03d", int(line.Wall % 1000));
  return text;
}

}  // namespace

std::string FormatTrafficLine(const TTrafficLine& line, TTrafficTimeMode mode) {
  std::string out = TimeText(line, mode);
  if (line.Kind == TTrafficKind::Event)
    return out + " --  " + EventText(line.Bytes[0]) +
           (line.Bytes[1] ? " (refused by the device)" : "");
  out += line.Kind == TTrafficKind::Received ? " RX  " : " TX  ";
  static const char hex[] = "0123456789ABCDEF";
  // A missing byte takes three spaces, so the printable text starts in the same column on a short
  // line.
  for (int i = 0; i < 16; ++i) {
    if (i < line.Len) {
      out += hex[line.Bytes[i] >> 4];
      out += hex[line.Bytes[i] & 15];
      out += ' ';
    } else {
      out += "   ";
    }
  }
  out += ' ';
  for (int i = 0; i < line.Len; ++i) {
    const uint8_t b = line.Bytes[i];
    out += b >= 0x20 && b <= 0x7E ? char(b) : '.';
  }
  return out;
}
