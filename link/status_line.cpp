#include "link/status_line.h"

#include <cstdio>

bool LampTest = false;

std::string FormatDuration(int64_t ms) {
  const int64_t days = ms / 86400000, hours = ms % 86400000 / 3600000,
                minutes = ms % 3600000 / 60000, seconds = ms % 60000 / 1000, rest = ms % 1000;
  char text[96];
  if (days == 1)
    std::snprintf(text, sizeof text, "%lld day, %.2lldh %.2lldm %.2llds", (long long)days,
                  (long long)hours, (long long)minutes, (long long)seconds);
  else if (days != 0)
    std::snprintf(text, sizeof text, "%lld days, %.2lldh %.2lldm %.2llds", (long long)days,
                  (long long)hours, (long long)minutes, (long long)seconds);
  else if (hours != 0)
    std::snprintf(text, sizeof text, "%lldh %.2lldm %.2llds", (long long)hours,
                  (long long)minutes, (long long)seconds);
  else if (minutes != 0)
    std::snprintf(text, sizeof text, "%lldm %.2llds", (long long)minutes, (long long)seconds);
  else if (seconds == 1)
    return "1 second";
  else if (seconds != 0)
    std::snprintf(text, sizeof text, "%lld seconds", (long long)seconds);
  else
    std::snprintf(text, sizeof text, "%lld ms", (long long)rest);
  return text;
}
