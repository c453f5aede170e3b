#pragma once
// Copy mode: a read-only text view laid over the screen with a snapshot of
// its characters, so the user can select and copy them.
#include <string>

#include "common/copy_mode_state.h"

// The screen's text for the copy view: 24 lines from the shadow grid, bytes
// below 32 as spaces, characters of code 32 or less trimmed from each line's
// end, lines joined by line feeds with no line break after the last one.
std::string CopyModeSnapshot();
// The same in console mode, as characters: each cell's code page glyph or
// character (a wide one once), so nothing shows as "?" that the screen shows
// otherwise.
std::u32string CopyModeCharacters();
