#pragma once
// The paste engine: preparing, pacing and cancelling a paste.
#include "common/paste_state.h"
