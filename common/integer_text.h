#pragma once
// The integer syntax of the settings and palette files: an optional sign,
// then decimal digits, or hexadecimal digits after "$" or "0x".
#include <cstdint>
#include <string_view>

// True when the whole of text is one such integer in -2^31 .. 2^32 - 1 (the
// range of a 32-bit field, signed or not).
bool ParseInteger(std::string_view text, int64_t& value);
