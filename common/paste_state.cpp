/*
 * Holds the one paste record, which starts with no paste running.
 */
#include "common/paste_state.h"

TPasteState Paste;
