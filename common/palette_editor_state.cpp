/*
 * Holds the single record through which editor and opener exchange colours.
 */
#include "common/palette_editor_state.h"

TPaletteEditor PaletteEditor;
