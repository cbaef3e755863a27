// TGEWaveNotifyThread: the tick loop, suspension, and ending the thread safely while its
// wave goes away. Only the flags in TShared cross threads, always under its mutex; the
// wave itself is touched only by the pass, which runs in the GUI thread.
#include "GE_Wave/ge_notify_thread.h"

#include <condition_variable>
#include <mutex>

#include "GE_Wave/ge_clock.h"
#include "GE_Wave/ge_synchronizer.h"
#include "GE_Wave/ge_thread_observer.h"
#include "GE_Wave/ge_wave.h"
#include "GE_Wave/ge_thread_priority.h"

struct TGEWaveNotifyThread::TShared {
  std::mutex mutex;
  std::condition_variable_any wake;
  bool suspended = false;
  bool parked = false;         // waiting while suspended, not yet released
  bool dead = false;           // the thread object is gone: no more passes
  bool inSynchronize = false;  // the body waits for its pass in the GUI thread
  bool passFailed = false;     // an exception left the pass: the body ends
  TGEWaveNotifyThread* owner = nullptr;  // valid while !dead; used in the GUI thread only
  TGEThreadObserver* observer = nullptr;  // set before the body starts, never changed
};

namespace {

// Runs in the GUI thread through Synchronize.
void RunPass(const std::shared_ptr<TGEWaveNotifyThread::TShared>& shared,
             void (*updateWave)(TGEWaveNotifyThread*)) {
  TGEWaveNotifyThread* owner = nullptr;
  {
    std::lock_guard lock(shared->mutex);
    if (shared->dead) return;
    owner = shared->owner;
  }
  try {
    updateWave(owner);
  } catch (...) {
    {
      std::lock_guard lock(shared->mutex);
      shared->passFailed = true;
    }
    // The exception ends the thread: it lets go of its wave, whose next Play makes a new
    // one. Freeing the object here, in the GUI thread, keeps the wave's FThread unshared.
    TGEWave* wave = owner->FWave;
    if (wave && wave->FThread.get() == owner) wave->FThread.reset();
  }
}

}  // namespace

TGEWaveNotifyThread::TGEWaveNotifyThread(TGEWave* Wave) {
  FWave = Wave;
  FInterval = 100;
  FShared = std::make_shared<TShared>();
  FShared->owner = this;
  FShared->observer = GEThreadObserver();
  if (FShared->observer) FShared->observer->BodyStarted();
  FBody = std::jthread([shared = FShared, intervalMs = FInterval](std::stop_token stop) mutable {
    Execute(std::move(shared), intervalMs, std::move(stop));
  });
}

TGEWaveNotifyThread::~TGEWaveNotifyThread() {
  bool waitsForUs = false;
  {
    std::lock_guard lock(FShared->mutex);
    FShared->dead = true;
    FShared->owner = nullptr;
    waitsForUs = FShared->inSynchronize;
  }
  FBody.request_stop();  // wakes a tick sleep or a suspension
  // A body waiting in Synchronize waits for this thread; it ends once that call returns.
  if (waitsForUs) FBody.detach();
  else if (FBody.joinable()) FBody.join();
  FWave = nullptr;
}

void TGEWaveNotifyThread::Suspend() {
  std::lock_guard lock(FShared->mutex);
  FShared->suspended = true;
}

void TGEWaveNotifyThread::Resume() {
  {
    std::lock_guard lock(FShared->mutex);
    FShared->suspended = false;
    if (FShared->parked) {
      FShared->parked = false;
      if (FShared->observer) FShared->observer->BodyReleased();
    }
  }
  FShared->wake.notify_all();
}

bool TGEWaveNotifyThread::Suspended() const {
  std::lock_guard lock(FShared->mutex);
  return FShared->suspended;
}

void TGEWaveNotifyThread::UpdateWave() {
  if (!FWave || !FWave->FPlaying) return;
  FWave->FThreadBusy = true;
  try {
    FWave->Update();  // a failed pass is simply tried again at the next tick
  } catch (...) {
    FWave->FThreadBusy = false;
    throw;
  }
  FWave->FThreadBusy = false;
}

void TGEWaveNotifyThread::Execute(std::shared_ptr<TShared> shared, std::uint32_t intervalMs,
                                  std::stop_token stop) {
  GELowerThisThreadPriority();
  auto updateWave = [](TGEWaveNotifyThread* owner) { owner->UpdateWave(); };
  for (;;) {
    {
      std::unique_lock lock(shared->mutex);
      if (shared->suspended && !shared->dead) {
        shared->parked = true;
        if (shared->observer) shared->observer->BodyParked();
        shared->wake.wait(lock, stop, [&] { return !shared->suspended || shared->dead; });
        if (shared->parked) {  // released by a stop request, not by Resume
          shared->parked = false;
          if (shared->observer) shared->observer->BodyReleased();
        }
      }
      if (shared->dead || stop.stop_requested()) break;
    }

    GEClock().SleepUnlessStopped(intervalMs, stop);

    TGESynchronizer* synchronizer = nullptr;
    {
      std::lock_guard lock(shared->mutex);
      if (shared->dead || stop.stop_requested()) break;
      if (shared->suspended) continue;  // suspended during the tick: no pass
      synchronizer = GESynchronizer();
      if (!synchronizer) continue;
      shared->inSynchronize = true;
    }
    synchronizer->Synchronize([shared, updateWave] { RunPass(shared, updateWave); });
    {
      std::lock_guard lock(shared->mutex);
      shared->inSynchronize = false;
      if (shared->dead || shared->passFailed) break;
    }
  }
  TGEThreadObserver* observer = shared->observer;
  shared.reset();
  if (observer) observer->BodyEnded();  // last: the observer may wait for it
}
