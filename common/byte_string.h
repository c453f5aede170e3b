#pragma once
// Counted byte string of 0..255 bytes: what each decoder stage returns per
// input byte, what SendToPort takes and what ReadPort fills. Fixed storage,
// so passing bytes along the receive path never allocates.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

struct ByteString {
  static constexpr int Capacity = 255;

  int Len = 0;             // number of bytes held, 0..255
  uint8_t Data[Capacity];  // the bytes (only the first Len are meaningful)

  ByteString() = default;
  ByteString(std::string_view s) { Assign(s); }

  void Clear() { Len = 0; }
  bool Empty() const { return Len == 0; }
  // Appends one byte; a full string ignores it (callers never exceed 255).
  void Append(uint8_t b) {
    if (Len < Capacity) Data[Len++] = b;
  }
  void Append(std::string_view s) {
    for (char c : s) Append(static_cast<uint8_t>(c));
  }
  void Assign(std::string_view s) {
    Len = 0;
    Append(s);
  }
  std::string_view View() const { return {reinterpret_cast<const char*>(Data), size_t(Len)}; }
  std::string Str() const { return std::string(View()); }
  bool operator==(const ByteString& o) const { return View() == o.View(); }
};
