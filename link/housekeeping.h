#pragma once
// The pure parts of the 15 ms housekeeping tick that belong to no other unit:
// the fade-in, the bell-volume panel countdown and the keyboard-inactive
// picture. The main window runs them in order and applies the results.
#include <cstdint>

constexpr int32_t HousekeepingInterval = 15;  // Timer1's interval, ms
constexpr int32_t FadeStep = 17;              // opacity change per fade step

struct THousekeeping {
  bool AlphaBlend = false;      // per-window opacity is switched on
  int32_t AlphaValue = 255;     // window opacity 0..255 while AlphaBlend is on
  int64_t FadeStartTime = 0;    // when start-up began the fade-in
  int32_t VolumePanelTime = 0;  // ms the bell-volume panel stays visible
};

extern THousekeeping Housekeeping;

// Fade-in: from 90 ms after FadeStartTime one step of 17 per tick; switches
// alpha blending off once fully opaque.
void FadeInStep();
// One fade-out step: 17 less, a value of 16 or less gives 0.
int32_t FadeOutValue(int32_t alpha);
// Counts VolumePanelTime down by one tick; true on the tick it reaches 0
// (the panel is then hidden and moved to the top-left corner).
bool VolumePanelStep();

enum class TPictureChange { None, Show, Hide };
// The keyboard-inactive picture is shown while the application is inactive
// or one of its modal dialogs is open; pictureShown is its current state.
TPictureChange KeyboardPictureStep(bool pictureShown);
