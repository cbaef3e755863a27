// The installed GUI-thread synchronizer: a process-wide pointer, read by refill threads.
#include "GE_Wave/ge_synchronizer.h"

#include <atomic>

namespace {
std::atomic<TGESynchronizer*> installedSynchronizer{nullptr};
}  // namespace

void SetGESynchronizer(TGESynchronizer* synchronizer) { installedSynchronizer.store(synchronizer); }

TGESynchronizer* GESynchronizer() { return installedSynchronizer.load(); }
