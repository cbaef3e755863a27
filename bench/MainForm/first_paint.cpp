// The paint watch: an event filter on the window that notes its first QEvent::Paint.
#include "first_paint.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

namespace windowbench {

class PaintCounter::Filter : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++count;
    return false;  // only watches; the widget still paints
  }
  int count = 0;
};

PaintCounter::PaintCounter(QWidget& widget) : widget_(widget), filter_(new Filter) {
  widget_.installEventFilter(filter_);
}

PaintCounter::~PaintCounter() {
  widget_.removeEventFilter(filter_);
  delete filter_;
}

int PaintCounter::Count() const { return filter_->count; }

bool ShowAndAwaitFirstPaint(QWidget& window, std::chrono::milliseconds limit) {
  PaintCounter paints(window);
  const auto deadline = std::chrono::steady_clock::now() + limit;
  window.show();
  // A paint delivered inside show() already ran its whole pass.
  while (paints.Count() == 0) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
  }
  return true;
}

}  // namespace windowbench
