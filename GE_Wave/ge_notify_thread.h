// TGEWaveNotifyThread: the clock of a streaming wave. Every FInterval ms it has the GUI
// thread run one refill pass of its wave (through TGESynchronizer) and waits for it.
// It never touches the wave itself outside that pass; it holds no sound data.
#pragma once

#include <cstdint>
#include <memory>
#include <thread>

class TGEWave;

class TGEWaveNotifyThread {
 public:
  // Starts running at once, one priority step below normal where the system allows.
  // GUI thread only, like every other member.
  explicit TGEWaveNotifyThread(TGEWave* Wave);
  // Ends the thread: it makes no further pass. Joins it, unless it waits in Synchronize
  // for this very (GUI) thread; then it ends by itself once that call returns.
  ~TGEWaveNotifyThread();
  TGEWaveNotifyThread(const TGEWaveNotifyThread&) = delete;
  TGEWaveNotifyThread& operator=(const TGEWaveNotifyThread&) = delete;

  // No ticks while suspended; a pass already asked for still runs.
  void Suspend();
  void Resume();
  bool Suspended() const;

  TGEWave* FWave = nullptr;         // not owned; null once the thread has let go of it
  std::uint32_t FInterval = 100;    // ms slept before each pass

  struct TShared;  // what the body shares with the GUI thread

 private:
  void UpdateWave();
  static void Execute(std::shared_ptr<TShared> shared, std::uint32_t intervalMs,
                      std::stop_token stop);

  std::shared_ptr<TShared> FShared;
  std::jthread FBody;
};
