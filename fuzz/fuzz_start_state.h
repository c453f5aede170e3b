#pragma once
// The start-up state every input of the byte-stream targets begins from, but
// for the layers' pixels, which each target clears its own way (a fresh set-up
// per input would cost far more than the input).
#include "app/paste_engine.h"
#include "decoders/graphics_decoder.h"
#include "decoders/vt_decoder.h"
#include "graphics/graphics_layer.h"
#include "link/rx_ring.h"
#include "terminal/screen.h"
#include "terminal/text_cursor.h"

inline void StartReceiveRecords() {
  ScreenState = TScreenState{};
  TextCursor = TTextCursor{};
  VtDecoder = TVtDecoder{};
  MouseMode = 0;
  GraphicsDecoder = TGraphicsDecoder{};
  Paste = TPasteState{};
  EmptyRing();
  ScrollCount = 0;
  GraphicsLayer.PenColour = 0x0000FF;
  GraphicsLayer.PenWidth = 1;
  GraphicsLayer.CurrentPosition = QPoint(0, 0);
}
