#pragma once
// Bells the screen has rung and the loudness to play them at: the two
// counters the interface thread shares with the bell worker.
#include <atomic>
#include <cstdint>

// Bells not yet sounded (0..16). Written by the screen (a BEL adds one), the
// volume keys (one at the new volume replaces those waiting) and the bell
// worker (takes one per tone).
extern std::atomic<uint8_t> PendingBells;
// Bell loudness 0..100 (default 50). Written by the volume keys and the
// settings file, read by the bell worker.
extern std::atomic<uint8_t> BellVolume;
// Counts the volume keys' changes, written only by them: odd while a change
// is being made, so the bell worker can read a volume together with the
// change it belongs to, and tell that a key came during a tone (which then
// played at the old volume; the bell owed at the new one is still due).
extern std::atomic<uint32_t> BellVolumeChanges;
