// The sleeps of the sound unit, behind an interface so that tests can drive time.
// The real clock sleeps the calling thread; it keeps no time of its own.
#pragma once

#include <cstdint>
#include <stop_token>

class TGEClock {
 public:
  virtual ~TGEClock() = default;
  // The short waits of the GUI thread (1 ms, 10 ms) and the refill thread's tick.
  virtual void Sleep(std::uint32_t ms) = 0;
  // The refill thread's tick: as Sleep, but returns early once stop is requested, so a
  // wave can end its thread without waiting out a tick. The default ignores stop.
  virtual void SleepUnlessStopped(std::uint32_t ms, std::stop_token stop) {
    (void)stop;
    Sleep(ms);
  }
};

// nullptr = the real clock. Install before any wave exists; uninstall after the last.
void SetGEClock(TGEClock* clock);
TGEClock& GEClock();
