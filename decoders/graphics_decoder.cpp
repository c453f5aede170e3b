// Placeholder until the graphics command decoder lands: pass-through.
#include "decoders/graphics_decoder.h"

TGraphicsDecoder GraphicsDecoder;

void GraphicsDecodeByte(uint8_t b, ByteString& out) {
  out.Len = 1;
  out.Data[0] = b;
}
