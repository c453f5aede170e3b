#pragma once
// The mouse reporting mode the device asked for: the VT decoder sets it, the
// mouse handlers read it. Low byte: tracking (0x01 presses, 0x10 presses and
// releases); second byte: report encoding (0x100 "<" decimal form, 0x1000
// plain decimal form).
#include <cstdint>

extern uint32_t MouseMode;
