#include "support/fixtures.h"

#include <filesystem>

#include "app/all_records.h"
#include "app/settings_file.h"
#include "common/clock.h"
#include "common/message_box.h"
#include "decoders/graphics_decoder.h"
#include "decoders/vt_decoder.h"
#include "link/rx_ring.h"
#include "terminal/screen.h"

void ResetAllState() {
  DriveClock(1000000);
  ResetAllRecords();
  // A window written by an earlier test must not hand its settings on.
  std::error_code ignored;
  std::filesystem::remove(SettingsPath, ignored);
}

MessageCapture::MessageCapture() {
  SetMessageHandler([this](const std::string& t) { Texts.push_back(t); });
}
MessageCapture::~MessageCapture() { SetMessageHandler({}); }

void Feed(std::string_view bytes) {
  for (char c : bytes) ProcessRingByte(static_cast<uint8_t>(c));
}

std::string ScreenLine(int row) {
  std::string line(reinterpret_cast<const char*>(&ShadowCell(1, row)), ScreenCols);
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

std::string ScreenDump() {
  std::string out;
  for (int r = 1; r <= ScreenRows; ++r) {
    std::string line(reinterpret_cast<const char*>(&ShadowCell(1, r)), ScreenCols);
    out += line + "\n";
  }
  out += "cursor=" + std::to_string(ScreenState.CursorRow) + "," +
         std::to_string(ScreenState.CursorCol) + "\n";
  return out;
}
