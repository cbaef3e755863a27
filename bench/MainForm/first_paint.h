// Shows a top-level widget and runs the event loop until its first paint pass is done.
// Measures nothing itself: the caller puts its clock around the call.
#pragma once

#include <QWidget>
#include <chrono>

namespace windowbench {

// Shows window and processes events until the pass in which the window got its first
// QEvent::Paint has returned, so the children painted in that pass and the flush to the
// backing store are included. False when no paint came within limit.
bool ShowAndAwaitFirstPaint(QWidget& window,
                            std::chrono::milliseconds limit = std::chrono::milliseconds(5000));

// Counts the paint events one widget receives, for checking that a timed step painted.
class PaintCounter {
 public:
  explicit PaintCounter(QWidget& widget);
  ~PaintCounter();
  PaintCounter(const PaintCounter&) = delete;
  PaintCounter& operator=(const PaintCounter&) = delete;

  int Count() const;

 private:
  class Filter;
  QWidget& widget_;
  Filter* filter_;
};

}  // namespace windowbench
