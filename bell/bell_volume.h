#pragma once
// The bell volume keys: BellVolume up or down by 5, the volume panel's
// caption and display time, and one bell at the new volume in place of any
// waiting. The window shows the panel.
#include <cstdint>
#include <string>

constexpr int32_t VolumePanelShowMs = 3000;  // how long the volume panel stays up

// "BELL volume:\r" and a 20-character bar of "|" (one per 5) and "-".
std::string BellVolumeCaption();
// Both return the new caption of Label9.
std::string BellVolumeDown();
std::string BellVolumeUp();
