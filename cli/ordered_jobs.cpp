// Work on many items by a few threads (see ordered_jobs.h). Items are handed out one at a
// time from a shared counter, so a slow item never holds up the others' threads.
#include "cli/ordered_jobs.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace cli {

void RunInOrder(std::size_t count, unsigned jobs, const std::function<void(std::size_t)>& work,
                const std::function<void(std::size_t)>& done) {
  const std::size_t threadCount = std::min<std::size_t>(std::max(jobs, 1u), count);
  if (threadCount <= 1) {
    for (std::size_t i = 0; i < count; ++i) {
      work(i);
      done(i);
    }
    return;
  }

  std::atomic<std::size_t> next{0};
  std::mutex mutex;                   // guards finished and failure
  std::condition_variable finishedOne;
  std::vector<bool> finished(count, false);
  std::exception_ptr failure;
  std::size_t failedItem = count;
  auto worker = [&] {
    for (std::size_t i = next++; i < count; i = next++) {
      std::exception_ptr thrown;
      try {
        work(i);
      } catch (...) {
        thrown = std::current_exception();
      }
      if (thrown) next = count;  // hand out nothing more
      const std::lock_guard lock(mutex);
      finished[i] = true;
      if (thrown && i < failedItem) {
        failure = thrown;
        failedItem = i;
      }
      finishedOne.notify_one();
    }
  };

  std::vector<std::thread> threads;
  threads.reserve(threadCount);
  for (std::size_t t = 0; t < threadCount; ++t) threads.emplace_back(worker);
  std::exception_ptr doneFailure;
  for (std::size_t i = 0; i < count; ++i) {
    {
      std::unique_lock lock(mutex);
      finishedOne.wait(lock, [&] { return bool(finished[i]); });
      if (failedItem <= i) break;
    }
    try {
      done(i);
    } catch (...) {
      doneFailure = std::current_exception();
      next = count;  // hand out nothing more
      break;
    }
  }
  for (std::thread& thread : threads) thread.join();
  if (failure) std::rethrow_exception(failure);
  if (doneFailure) std::rethrow_exception(doneFailure);
}

}  // namespace cli
