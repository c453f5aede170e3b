/*
 * Defines the atomics through which two threads share bell state without a lock.
 */
#include "common/bell_state.h"

std::atomic<uint8_t> PendingBells{0};
std::atomic<uint8_t> BellVolume{50};
std::atomic<uint32_t> BellVolumeChanges{0};
