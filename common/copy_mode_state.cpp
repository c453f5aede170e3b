/*
 * Defines the one shared copy mode state; both flags start false.
 */
#include "common/copy_mode_state.h"

TCopyMode CopyMode;
