/*
 * Parses a sign, a base prefix and digits in one pass, and stores the result only on success, so a
 * failure leaves the caller's value untouched.
 */
#include "common/integer_text.h"

bool ParseInteger(std::string_view text, int64_t& value) {
  size_t i = 0;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  int base = 10;
  if (i < text.size() && text[i] == '$') {
    base = 16;
    ++i;
  } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16;
    i += 2;
  }
  // Refuses empty text, a lone sign and a bare "$" or "0x".
  if (i == text.size()) return false;
  constexpr int64_t Limit = int64_t(1) << 32;  // checked per digit, so no overflow
  int64_t v = 0;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    int digit;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f')
      digit = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F')
      digit = c - 'A' + 10;
    else
      return false;
    v = v * base + digit;
    if (v > Limit) return false;
  }
  if (negative) v = -v;
  // "-$80000000" gives -2147483648 and passes; "$100000000" equals Limit, so it gets through the
  // loop and is refused here.
  if (v < -(int64_t(1) << 31) || v >= Limit) return false;
  value = v;
  return true;
}
