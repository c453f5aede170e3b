#pragma once
// The keyboard-inactive picture shown over the screen while the window does
// not take keys: a computer keyboard struck through by a red circle and bar,
// on black (the transparent colour of the image control).
#include <QImage>

constexpr int KeyboardPictureSize = 150;

// 150 x 150, RGB32; only exact colours (no antialiasing), so black stays
// exactly black and nothing else is.
QImage KeyboardInactivePicture();
