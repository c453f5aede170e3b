#pragma once
// The bell worker: turns PendingBells into tones, one after another, played
// through ALSA's "default" device, so that the window never waits for the
// sound card. It shares only the atomics PendingBells and BellVolume.
#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

// Plays one tone and returns once it has been played out (or, when stop is
// given and becomes true, as soon as the chunk being written is taken); true
// when the sound device could be opened and configured.
bool PlayTone(uint32_t frequency, int32_t durationMs, int32_t volume, bool gated,
              const std::atomic<bool>* stop = nullptr);

// One bell less after a tone, never below 0: the window may have set the
// count meanwhile.
void TakeBell();

class TCheckThread {
 public:
  // Starts the worker. Without bells it looks again every idleWaitMs, or,
  // with WaitForWake, only when Wake (or RequestStop) says so.
  explicit TCheckThread(int idleWaitMs = IdleWaitMs);
  // RequestStop, then waits at most StopWaitMs for the worker to end. A
  // worker stuck in the sound device is left to end with the process; it
  // touches nothing this object owns.
  ~TCheckThread();
  TCheckThread(const TCheckThread&) = delete;
  TCheckThread& operator=(const TCheckThread&) = delete;

  // Asks the worker to end: it wakes from its wait at once and cuts a tone
  // short after the chunk it is writing. Never blocks.
  void RequestStop();
  // Whether the worker's loop has ended.
  bool Finished() const;
  // Tells an idle worker that PendingBells was raised. Cheap when the worker
  // is busy or already told: it writes only to a worker that waits.
  void Wake();

  static constexpr int StopWaitMs = 150;
  static constexpr int IdleWaitMs = 100;  // how often an idle worker looks for bells
  static constexpr int WaitForWake = -1;  // an idle worker waits for Wake

  // What the worker and its owner share; kept alive by both.
  struct TControl {
    std::atomic<bool> Stop{false};      // the owner asks the worker to end
    std::atomic<bool> Finished{false};  // the worker's loop has ended
    std::atomic<bool> Waiting{false};   // the worker is, or is about to be, in its idle wait
    int WakeFd = -1;                    // eventfd that cuts the worker's wait short
    int IdleWaitMs = 0;                 // the idle wait's limit; -1: none
    TControl();
    ~TControl();
  };

 private:
  static void Execute(std::shared_ptr<TControl> control);
  static void Signal(const TControl& control);

  std::shared_ptr<TControl> Control;  // shared with the running worker
  std::thread Worker;                 // the worker thread
};
