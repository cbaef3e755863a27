// A virtual clock, a GUI-thread queue and a thread observer in one, installed together, so
// refill threads run in virtual time: their tick sleeps block until the test advances the
// clock, and their passes wait in a queue that the test thread (the GUI thread here)
// drains. GUI-thread sleeps return at once and are only counted.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <mutex>
#include <stdexcept>
#include <stop_token>
#include <thread>

#include "GE_Wave/GE_Wave.h"

namespace gewavetest {

class VirtualScheduler final : public TGEClock, public TGESynchronizer, public TGEThreadObserver {
 public:
  VirtualScheduler() : guiThread_(std::this_thread::get_id()) {
    SetGEClock(this);
    SetGESynchronizer(this);
    SetGEThreadObserver(this);
  }
  // Every wave must be gone: waits for the last refill body, then uninstalls.
  ~VirtualScheduler() override {
    {
      std::lock_guard lock(mutex_);
      shuttingDown_ = true;
    }
    changed_.notify_all();
    WaitUntil([this] { return RunningBodies() == 0; });
    SetGEThreadObserver(nullptr);
    SetGESynchronizer(nullptr);
    SetGEClock(nullptr);
  }

  // Refill thread bodies still running, and those parked by Suspend and not yet released.
  std::size_t RunningBodies() const { return runningBodies_.load(); }
  std::size_t ParkedBodies() const { return parkedBodies_.load(); }

  void BodyStarted() override { ++runningBodies_; }
  void BodyParked() override { ++parkedBodies_; }
  void BodyReleased() override { --parkedBodies_; }
  void BodyEnded() override { --runningBodies_; }

  void Sleep(std::uint32_t ms) override { SleepUnlessStopped(ms, std::stop_token{}); }

  void SleepUnlessStopped(std::uint32_t ms, std::stop_token stop) override {
    if (std::this_thread::get_id() == guiThread_) {
      std::lock_guard lock(mutex_);
      guiSleptMs_ += ms;
      return;
    }
    Sleeper sleeper;
    {
      std::lock_guard lock(mutex_);
      sleeper.deadlineMs = nowMs_ + ms;
      sleepers_.push_back(&sleeper);
      ++blockedSleepers_;
    }
    // Registered without the lock held: it may run at once when stop is already requested.
    std::stop_callback onStop(stop, [this, &sleeper] {
      {
        std::lock_guard lock(mutex_);
        ReleaseLocked(sleeper);
      }
      changed_.notify_all();
    });
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return sleeper.released; });
    sleepers_.remove(&sleeper);
  }

  void Synchronize(const std::function<void()>& method) override {
    if (std::this_thread::get_id() == guiThread_) {
      method();
      return;
    }
    Call call{&method};
    std::unique_lock lock(mutex_);
    if (shuttingDown_) return;
    queue_.push_back(&call);
    changed_.notify_all();
    changed_.wait(lock, [&] { return call.done || shuttingDown_; });
    if (!call.done) queue_.erase(std::find(queue_.begin(), queue_.end(), &call));
  }

  // Test side (the GUI thread) ----------------------------------------------------------

  // Moves virtual time on; tick sleeps that are due return.
  void Advance(std::uint32_t ms) {
    {
      std::lock_guard lock(mutex_);
      nowMs_ += ms;
      for (Sleeper* sleeper : sleepers_) {
        if (sleeper->deadlineMs <= nowMs_) ReleaseLocked(*sleeper);
      }
    }
    changed_.notify_all();
  }

  // Runs the passes the refill threads have asked for; returns how many ran.
  int RunPending() {
    int ran = 0;
    for (;;) {
      Call* call = nullptr;
      {
        std::lock_guard lock(mutex_);
        if (queue_.empty()) return ran;
        call = queue_.front();
        queue_.pop_front();
      }
      (*call->method)();
      {
        std::lock_guard lock(mutex_);
        call->done = true;
      }
      changed_.notify_all();
      ++ran;
    }
  }

  // Waits (in real time, a few microseconds normally) until every refill body is blocked
  // where only the test can move it on: a tick sleep, a queued pass or a suspension.
  void Settle() {
    WaitUntil([this] {
      const std::size_t bodies = RunningBodies();
      const std::size_t parked = ParkedBodies();
      std::size_t blocked = 0;
      std::size_t queued = 0;
      {
        std::lock_guard lock(mutex_);
        blocked = blockedSleepers_;
        queued = queue_.size();
      }
      return bodies == parked + blocked + queued &&
             bodies == RunningBodies() && parked == ParkedBodies();
    });
  }

  // One tick of ms virtual milliseconds with every pass it triggers run; returns the passes.
  int Tick(std::uint32_t ms = 100) {
    Settle();
    Advance(ms);
    Settle();
    int passes = 0;
    while (int ran = RunPending()) {
      passes += ran;
      Settle();
    }
    return passes;
  }

  std::size_t QueuedPasses() {
    std::lock_guard lock(mutex_);
    return queue_.size();
  }
  std::uint64_t GuiSleptMs() {
    std::lock_guard lock(mutex_);
    return guiSleptMs_;
  }

 private:
  struct Sleeper {
    std::uint64_t deadlineMs = 0;
    bool released = false;
  };
  struct Call {
    const std::function<void()>* method;
    bool done = false;
  };

  void ReleaseLocked(Sleeper& sleeper) {
    if (sleeper.released) return;
    sleeper.released = true;
    --blockedSleepers_;
  }

  // A guard against a hang, not a timing assertion: a broken thread fails the test.
  template <class Predicate>
  static void WaitUntil(Predicate done) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
      if (std::chrono::steady_clock::now() > giveUp) {
        throw std::runtime_error("refill threads did not settle");
      }
      std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
  }

  const std::thread::id guiThread_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::uint64_t nowMs_ = 0;
  std::uint64_t guiSleptMs_ = 0;
  std::list<Sleeper*> sleepers_;
  std::size_t blockedSleepers_ = 0;
  std::deque<Call*> queue_;
  bool shuttingDown_ = false;
  std::atomic<std::size_t> runningBodies_{0};
  std::atomic<std::size_t> parkedBodies_{0};
};

}  // namespace gewavetest
