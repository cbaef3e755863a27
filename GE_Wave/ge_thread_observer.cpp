// The installed-observer switch.
#include "GE_Wave/ge_thread_observer.h"

#include <atomic>

namespace {

// One process-wide pointer, not owned; each refill thread's constructor reads it once and keeps
// that value.
std::atomic<TGEThreadObserver*> installedObserver{nullptr};

}  // namespace

void SetGEThreadObserver(TGEThreadObserver* observer) { installedObserver.store(observer); }

TGEThreadObserver* GEThreadObserver() { return installedObserver.load(); }
