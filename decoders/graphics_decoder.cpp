/*
 * Picks graphics commands out of the byte stream and hands other bytes on. GraphicsDecodeByte
 * collects from a DLE to a CR in CommandBuffer; ParseCommand then splits the text, finds the
 * command, reads its numbers and draws, or gives the collected bytes back through out. The state
 * between calls sits in GraphicsDecoder, so a command may arrive in pieces.
 */
#include "decoders/graphics_decoder.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "common/device_reply.h"
#include "common/numeric.h"
#include "decoders/diagnostics.h"
#include "graphics/graphics_layer.h"

TGraphicsDecoder GraphicsDecoder;
TGraphicsCommandObserver GraphicsCommandObserver = nullptr;

namespace {

constexpr uint8_t DLE = 0x10, CR = 0x0D, LF = 0x0A, TAB = 0x09;
constexpr int LongestCommand = 250;  // bytes from DLE to CR

struct TCommandWord {
  const char* Word;  // the long form, in capitals
  uint8_t Letter;    // the one-letter form
  int Arguments;
};
// The argument counts must match the indexes Execute reads, and none may exceed MostArguments, the
// size of the args array.
constexpr TCommandWord CommandWords[] = {
    {"CLEAR", 'C', 4},  {"INK", 'I', 4},   {"LINE", 'L', 4},   {"PLOT", 'P', 2},
    {"ARC", 'A', 6},    {"FILL", 'F', 2},  {"MOVETO", 'M', 2}, {"DRAWTO", 'D', 2},
    {"SCROLL", 'S', 6}, {nullptr, '?', 0},
};
constexpr int MostArguments = 6;

uint8_t Upper(uint8_t c) { return c >= 'a' && c <= 'z' ? uint8_t(c - 32) : c; }

// "PASS: <DLE>" or "FAIL: <DLE>", then the command without its DLE and its
// last byte.
void DiagLine(const char* marker) {
  if (DiagMode != 2) return;
  const ByteString& cmd = GraphicsDecoder.CommandBuffer;
  std::fputs(marker, stdout);
  std::fputs(": <DLE>", stdout);
  // For an overlong command the byte left off is the 251st, not a CR.
  if (cmd.Len > 2) std::fwrite(cmd.Data + 1, 1, size_t(cmd.Len - 2), stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
}

void RejectCommand(ByteString& out) {
  // DiagLine and the copy to out both read CommandBuffer, so they come before Clear.
  DiagLine("FAIL");
  out = GraphicsDecoder.CommandBuffer;
  GraphicsDecoder.CommandBuffer.Clear();
  GraphicsDecoder.CommandActive = false;
}

void Execute(uint8_t letter, const int32_t* a) {
  switch (letter) {
    case 'C': LayerClear(a[0], a[1], a[2], a[3]); break;
    case 'I': LayerInk(a[0], a[1], a[2], a[3]); break;
    case 'L': LayerLine(a[0], a[1], a[2], a[3]); break;
    case 'P': LayerPlot(a[0], a[1]); break;
    case 'A': LayerArc(a[0], a[1], a[2], a[3], float(a[4]), float(a[5])); break;
    case 'F': LayerFill(a[0], a[1]); break;
    case 'M': LayerMoveTo(a[0], a[1]); break;
    case 'D': LayerDrawTo(a[0], a[1]); break;
    case 'S': LayerScroll(a[0], a[1], a[2], a[3], a[4], a[5]); break;
    case '?': {
      // Queued for the processing loop, which holds it back while offline or pasting.
      char reply[32];
      // Two ints of at most 11 characters, the separator and the CR make 25 bytes at most, so the
      // reply is never cut.
      const int n = std::snprintf(reply, sizeof reply, "%d, %d\r", LayerWidth(), LayerHeight());
      PendingReply.Append(std::string_view(reply, size_t(n)));
      break;
    }
  }
}

// Parses the complete command in CommandBuffer and executes or rejects it.
void ParseCommand(ByteString& out) {
  const ByteString& cmd = GraphicsDecoder.CommandBuffer;
  // Separators (bytes below 0x21, "," and ";") become single TABs, none at
  // either end.
  uint8_t t[ByteString::Capacity];
  int n = 0;
  for (int i = 0; i < cmd.Len; ++i) {
    uint8_t c = cmd.Data[i];
    if (c < 0x21 || c == ',' || c == ';') c = TAB;
    if (c == TAB && (n == 0 || t[n - 1] == TAB)) continue;
    t[n++] = c;
  }
  if (n > 0 && t[n - 1] == TAB) --n;
  if (n == 0) return RejectCommand(out);

  // The word ends at the first TAB, or at an earlier sign when there is a TAB.
  auto find = [&](uint8_t c) {
    // Positions count from 1, so that 0 can mean "not found".
    const void* hit = std::memchr(t, c, size_t(n));
    return hit ? int(static_cast<const uint8_t*>(hit) - t) + 1 : 0;
  };
  int p = find(TAB);
  if (p != 0) {
    // A sign may follow the word directly: in "MOVETO-5,10" the minus is at 7, so the word has 6
    // letters and the arguments start at the sign itself.
    if (const int minus = find('-')) p = std::min(p, minus);
    if (const int plus = find('+')) p = std::min(p, plus);
  }
  int wordLen, argStart;
  if (p != 0) {
    wordLen = p - 1;
    for (int i = 0; i < wordLen; ++i) t[i] = Upper(t[i]);
    argStart = t[p - 1] == TAB ? p : p - 1;
  } else {
    // Without a TAB there are no arguments, so only "?" can succeed and the word needs no
    // capitals.
    wordLen = n;
    argStart = n;
  }

  const TCommandWord* command = nullptr;
  for (const TCommandWord& w : CommandWords) {
    const bool match = wordLen == 1 ? t[0] == w.Letter
                                    : w.Word && std::strlen(w.Word) == size_t(wordLen) &&
                                          std::memcmp(t, w.Word, size_t(wordLen)) == 0;
    if (match) {
      command = &w;
      break;
    }
  }
  if (!command) return RejectCommand(out);

  int32_t args[MostArguments] = {};
  int pos = argStart;
  for (int k = 0; k < command->Arguments; ++k) {
    int end = pos;
    while (end < n && t[end] != TAB) ++end;
    // A missing argument is an empty token, which is refused; surplus ones are never read. "P 5"
    // is rejected, "P 5 6 7" plots 5, 6.
    if (!ParseGraphicsNumber(t + pos, end - pos, args[k])) return RejectCommand(out);
    pos = end < n ? end + 1 : n;
  }

  if (GraphicsCommandObserver) GraphicsCommandObserver(command->Letter, args, command->Arguments);
  Execute(command->Letter, args);
  ShowGraphicsLayer();
  DiagLine("PASS");
  GraphicsDecoder.CommandBuffer.Clear();
  GraphicsDecoder.CommandActive = false;
  // Keeps the LF of a command ended by CR LF from being handed on as text.
  GraphicsDecoder.SkipLineFeed = true;
}

}  // namespace

// Works on the digits, not in floating point, so no precision is lost. A number too large for 64
// bits still returns true, with value 0. "-12.75e1" has digits 1275 and 2 + 1 = 3 of them before
// the point, giving -127.
bool ParseGraphicsNumber(const uint8_t* s, int n, int32_t& value) {
  value = 0;
  if (n <= 0) return false;
  int i = 0;
  bool negative = false;
  if (s[0] == '+' || s[0] == '-') {
    negative = s[0] == '-';
    i = 1;
  }
  if (n - i == 3) {  // "Inf" and "Nan" do not fit in 64 bits
    const uint8_t w[3] = {Upper(s[i]), Upper(s[i + 1]), Upper(s[i + 2])};
    if (std::memcmp(w, "INF", 3) == 0 || std::memcmp(w, "NAN", 3) == 0) return true;
  }
  const int intStart = i;
  while (i < n && IsDigit(s[i])) ++i;
  const int intLen = i - intStart;
  int fracStart = i, fracLen = 0;
  if (i < n && s[i] == '.') {
    fracStart = ++i;
    while (i < n && IsDigit(s[i])) ++i;
    fracLen = i - fracStart;
  }
  int64_t exponent = 0;
  if (i < n && (s[i] == 'e' || s[i] == 'E')) {
    ++i;
    bool expNegative = false;
    if (i < n && (s[i] == '+' || s[i] == '-')) expNegative = s[i++] == '-';
    if (i == n || !IsDigit(s[i])) return false;
    // Growth stops at 10^9, so the exponent stays below 10^10 and cannot overflow; further digits
    // are still checked and consumed.
    for (; i < n && IsDigit(s[i]); ++i)
      if (exponent < 1000000000) exponent = exponent * 10 + (s[i] - '0');
    if (expNegative) exponent = -exponent;
  }
  if (i != n) return false;

  // Exact truncation: the digits in front of the decimal point after the
  // exponent has moved it.
  auto digit = [&](int64_t k) -> int {
    if (k < intLen) return s[intStart + k] - '0';
    if (k < intLen + fracLen) return s[fracStart + (k - intLen)] - '0';
    return 0;
  };
  const int total = intLen + fracLen;
  int lead = 0;
  while (lead < total && digit(lead) == 0) ++lead;
  if (lead == total) return true;                     // zero
  // "0.05e3" has digits 005, so lead is 2 and 1 + 3 - 2 = 2 digits remain: 5 and a supplied 0,
  // giving 50.
  const int64_t integral = intLen + exponent - lead;  // significant integral digits
  if (integral <= 0) return true;                     // below 1
  if (integral > 19) return true;                     // at least 10^19: does not fit
  uint64_t magnitude = 0;
  // At most 19 digits, which always fit in 64 unsigned bits.
  for (int64_t k = 0; k < integral; ++k) magnitude = magnitude * 10 + uint64_t(digit(lead + k));
  // The negative range reaches one further, to -2^63; negating as unsigned keeps that case free of
  // overflow.
  const uint64_t limit = negative ? (uint64_t(1) << 63) : (uint64_t(1) << 63) - 1;
  if (magnitude > limit) return true;
  const uint64_t bits = negative ? uint64_t(0) - magnitude : magnitude;
  // Larger values wrap: 4294967301 gives 5.
  value = int32_t(uint32_t(bits));
  return true;
}

void GraphicsDecodeByte(uint8_t b, ByteString& out) {
  out.Clear();
  TGraphicsDecoder& d = GraphicsDecoder;
  // The flag stays set here, so a whole run of LFs is dropped until another byte clears it.
  if (d.SkipLineFeed && b == LF) return;
  d.SkipLineFeed = false;
  // A DLE within a command does not restart it; it is collected and later counts as a separator.
  if (b == DLE) d.CommandActive = true;
  if (!d.CommandActive) {
    out.Data[0] = b;
    out.Len = 1;
    return;
  }
  d.CommandBuffer.Append(b);
  // Tested before the CR, so a CR arriving as byte 251 still rejects the command.
  if (d.CommandBuffer.Len > LongestCommand) return RejectCommand(out);
  if (b != CR) return;
  ParseCommand(out);
}
