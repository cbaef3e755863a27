// The real clock and the installed-clock switch. The real tick sleep waits on a
// condition variable so that a stop request cuts it short.
#include "GE_Wave/ge_clock.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

class TRealClock final : public TGEClock {
 public:
  void Sleep(std::uint32_t ms) override {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  }
  void SleepUnlessStopped(std::uint32_t ms, std::stop_token stop) override {
    std::mutex mutex;
    std::condition_variable_any wake;
    std::unique_lock lock(mutex);
    wake.wait_for(lock, stop, std::chrono::milliseconds(ms), [] { return false; });
  }
};

TRealClock realClock;
std::atomic<TGEClock*> installedClock{nullptr};

}  // namespace

void SetGEClock(TGEClock* clock) { installedClock.store(clock); }

TGEClock& GEClock() {
  TGEClock* clock = installedClock.load();
  return clock ? *clock : realClock;
}
