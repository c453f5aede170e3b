// The popup menu's visibility rules and entry handlers.
#include "app/main_window.h"

#include "app/connect_dialog.h"
#include "app/connect_state.h"
#include "app/log_file.h"
#include "app/paste_engine.h"
#include "app/ui_copy_mode.h"
#include "decoders/diagnostics.h"
#include "graphics/graphics_layer.h"
#include "graphics/terminal_reset.h"
#include "link/rx_ring.h"
#include "link/serial_port.h"

void TForm1::PopupMenu1Popup() {
  MenuItem1A->setVisible(!PortOnline());
  MenuItem1B->setVisible(PortOnline());
  MenuItem2A->setVisible(!Log.Logging);
  MenuItem2B->setVisible(Log.Logging);
  MenuItem4A->menuAction()->setVisible(!PasteInProgress());
  MenuItem4B->setVisible(PasteInProgress());
}

// Entries whose actions belong to the log file, the paste engine, the screen
// font, the palette and its editor. Each calls its unit's operation once that
// exists.
void TForm1::MenuItem1AClick() { Connect(MenuItem1A); }  // "CONNECT"
void TForm1::MenuItem1BClick() { Disconnect(); }       // "DISCONNECT"
void TForm1::MenuItem2AClick() {}                // "LOG to file": StartLog
void TForm1::MenuItem2BClick() {}                // "STOP logging": StopLog
void TForm1::MenuItem3Click() { EnterCopyMode(*this); }
void TForm1::MenuItem4A1and2Click(QAction*) {}   // "from clipboard" / "from text file": PreparePaste
void TForm1::MenuItem4BClick() {}                // "CANCEL paste": CancelPaste
void TForm1::MenuItem5Click() {}                 // "screen font"
void TForm1::MenuItem6MultiClick(QAction*) {}    // "font colour" entries
void TForm1::MenuItem7MultiClick(QAction*) {}    // "dimmable text" entries
void TForm1::MenuItem8Click() {}                 // "palette editor"

void TForm1::MenuItem9MultiClick(QAction* item) {
  if (item == MenuItem9A)
    ClearGraphicsLayer();
  else if (item == MenuItem9B)
    ClearTextLayer();
  else if (item == MenuItem9C)
    EmptyRing();
  else if (item == MenuItem9D)
    ResetTerminal();
}

void TForm1::MenuItem10MultiClick(QAction* item) {
  if (item == MenuItem10A)
    DiagMode = 0;
  else if (item == MenuItem10B)
    DiagMode = 1;
  else if (item == MenuItem10C)
    DiagMode = 2;
}

void TForm1::MenuItem11Click() { close(); }
