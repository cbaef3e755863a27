// The waveform view: the maths in WaveformTrace, the paint only draws its result.
#include "MainForm/waveform_view.h"

#include <QPainter>
#include <algorithm>
#include <cstdlib>

namespace mainform {

// Reduces 8-bit samples to a polyline with about one point per pixel column, splits that into
// vertical runs, and draws the runs over a white box with a black middle line. The two free
// functions depend on their arguments alone, so they work without a widget. The widget holds just
// the samples and whether the trace is shown; each paint that shows the trace computes it afresh
// for the current size.
std::vector<QPoint> WaveformTrace(std::span<const std::uint8_t> samples, std::uint32_t count,
                                  int widthPx, int heightPx) {
  const std::uint64_t available = std::min<std::uint64_t>(count, samples.size());
  if (available == 0 || widthPx <= 0) return {};
  const auto width = static_cast<std::uint64_t>(widthPx);
  // Whole division: 1000 samples over 300 columns give a step of 3, so the last column reads
  // sample 897 and the few after it are not shown. With 100 samples the step is 0, and column 299
  // reads 299 * 100 / 300 = 99.
  const std::uint64_t step = available / width;
  std::vector<QPoint> trace;
  trace.reserve(static_cast<std::size_t>(std::min(width, available)) + 1);
  trace.emplace_back(0, MiddleRow(heightPx));
  for (std::uint64_t x = 0; x < width; ++x) {
    const std::uint64_t offset = step > 0 ? x * step : x * available / width;
    if (offset >= available) break;
    // The row depends on the sample alone, not on heightPx: 255 gives row 0, 128 row 31 and 0 row
    // 63, which spans a box 64 rows high.
    trace.emplace_back(static_cast<int>(x), (255 - samples[offset]) / 4);
  }
  return trace;
}

std::vector<QLine> WaveformStrokes(const std::vector<QPoint>& trace) {
  std::vector<QLine> runs;
  if (trace.empty()) return runs;
  // A segment gives at most two runs and the last point one more, so this is enough.
  runs.reserve(2 * trace.size());
  for (std::size_t i = 1; i < trace.size(); ++i) {
    const QPoint from = trace[i - 1];
    const QPoint to = trace[i];
    const int rows = std::abs(to.y() - from.y());
    const int direction = to.y() >= from.y() ? 1 : -1;
    if (rows <= 1 || from.x() == to.x()) {
      // Flat or vertical: the start column only, the end point left out.
      const int last = rows == 0 ? from.y() : to.y() - direction;
      runs.emplace_back(from.x(), from.y(), from.x(), last);
      continue;
    }
    // From row 10 to row 15 there are 5 rows: the left column takes 10 to 12, the right one 13 and
    // 14, and row 15 is left to the next segment or the closing point.
    const int leftRows = (rows + 1) / 2;
    runs.emplace_back(from.x(), from.y(), from.x(), from.y() + direction * (leftRows - 1));
    runs.emplace_back(to.x(), from.y() + direction * leftRows, to.x(), to.y() - direction);
  }
  runs.emplace_back(trace.back(), trace.back());
  return runs;
}

TWaveformView::TWaveformView(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TWaveformView::SetSamples(std::vector<std::uint8_t> samples) {
  samples_ = std::move(samples);
  update();
}

void TWaveformView::SetSamplesForNextPaint(std::vector<std::uint8_t> samples) {
  samples_ = std::move(samples);
}

void TWaveformView::SetTraceShown(bool shown) {
  traceShown_ = shown;
  update();
}

void TWaveformView::paintEvent(QPaintEvent*) {
  // A failing paint keeps what it drew so far; nothing may leave the event handler.
  try {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    // Leaves after the white fill, since Qt does not clear this widget's background.
    if (!traceShown_) return;
    const std::vector<QPoint> trace =
        WaveformTrace(samples_, static_cast<std::uint32_t>(samples_.size()), width(), height());
    if (trace.empty()) return;
    const int middle = MiddleRow(height());
    // Width 0 is Qt's cosmetic pen, one pixel wide under any scaling.
    painter.setPen(QPen(Qt::black, 0));
    painter.drawLine(0, middle, width() - 1, middle);
    const std::vector<QLine> strokes = WaveformStrokes(trace);
    painter.setPen(QPen(QColor(0, 0, 255), 0));
    painter.drawLines(strokes.data(), static_cast<int>(strokes.size()));
  } catch (...) {
  }
}

}  // namespace mainform
