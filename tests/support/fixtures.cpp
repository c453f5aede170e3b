#include "support/fixtures.h"

#include "app/app_flags.h"
#include "app/log_file.h"
#include "app/paste_engine.h"
#include "common/clock.h"
#include "common/message_box.h"
#include "decoders/diagnostics.h"
#include "decoders/graphics_decoder.h"
#include "decoders/vt_decoder.h"
#include "graphics/graphics_layer.h"
#include "graphics/palette.h"
#include "graphics/screen_font.h"
#include "link/housekeeping.h"
#include "link/rx_ring.h"
#include "link/serial_port.h"
#include "link/status_line.h"
#include "terminal/screen.h"
#include "terminal/text_cursor.h"
#include "terminal/text_layer.h"

void ResetAllState() {
  DriveClock(1000000);
  if (Port.PortHandle >= 0 && PortOnline()) ClosePort();
  Port = TSerialPort{};
  ScreenState = TScreenState{};
  PendingBells = 0;
  TextCursor = TTextCursor{};
  VtDecoder = TVtDecoder{};
  MouseMode = 0;
  GraphicsDecoder = TGraphicsDecoder{};
  DiagMode = 0;
  Paste = TPasteState{};
  LogClose();
  Log = TLogState{};
  AppFlags = TAppFlags{};
  Housekeeping = THousekeeping{};
  StatusLine = DesignStatusLine();
  LampTest = false;
  RxRing.ReadIndex = RxRing.WriteIndex = 0;
  DrawSuppressed = false;
  ScrollCount = 0;
  RxUsage = 0;
  InstallDefaultPalette();
  SwapBlackWhite = false;
  CellWidth = 10;
  CellHeight = 19;
  TextLayerSetup(ScreenFont, CellWidth, CellHeight);
  GraphicsLayerSetup(CellWidth, CellHeight);
  GraphicsLayer.PenColour = 0x0000FF;
  GraphicsLayer.PenWidth = 1;
  GraphicsLayer.CurrentPosition = QPoint(0, 0);
  ClearCells(1, 1, 80, 24);
  MoveCursor(1, 1);
  TextCursor.CursorMoved = false;
  TextCursor.Shown = false;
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
