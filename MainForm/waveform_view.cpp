// The waveform view: the maths in WaveformTrace, the paint only draws its result.
#include "MainForm/waveform_view.h"

#include <QPainter>
#include <algorithm>

namespace mainform {

std::vector<QPoint> WaveformTrace(std::span<const std::uint8_t> samples, std::uint32_t count,
                                  int widthPx, int heightPx) {
  const std::uint64_t available = std::min<std::uint64_t>(count, samples.size());
  if (available == 0 || widthPx <= 0) return {};
  const auto width = static_cast<std::uint64_t>(widthPx);
  const std::uint64_t step = available / width;
  std::vector<QPoint> trace;
  trace.reserve(static_cast<std::size_t>(std::min(width, available)) + 1);
  trace.emplace_back(0, MiddleRow(heightPx));
  for (std::uint64_t x = 0; x < width; ++x) {
    const std::uint64_t offset = step > 0 ? x * step : x * available / width;
    if (offset >= available) break;
    trace.emplace_back(static_cast<int>(x), (255 - samples[offset]) / 4);
  }
  return trace;
}

TWaveformView::TWaveformView(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TWaveformView::SetSamples(std::vector<std::uint8_t> samples) {
  samples_ = std::move(samples);
  update();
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
    if (!traceShown_) return;
    const std::vector<QPoint> trace =
        WaveformTrace(samples_, static_cast<std::uint32_t>(samples_.size()), width(), height());
    if (trace.empty()) return;
    const int middle = MiddleRow(height());
    painter.setPen(QPen(Qt::black, 0));
    painter.drawLine(0, middle, width(), middle);
    painter.setPen(QPen(QColor(0, 0, 255), 0));
    painter.drawPolyline(trace.data(), static_cast<int>(trace.size()));
  } catch (...) {
  }
}

}  // namespace mainform
