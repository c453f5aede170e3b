#pragma once
// Per-window opacity for the fade-in and fade-out. Qt's X11 platform sets
// it; others (Wayland, offscreen) cannot, and print a warning at every
// attempt, so there the fades keep their timing and leave the window opaque.

class QWidget;

// Whether the window system of this run can set a window's opacity.
bool WindowOpacityAvailable();
// Shows window at opacity alpha / 255 where that is available.
void SetWindowAlpha(QWidget& window, int alpha);
