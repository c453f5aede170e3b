#pragma once
// The clear and reset operations of the "clear/reset" menu and its hotkeys.

// The whole text layer cleared in the current background colour; cursor,
// attributes and modes are kept.
void ClearTextLayer();

// Back to a clean terminal: logging ended, the receive ring emptied, any
// paste cancelled, attributes and modes reset, both layers cleared (the
// graphics layer hidden) and the cursor home. The decoders' state, the saved
// cursor, the link, the palette and the colour settings are kept.
void ResetTerminal();
