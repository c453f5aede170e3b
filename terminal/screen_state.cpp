/*
 * Defines the one screen record shared by drawing, scrolling and cursor code.
 */
#include "terminal/screen_state.h"

TScreenState ScreenState;
