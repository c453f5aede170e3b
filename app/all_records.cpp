/*
 * Puts the program's global state back to its start values in one pass, module by module. The
 * order matters in places: work still under way (the log, a paste, an open port) is ended before
 * its record is overwritten, and fonts and cell sizes are set before the layers that are built
 * from them. The screen is cleared last, once the layers exist again.
 */
#include "app/all_records.h"

#include "app/connect_state.h"
#include "app/paste_engine.h"
#include "app/port_discovery.h"
#include "app/settings_file.h"
#include "common/app_flags.h"
#include "common/bell_state.h"
#include "common/copy_mode_state.h"
#include "common/device_reply.h"
#include "common/log_sink.h"
#include "common/mouse_mode.h"
#include "common/palette_editor_state.h"
#include "common/palette_state.h"
#include "common/paste_state.h"
#include "common/ring_state.h"
#include "common/screen_font_state.h"
#include "decoders/diagnostics.h"
#include "decoders/graphics_decoder.h"
#include "decoders/vt_decoder.h"
#include "graphics/graphics_layer.h"
#include "graphics/palette.h"
#include "input/keyboard.h"
#include "input/mouse.h"
#include "link/housekeeping.h"
#include "link/link_supervision.h"
#include "link/serial_port.h"
#include "link/status_line.h"
#include "terminal/screen.h"
#include "terminal/text_cursor.h"
#include "terminal/text_layer.h"

void ResetAllRecords() {
  // common/
  AppFlags = TAppFlags{};
  CopyMode = TCopyMode{};
  PendingReply.Clear();
  // Closed before the record is replaced, since the new TLogState no longer knows of the old log.
  LogClose();
  Log = TLogState{};
  MouseMode = 0;
  InstallDefaultPalette();  // VtPalette
  SwapBlackWhite = false;
  CancelPaste();  // also drops a source still being read
  // Paste is overwritten below, so the preparation must have ended first; otherwise it could still
  // be working on a record that has been reset.
  WaitPastePrepared();
  PaletteEditor = TPaletteEditor{};
  Paste = TPasteState{};
  RxRing.ReadIndex = RxRing.WriteIndex = 0;
  RxRing.MapIn = TLineEndingMap{};
  RxRing.Console = nullptr;
  DrawSuppressed = false;
  ScrollCount = 0;
  RxUsage = 0;
  ScreenFont = DefaultScreenFont();
  CellWidth = 10;
  CellHeight = 19;

  // terminal/
  ScreenState = TScreenState{};
  PendingBells = 0;
  BellVolume = 50;
  BellVolumeChanges = 0;
  TextCursor = TTextCursor{};
  // Takes the font and cell size assigned above, so those three lines must stay before this call.
  TextLayerSetup(ScreenFont, CellWidth, CellHeight);  // TextLayerCells with it

  // graphics/
  GraphicsLayerSetup(CellWidth, CellHeight);
  GraphicsLayer.Visible = false;
  GraphicsLayer.PenColour = 0x0000FF;
  GraphicsLayer.PenWidth = 1;
  GraphicsLayer.FillColour = 0;
  GraphicsLayer.CurrentPosition = QPoint(0, 0);

  // decoders/
  VtDecoder = TVtDecoder{};
  GraphicsDecoder = TGraphicsDecoder{};
  GraphicsCommandObserver = nullptr;
  DiagMode = 0;

  // link/
  if (Port.PortHandle >= 0 && PortOnline()) ClosePort();
  // Replaced only after the close above, which still needs the old PortHandle.
  Port = TSerialPort{};
  TxQueue.Head = TxQueue.Count = 0;
  ReplyDrops = TReplyDrops{};
  LinkSupervision = TLinkSupervision{};
  Housekeeping = THousekeeping{};
  StatusLine = InitialStatusLine();
  LampTest = false;

  // input/
  ModemRequest = ModemRequestIoctl;
  Mouse = TMouseState{};

  // app/
  ConnectState = TConnectState{};
  PortDiscovery = TPortDiscovery{};
  SettingsPath = SettingsPathFor("Vantrel64");

  ClearCells(1, 1, ScreenCols, ScreenRows);
  MoveCursor(1, 1);
  // Set after MoveCursor, so that nothing the move left in these flags survives the reset.
  TextCursor.CursorMoved = false;
  TextCursor.Shown = false;
}
