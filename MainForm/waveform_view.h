// A miniature of an 8-bit sample sequence (128 = silence): white box, black middle line,
// blue trace with one sample per pixel column. Keeps a copy of what it draws; no input.
#pragma once

#include <QLine>
#include <QPoint>
#include <QWidget>
#include <cstdint>
#include <span>
#include <vector>

namespace mainform {

// The middle row of a box of heightPx rows (32 for 64).
inline int MiddleRow(int heightPx) { return heightPx / 2; }

// The trace as a polyline: (0, middle row), then one point (x, y) per column x, where
// y = (255 - sample) / 4 and the sample is read at offset x * (count / widthPx). When
// count is below widthPx the offsets spread over the samples instead (x * count /
// widthPx), so a short sound still shows its shape. Empty when there is nothing to draw
// (count 0 or widthPx <= 0). Reads only samples[0 .. min(count, samples.size())).
std::vector<QPoint> WaveformTrace(std::span<const std::uint8_t> samples, std::uint32_t count,
                                  int widthPx, int heightPx);

// The trace's pixels as vertical runs (each QLine has one x). Every segment covers the
// rows from its start point up to, not including, its end point, a steep one giving the
// first half of its rows to its left column and the rest to its right one; the trace's
// last point is added, so the last column shows its sample.
std::vector<QLine> WaveformStrokes(const std::vector<QPoint>& trace);

class TWaveformView : public QWidget {
  Q_OBJECT
 public:
  explicit TWaveformView(QWidget* parent = nullptr);

  void SetSamples(std::vector<std::uint8_t> samples);
  // The same without asking for a repaint: the next paint, whenever it comes, draws them.
  void SetSamplesForNextPaint(std::vector<std::uint8_t> samples);
  // A hidden trace leaves the box plain white.
  void SetTraceShown(bool shown);

  const std::vector<std::uint8_t>& Samples() const { return samples_; }
  bool TraceShown() const { return traceShown_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::vector<std::uint8_t> samples_;
  bool traceShown_ = false;
};

}  // namespace mainform
