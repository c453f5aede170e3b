#pragma once
// The 8 MiB benchmark streams, fixed seed, the same for every peer.
#include <cstdint>
#include <random>
#include <string>

constexpr size_t StreamSize = 8u << 20;

inline char RandomPrintable(std::mt19937& rng) { return char(0x20 + rng() % 95); }

// 79 printable characters and CR LF per line.
inline std::string TextFillStream() {
  std::mt19937 rng(12345);
  std::string s;
  s.reserve(StreamSize + 128);
  while (s.size() < StreamSize) {
    for (int i = 0; i < 79; ++i) s += RandomPrintable(rng);
    s += "\r\n";
  }
  s.resize(StreamSize);
  return s;
}

// A decimal counter and CR LF per line: what a BASIC counting loop prints.
inline std::string CountLinesStream() {
  std::string s;
  s.reserve(StreamSize + 32);
  for (uint64_t n = 1; s.size() < StreamSize; ++n) {
    s += std::to_string(n);
    s += "\r\n";
  }
  s.resize(StreamSize);
  return s;
}

// An SGR sequence before every character.
inline std::string SgrDenseStream() {
  std::mt19937 rng(23456);
  std::string s;
  s.reserve(StreamSize + 32);
  while (s.size() < StreamSize) {
    s += "\x1b[" + std::to_string(30 + rng() % 8) + ";" + std::to_string(40 + rng() % 8) + "m";
    s += RandomPrintable(rng);
  }
  s.resize(StreamSize);
  return s;
}

// A cursor position before every character.
inline std::string CursorMotionStream() {
  std::mt19937 rng(34567);
  std::string s;
  s.reserve(StreamSize + 32);
  while (s.size() < StreamSize) {
    s += "\x1b[" + std::to_string(1 + rng() % 24) + ";" + std::to_string(1 + rng() % 80) + "H";
    s += RandomPrintable(rng);
  }
  s.resize(StreamSize);
  return s;
}

// UTF-8 text: lines of 79 characters from a mix of ASCII, accented Latin
// letters, box drawing and symbols (two and three bytes each), CR LF per
// line, cut at a character's end.
inline std::string Utf8TextStream() {
  static const char* const pieces[] = {"a",
                                       "Z",
                                       " ",
                                       "\xc3\xbc",
                                       "\xc3\x9f",
                                       "\xc3\xa9",
                                       "\xe2\x94\x80",
                                       "\xe2\x94\x82",
                                       "\xe2\x94\x8c",
                                       "\xe2\x97\x8f",
                                       "\xe2\x9c\x93",
                                       "\xce\xb1",
                                       "7"};
  std::mt19937 rng(34567);
  std::string s;
  s.reserve(StreamSize + 512);
  while (s.size() < StreamSize) {
    for (int i = 0; i < 79; ++i) s += pieces[rng() % (sizeof pieces / sizeof pieces[0])];
    s += "\r\n";
  }
  const size_t end = s.rfind("\r\n", StreamSize);
  s.resize(end + 2);
  return s;
}
