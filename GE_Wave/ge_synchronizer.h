// "Run this in the GUI thread and wait for it": how a refill thread gets its pass run
// where every wave lives. The program installs one implementation; nothing here runs
// an event loop.
#pragma once

#include <functional>

class TGESynchronizer {
 public:
  virtual ~TGESynchronizer() = default;
  // Called on a refill thread; runs method in the GUI thread and returns once it has run.
  // May return without running it when the GUI side shuts down. The method never throws:
  // the refill thread catches its pass's exceptions inside it.
  virtual void Synchronize(const std::function<void()>& method) = 0;
};

// The program's GUI thread; nullptr = none installed (refill threads then make no passes).
// Install before the first streaming wave plays; uninstall only when no refill thread runs.
void SetGESynchronizer(TGESynchronizer* synchronizer);
TGESynchronizer* GESynchronizer();
