// Placeholder until the escape-sequence decoder lands: pass-through.
#include "decoders/vt_decoder.h"

TVtDecoder VtDecoder;
uint32_t MouseMode = 0;

void VtDecodeByte(uint8_t b, ByteString& out) {
  out.Len = 1;
  out.Data[0] = b;
}
