#include "app/paste_engine.h"

TPasteState Paste;
