/*
 * Both keys step and clamp the shared volume, then VolumeChanged stores it and builds the caption
 * from the stored value.
 */
#include "bell/bell_volume.h"

#include "common/bell_state.h"
#include "common/translation.h"
#include "link/housekeeping.h"
#include "terminal/screen.h"

namespace {

std::string VolumeChanged(int32_t volume) {
  ++BellVolumeChanges;  // odd: the volume is changing
  BellVolume = uint8_t(volume);
  ++BellVolumeChanges;
  Housekeeping.VolumePanelTime = VolumePanelShowMs;
  PendingBells = 1;  // one bell at the new volume replaces those waiting
  return BellVolumeCaption();
}

}  // namespace

std::string BellVolumeCaption() {
  const int v = BellVolume.load();
  // 53 gives 10 bars, as 50 does; the cap at 20 keeps 20 - bars from going negative and becoming a
  // huge size_t.
  const int bars = v < 100 ? v / 5 : 20;
  return TText::translate("BellVolume", "BELL volume:") + "\r" + std::string(size_t(bars), '|') +
         std::string(size_t(20 - bars), '-');
}

std::string BellVolumeDown() {
  const int32_t v = BellVolume.load() - 5;
  // From 3 the step gives -2, kept as 0; the uint8_t cast would otherwise make it 254.
  return VolumeChanged(v > 0 ? v : 0);
}

std::string BellVolumeUp() {
  const int32_t v = BellVolume.load() + 5;
  return VolumeChanged(v < 100 ? v : 100);
}
