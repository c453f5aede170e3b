#pragma once
// Whether the window can open at all, asked before the application object is
// made: without a display Qt aborts with a long message about plugins, while
// a user needs one line that says what is missing.
#include <string>

// Empty when QT_QPA_PLATFORM names a platform (its choice is respected) or a
// display named by WAYLAND_DISPLAY or DISPLAY accepts a connection; else the
// reason, one line without the program's name.
std::string MissingDisplay();
