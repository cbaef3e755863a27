// Blocking queued calls: the refill thread waits while the GUI thread runs its pass.
#include "MainForm/qt_synchronizer.h"

#include <QMetaObject>
#include <QThread>

namespace mainform {

TQtSynchronizer::TQtSynchronizer(QObject* context) : context_(context) {}

void TQtSynchronizer::Synchronize(const std::function<void()>& method) {
  if (QThread::currentThread() == context_->thread()) {
    method();  // a blocking queued call into one's own thread would deadlock
    return;
  }
  QMetaObject::invokeMethod(context_, [&method] { method(); }, Qt::BlockingQueuedConnection);
}

}  // namespace mainform
