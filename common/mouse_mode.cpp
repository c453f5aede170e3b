/*
 * Holds the mouse mode word, which starts without tracking or report encoding.
 */
#include "common/mouse_mode.h"

uint32_t MouseMode = 0;
