#include "terminal/unicode_cells.h"

#include <locale.h>
#include <wchar.h>

#include <unordered_map>

#include "terminal/glyph_map.h"

namespace {

// The code-page bytes by the character they show (0x7F..0xFF).
const std::unordered_map<char32_t, uint8_t>& CodePageBytes() {
  static const auto* bytes = [] {
    auto* m = new std::unordered_map<char32_t, uint8_t>;
    for (int b = 0xFF; b >= 0x7F; --b) (*m)[CharMap[b - 0x7F]] = uint8_t(b);
    (*m)[0x25A0] = 0xFE;  // the black square shows as the small one the screen has
    return m;
  }();
  return *bytes;
}

}  // namespace

int CharacterWidth(char32_t cp) {
  if (cp >= 0x20 && cp < 0x7F) return 1;
  // The widths do not depend on the user's locale.
  static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(nullptr));
  if (!utf8) return 1;
  const locale_t before = uselocale(utf8);
  const int w = wcwidth(wchar_t(cp));
  uselocale(before);
  return w < 0 ? 1 : w > 2 ? 2 : w;
}

uint16_t CharacterGlyph(char32_t cp, TGlyphPart part) {
  if (part == TGlyphPart::Whole) {
    if (cp >= 0x20 && cp < 0x7F) return uint16_t(cp);
    const auto& bytes = CodePageBytes();
    if (const auto it = bytes.find(cp); it != bytes.end()) return it->second;
  }
  return TextLayerGlyphOf(cp, part);
}
