/*
 * Advances the fade, the panel countdown and the picture state by one tick each.
 */
#include "link/housekeeping.h"

#include <algorithm>

#include "common/app_flags.h"
#include "common/clock.h"

THousekeeping Housekeeping;

void FadeInStep() {
  THousekeeping& h = Housekeeping;
  if (!h.AlphaBlend) return;
  // From 0, fifteen steps of 17 land exactly on 255; min caps other starts.
  if (Elapsed(h.FadeStartTime) > 90) h.AlphaValue = std::min(h.AlphaValue + FadeStep, 255);
  if (h.AlphaValue == 255) h.AlphaBlend = false;
}

int32_t FadeOutValue(int32_t alpha) { return alpha <= FadeStep - 1 ? 0 : alpha - FadeStep; }

bool VolumePanelStep() {
  int32_t& t = Housekeeping.VolumePanelTime;
  if (t <= 0) return false;
  // Never goes below 0: 20 becomes 5, then 0, the one call returning true.
  t -= std::min(t, HousekeepingInterval);
  return t == 0;
}

TPictureChange KeyboardPictureStep(bool pictureShown) {
  if (!AppFlags.AppActive || AppFlags.ModalDialogOpen)
    return pictureShown ? TPictureChange::None : TPictureChange::Show;
  return pictureShown ? TPictureChange::Hide : TPictureChange::None;
}
