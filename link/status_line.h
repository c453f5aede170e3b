#pragma once
// The status line along the top of the window, and the duration text helper.
#include <cstdint>
#include <string>

// Shows every status field whatever the link state (toggled by Ctrl+2).
extern bool LampTest;

// A duration as the information box and status line show it: "0 ms",
// "1 second", "2 seconds", "1m 01s", "1h 00m 00s", "1 day, 01h 00m 00s".
std::string FormatDuration(int64_t ms);
