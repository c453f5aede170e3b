/*
 * Expands a mapped CR or LF to CR LF.
 */
#include "link/line_endings.h"

int32_t MapLineEnding(const TLineEndingMap& map, uint8_t b, uint8_t out[2]) {
  if (!LineEndingMapped(map, b)) {
    out[0] = b;
    return 1;
  }
  out[0] = 0x0D;
  out[1] = 0x0A;
  return 2;
}
