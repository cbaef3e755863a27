// The waveform view: the sample-to-pixel maths as a plain function, and the pixels the
// view paints from it (white box, black middle line, blue trace).
#include <QImage>
#include <QList>
#include <QPoint>
#include <QtTest>
#include <algorithm>
#include <vector>

#include "MainForm/waveform_view.h"

using mainform::TWaveformView;
using mainform::WaveformStrokes;
using mainform::WaveformTrace;

namespace {

using Samples = std::vector<std::uint8_t>;

// Samples whose value at every multiple of `stride` differs from its neighbours, so a
// trace that reads the wrong offsets shows it.
Samples Marked(std::size_t count, std::size_t stride) {
  Samples s(count, 128);
  // 37 and 256 share no factor, so the marked values run through 256 steps before they repeat, and
  // two marks in a row differ: 0, 37, 74, 111, 148, 185, 222, then 259 % 256 = 3.
  for (std::size_t i = 0; i < count; i += stride) s[i] = static_cast<std::uint8_t>((i / stride * 37) % 256);
  return s;
}

// Builds the expected trace independently of WaveformTrace: a start point on the middle row of
// column 0, then one point per column. The quarter scale maps 255 to row 0 and 0 to row 63,
// whatever the height. The samples must reach index (columns - 1) * step, for example 299 * 3 =
// 897 for 300 columns at step 3.
QList<QPoint> TraceFor(const Samples& samples, std::size_t step, int columns, int height) {
  QList<QPoint> trace{QPoint(0, height / 2)};
  for (int x = 0; x < columns; ++x) trace.append(QPoint(x, (255 - samples[x * step]) / 4));
  return trace;
}

QList<QPoint> AsList(const std::vector<QPoint>& points) { return QList<QPoint>(points.begin(), points.end()); }

const QColor kWhite(255, 255, 255);
const QColor kBlack(0, 0, 0);
const QColor kBlue(0, 0, 255);

// Renders the widget through grab(), so no window has to be shown. Converting to RGB32 gives the
// result the same format as the images built by hand below, which QImage's comparison needs. The
// tests address the picture by widget coordinates, so they count on a device pixel ratio of 1.
QImage Paint(const Samples& samples, int width, int height, bool shown = true) {
  TWaveformView view;
  view.resize(width, height);
  view.SetSamples(samples);
  view.SetTraceShown(shown);
  return view.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

}  // namespace

// The macro specialises a Qt template, so it has to stand at global scope, outside the unnamed
// namespace. It lets Samples be the type of a test data column.
Q_DECLARE_METATYPE(Samples)

class WaveformViewTest : public QObject {
  Q_OBJECT
 private slots:
  // Qt Test pairs a slot with its data by name: the slot runs once for each row its _data twin
  // adds. Renaming one without the other breaks the pair.
  void traceReadsOneSamplePerColumn_data();
  void traceReadsOneSamplePerColumn();
  void strokesLeaveOutEachSegmentsEndPoint_data();
  void strokesLeaveOutEachSegmentsEndPoint();
  void paintsWhiteBoxBlackMiddleLineAndBlueTrace();
  void traceStartsWithAVerticalStrokeFromTheMiddleLine_data();
  void traceStartsWithAVerticalStrokeFromTheMiddleLine();
  void staysWhiteWithoutATrace_data();
  void staysWhiteWithoutATrace();
};

void WaveformViewTest::traceReadsOneSamplePerColumn_data() {
  QTest::addColumn<Samples>("samples");
  QTest::addColumn<int>("width");
  QTest::addColumn<int>("height");
  QTest::addColumn<QList<QPoint>>("expected");

  // 1000 / 300 is 3 in whole numbers, so the last column reads 299 * 3 = 897 and the samples after
  // it are not drawn.
  const Samples thousand = Marked(1000, 3);
  QTest::newRow("1000 samples in 300 px read offsets 0, 3, ..., 897")
      << thousand << 300 << 64 << TraceFor(thousand, 3, 300, 64);
  // 262144 / 300 is 873.8, cut to 873. A step rounded up to 874 would read other offsets from
  // column 1 on.
  const Samples big = Marked(262144, 873);
  QTest::newRow("262144 samples in 300 px end at offset 873 x 299")
      << big << 300 << 64 << TraceFor(big, 873, 300, 64);
  const Samples wide = Marked(1000, 2);
  QTest::newRow("a 500 px box reads every second sample") << wide << 500 << 64 << TraceFor(wide, 2, 500, 64);
  QTest::newRow("rows do not depend on the height: 255 top, 128 at 31, 0 at 63")
      << Samples{255, 128, 0} << 3 << 200 << QList<QPoint>{{0, 100}, {0, 0}, {1, 31}, {2, 63}};
  // Two samples over four columns make the whole-number step 0, so here a sample covers several
  // columns: columns 0 and 1 show the first, 2 and 3 the second.
  QTest::newRow("fewer samples than columns spread over the width")
      << Samples{255, 0} << 4 << 64 << QList<QPoint>{{0, 32}, {0, 0}, {1, 0}, {2, 63}, {3, 63}};
  // Not even the start point on the middle row is expected, so an empty trace means an empty list.
  QTest::newRow("no samples draw nothing") << Samples{} << 300 << 64 << QList<QPoint>{};
  QTest::newRow("a box of no width draws nothing") << Samples{1, 2, 3} << 0 << 64 << QList<QPoint>{};
}

void WaveformViewTest::traceReadsOneSamplePerColumn() {
  QFETCH(Samples, samples);
  QFETCH(int, width);
  QFETCH(int, height);
  QFETCH(QList<QPoint>, expected);
  QCOMPARE(AsList(WaveformTrace(samples, static_cast<std::uint32_t>(samples.size()), width, height)), expected);
}

void WaveformViewTest::strokesLeaveOutEachSegmentsEndPoint_data() {
  QTest::addColumn<QList<QPoint>>("trace");
  QTest::addColumn<QList<QLine>>("expected");
  // The stroke from (0, 32) to (0, 0) stops at row 1, because the next one begins at (0, 0). The
  // final point has no successor and so gets a stroke of its own, one pixel long.
  QTest::newRow("the first stroke runs up from the middle line, the last point is drawn")
      << QList<QPoint>{{0, 32}, {0, 0}, {1, 0}}
      << QList<QLine>{{0, 32, 0, 1}, {0, 0, 0, 0}, {1, 0, 1, 0}};
  // From (0, 31) to (1, 41) there are ten rows without the end point: 31 to 35 stay in column 0
  // and 36 to 40 go to column 1.
  QTest::newRow("a steep segment gives the first half of its rows to its left column")
      << QList<QPoint>{{0, 32}, {0, 31}, {1, 41}}
      << QList<QLine>{{0, 32, 0, 32}, {0, 31, 0, 35}, {1, 36, 1, 40}, {1, 41, 1, 41}};
  // From (0, 33) up to (1, 30) the rows are 33, 32 and 31: two stay on the left, one goes to the
  // right. An upward run keeps its direction, so its y1 is greater than its y2.
  QTest::newRow("an odd number of rows leaves the larger half on the left, also upwards")
      << QList<QPoint>{{0, 32}, {0, 33}, {1, 30}}
      << QList<QLine>{{0, 32, 0, 32}, {0, 33, 0, 32}, {1, 31, 1, 31}, {1, 30, 1, 30}};
  // With a single row to share out, the right column's half is empty and yields no stroke at all.
  QTest::newRow("a step of one row stays in the start column")
      << QList<QPoint>{{0, 32}, {0, 31}, {1, 32}, {2, 32}}
      << QList<QLine>{{0, 32, 0, 32}, {0, 31, 0, 31}, {1, 32, 1, 32}, {2, 32, 2, 32}};
  QTest::newRow("no trace, no strokes") << QList<QPoint>{} << QList<QLine>{};
}

void WaveformViewTest::strokesLeaveOutEachSegmentsEndPoint() {
  QFETCH(QList<QPoint>, trace);
  QFETCH(QList<QLine>, expected);
  const std::vector<QLine> strokes = WaveformStrokes(std::vector<QPoint>(trace.begin(), trace.end()));
  QCOMPARE(QList<QLine>(strokes.begin(), strokes.end()), expected);
}

void WaveformViewTest::paintsWhiteBoxBlackMiddleLineAndBlueTrace() {
  const Samples samples = Marked(1000, 3);
  const QImage image = Paint(samples, 300, 64);

  // Every column shows its own sample ...
  for (int x = 0; x < 300; ++x) QCOMPARE(image.pixelColor(x, (255 - samples[x * 3]) / 4), kBlue);
  // ... and the whole picture is the strokes in blue over the black middle row on white.
  QImage expected(300, 64, QImage::Format_RGB32);
  // A new QImage has undefined pixels, so the fill must come first. The black row follows and the
  // blue runs last, as the trace covers the middle line where they meet.
  expected.fill(kWhite);
  for (int x = 0; x < 300; ++x) expected.setPixelColor(x, 32, kBlack);
  // The picture is derived from the two functions that the tests above check against written-out
  // values, so this one is about the painting. The runs are vertical, which is why x1 alone gives
  // the column; min and max cope with runs that go up.
  for (const QLine& run : WaveformStrokes(WaveformTrace(samples, 1000, 300, 64)))
    for (int y = std::min(run.y1(), run.y2()); y <= std::max(run.y1(), run.y2()); ++y)
      expected.setPixelColor(run.x1(), y, kBlue);
  QCOMPARE(image, expected);
}

void WaveformViewTest::traceStartsWithAVerticalStrokeFromTheMiddleLine_data() {
  QTest::addColumn<int>("firstSample");
  QTest::newRow("loud first sample goes up to row 0") << 255;
  QTest::newRow("quiet first sample goes down to row 63") << 0;
  QTest::newRow("silence sits one row above the middle line") << 128;
}

void WaveformViewTest::traceStartsWithAVerticalStrokeFromTheMiddleLine() {
  QFETCH(int, firstSample);
  // Equal samples keep the trace flat after its first stroke, so column 0 holds nothing but the
  // way from the middle row to the sample's row.
  Samples samples(600, static_cast<std::uint8_t>(firstSample));
  const QImage image = Paint(samples, 300, 64);
  const int firstRow = (255 - firstSample) / 4;
  for (int row = 0; row < 64; ++row) {
    // The stroke includes both ends: rows 0 to 32 for 255, 32 to 63 for 0, and 31 to 32 for 128,
    // where (255 - 128) / 4 is 31.
    const bool onStroke = row >= std::min(firstRow, 32) && row <= std::max(firstRow, 32);
    QCOMPARE(image.pixelColor(0, row), onStroke ? kBlue : kWhite);
  }
}

void WaveformViewTest::staysWhiteWithoutATrace_data() {
  QTest::addColumn<Samples>("samples");
  QTest::addColumn<bool>("shown");
  QTest::newRow("trace hidden") << Marked(1000, 3) << false;
  QTest::newRow("no samples") << Samples{} << true;
}

void WaveformViewTest::staysWhiteWithoutATrace() {
  QFETCH(Samples, samples);
  QFETCH(bool, shown);
  const QImage image = Paint(samples, 300, 64, shown);
  // The expected picture is plain white, so the black middle line has to be absent too when there
  // is no trace to show.
  QImage white(image.size(), image.format());
  white.fill(kWhite);
  QCOMPARE(image, white);
}

// A widget needs a QApplication, which this macro creates. The moc file is included below because
// the Q_OBJECT class is defined in this source file.
QTEST_MAIN(WaveformViewTest)
#include "waveform_view_test.moc"
