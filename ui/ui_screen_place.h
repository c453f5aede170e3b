#pragma once
// Added windows (the traffic monitor, the send line, the history view) open
// inside the work area of the screen: placed beside or below the main window,
// or where they were last, they could otherwise stand partly off the screen.
#include <QRect>

class QWidget;

// window moved into area, and shrunk to it where it is larger (with shrink;
// without, a larger window keeps its size at the area's top left corner).
QRect InsideArea(const QRect& window, const QRect& area, bool shrink = true);
// Moves (and shrinks) a window, its frame included where known, into the
// work area of the screen it stands on; a window on no screen goes to near's
// screen (the main window's). Called before a window shows and again once
// shown, when its frame is known. shrink: as for InsideArea (a window sized
// to show its content whole, as the history view's 80 columns, keeps it).
void KeepInsideScreen(QWidget& window, const QWidget* near, bool shrink = true);
