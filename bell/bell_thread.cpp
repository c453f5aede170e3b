#include "bell/bell_thread.h"

#include <alsa/asoundlib.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <chrono>

#include "bell/bell_tone.h"
#include "common/bell_state.h"
#include "terminal/screen.h"

namespace {

// Without a sound card alsa-lib would print every failed open to stderr.
void QuietAlsaError(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void TakeBell() {
  uint8_t n = PendingBells.load();
  while (n > 0 && !PendingBells.compare_exchange_weak(n, uint8_t(n - 1))) {
  }
}

bool PlayTone(uint32_t frequency, int32_t durationMs, int32_t volume, bool gated,
              const std::atomic<bool>* stop) {
  snd_pcm_t* pcm = nullptr;
  if (snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, 0) < 0) return false;
  if (snd_pcm_set_params(pcm, SND_PCM_FORMAT_U8, SND_PCM_ACCESS_RW_INTERLEAVED, 1, ToneRate, 1,
                         500000) < 0) {
    snd_pcm_close(pcm);
    return false;
  }
  TToneSynth tone;
  ToneStart(tone, frequency, durationMs, volume, gated);
  uint8_t chunk[ToneChunkSamples];
  bool stopped = false;
  while (tone.SamplesLeft > 0) {
    if (stop && stop->load()) {
      stopped = true;
      break;
    }
    const int32_t frames = ToneFillChunk(tone, chunk);
    const snd_pcm_sframes_t written = snd_pcm_writei(pcm, chunk, snd_pcm_uframes_t(frames));
    if (written < 0 && snd_pcm_recover(pcm, int(written), 0) < 0) break;
  }
  if (stop && stop->load()) stopped = true;
  // Shutting down: what is queued is dropped instead of waited for.
  if (stopped)
    snd_pcm_drop(pcm);
  else
    snd_pcm_drain(pcm);
  snd_pcm_close(pcm);
  return true;
}

TCheckThread::TControl::TControl() { WakeFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK); }

TCheckThread::TControl::~TControl() {
  if (WakeFd >= 0) close(WakeFd);
}

namespace {
std::shared_ptr<TCheckThread::TControl> NewControl(int idleWaitMs) {
  auto control = std::make_shared<TCheckThread::TControl>();
  control->IdleWaitMs = idleWaitMs;
  return control;
}
}  // namespace

TCheckThread::TCheckThread(int idleWaitMs)
    : Control(NewControl(idleWaitMs)), Worker(&TCheckThread::Execute, Control) {}

TCheckThread::~TCheckThread() {
  RequestStop();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(StopWaitMs);
  while (!Finished() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  if (Finished())
    Worker.join();
  else
    Worker.detach();
}

void TCheckThread::Signal(const TControl& control) {
  const uint64_t one = 1;
  if (control.WakeFd >= 0) (void)!write(control.WakeFd, &one, sizeof one);
}

void TCheckThread::RequestStop() {
  if (Control->Stop.exchange(true)) return;
  Signal(*Control);
}

void TCheckThread::Wake() {
  if (Control->Waiting.load() && Control->Waiting.exchange(false)) Signal(*Control);
}

bool TCheckThread::Finished() const { return Control->Finished.load(); }

void TCheckThread::Execute(std::shared_ptr<TControl> control) {
  snd_lib_error_set_handler(QuietAlsaError);
  while (!control->Stop.load()) {
    if (PendingBells.load() > 0) {
      // The volume with the count of changes it belongs to.
      uint32_t changes;
      uint8_t volume;
      do {
        changes = BellVolumeChanges.load();
        volume = BellVolume.load();
      } while ((changes & 1) != 0 || BellVolumeChanges.load() != changes);
      if (volume != 0) PlayTone(420, 102, volume, true, &control->Stop);
      // A volume key during the tone owes a bell at its new volume: the
      // count it set is that bell's, not this one's.
      if (BellVolumeChanges.load() == changes) TakeBell();
      continue;
    }
    // Waiting is raised before the last look at the count: a bell raised
    // after that look finds it raised and writes the wake-up.
    control->Waiting.store(true);
    if (PendingBells.load() == 0 && !control->Stop.load()) {
      pollfd wake{control->WakeFd, POLLIN, 0};
      if (poll(&wake, 1, control->IdleWaitMs) > 0) {
        uint64_t count;
        (void)!read(control->WakeFd, &count, sizeof count);
      }
    }
    control->Waiting.store(false);
  }
  control->Finished.store(true);
}
