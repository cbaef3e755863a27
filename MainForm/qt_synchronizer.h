// The sound unit's "run in the GUI thread and wait" on Qt: a blocking queued call into
// the thread of a context object. Owns no thread and runs no event loop of its own.
#pragma once

#include <QObject>
#include <functional>

#include "GE_Wave/ge_synchronizer.h"

namespace mainform {

class TQtSynchronizer final : public TGESynchronizer {
 public:
  // context lives in the GUI thread (the application object in the program) and
  // outlives every refill thread.
  explicit TQtSynchronizer(QObject* context);

  // Runs method directly when called on context's thread; otherwise queues it there and
  // waits for it.
  void Synchronize(const std::function<void()>& method) override;

 private:
  QObject* context_;
};

}  // namespace mainform
