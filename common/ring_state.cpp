/*
 * Holds the receive ring, empty at start because both indexes are 0.
 */
#include "common/ring_state.h"

TRxRing RxRing;
bool DrawSuppressed = false;
int32_t ScrollCount = 0;
int32_t RxUsage = 0;
