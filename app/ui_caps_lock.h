#pragma once
// The Caps Lock state from the X11 keyboard indicators.

// 1 on, 0 off, -1 when the window system cannot tell (not X11).
int X11CapsLockState();
