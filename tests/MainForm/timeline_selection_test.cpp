// The timeline's arithmetic: columns and seconds, and each way of changing the selection.
#include <QtTest>

#include "MainForm/timeline_selection.h"

using mainform::TSelection;

// Lets a TSelection be a test data column, since QFETCH goes through Qt's metatype system. The
// macro has to stand outside any namespace.
Q_DECLARE_METATYPE(TSelection)

class TimelineSelectionTest : public QObject {
  Q_OBJECT
 private slots:
  void columnsMapToSecondsOnTheStep_data() {
    QTest::addColumn<int>("x");
    QTest::addColumn<double>("seconds");
    // A 700-column timeline of a 7 s sound: 100 columns a second.
    QTest::newRow("first column") << 0 << 0.0;
    QTest::newRow("one second in") << 100 << 1.0;
    // 333 columns of 700 over 7 s give 333 * 7 / 700 = 3.33 s.
    QTest::newRow("between steps rounds") << 333 << 3.33;
    QTest::newRow("left of the timeline") << -20 << 0.0;
    // Column 900 would be 9 s; it is held to the sound's end at 7 s.
    QTest::newRow("right of the timeline") << 900 << 7.0;
  }
  void columnsMapToSecondsOnTheStep() {
    QFETCH(int, x);
    QFETCH(double, seconds);
    QCOMPARE(mainform::SecondsAtColumn(x, 700, 7.0), seconds);
    // The way back is tested only for columns on the timeline: those outside are clamped, so -20
    // becomes 0 s and cannot return to -20.
    if (x >= 0 && x <= 700) QCOMPARE(mainform::ColumnOfSeconds(seconds, 700, 7.0), x);
  }

  void editsGiveSelectionsWithinTheSound_data() {
    QTest::addColumn<TSelection>("got");
    QTest::addColumn<TSelection>("expected");
    const TSelection part{2.0, 3.0};  // 2..5 s of a 10 s sound
    // The start rounds to 1.23, and the length is what remains up to 4.5, which is 3.27.
    QTest::newRow("drag to the right") << mainform::Between(1.234, 4.5, 10) << TSelection{1.23, 3.27};
    QTest::newRow("drag to the left") << mainform::Between(4.5, 1.234, 10) << TSelection{1.23, 3.27};
    QTest::newRow("drag past the end") << mainform::Between(8, 12, 10) << TSelection{8, 2};
    // The part's edges are at 2 and 5. A click at 1 is nearer the start, which moves while the end
    // stays at 5, so the length grows to 4.
    QTest::newRow("shift-click near the start") << mainform::MovedNearerEdge(part, 1.0, 10) << TSelection{1, 4};
    // 4 lies 2 s from the start and 1 s from the end, so the end moves to 4 and the length becomes
    // 2.
    QTest::newRow("shift-click inside, nearer the end") << mainform::MovedNearerEdge(part, 4.0, 10) << TSelection{2, 2};
    QTest::newRow("shift-click past the end") << mainform::MovedNearerEdge(part, 9.0, 10) << TSelection{2, 7};
    QTest::newRow("start moves, length stays") << mainform::WithStart(part, 6, 10) << TSelection{6, 3};
    // 8.5 + 3 would reach 11.5, so the length is cut to the 1.5 s left before 10.
    QTest::newRow("start moves, length shortened at the end") << mainform::WithStart(part, 8.5, 10) << TSelection{8.5, 1.5};
    QTest::newRow("length moves the end") << mainform::WithLength(part, 1.25, 10) << TSelection{2, 1.25};
    QTest::newRow("length up to the end") << mainform::WithLength(part, 30, 10) << TSelection{2, 8};
    // The duration is rounded as well: 9.996 becomes 10, so a whole selection can be slightly
    // longer than the sound.
    QTest::newRow("whole") << mainform::Whole(9.996) << TSelection{0, 10};
  }
  void editsGiveSelectionsWithinTheSound() {
    QFETCH(TSelection, got);
    QFETCH(TSelection, expected);
    // Compared with a tolerance because lengths come from subtraction, and 4.5 - 1.23 need not
    // equal the literal 3.27 bit for bit.
    QVERIFY2(std::fabs(got.StartSeconds - expected.StartSeconds) < 1e-9, qPrintable(QString::number(got.StartSeconds)));
    QVERIFY2(std::fabs(got.LengthSeconds - expected.LengthSeconds) < 1e-9, qPrintable(QString::number(got.LengthSeconds)));
  }

  void axisTicksAreRoundAndApart_data() {
    QTest::addColumn<double>("duration");
    QTest::addColumn<double>("step");
    QTest::addColumn<int>("count");
    // 700 columns, at least 70 apart: at most 10 steps.
    QTest::newRow("3 minutes: every 30 s") << 180.0 << 30.0 << 7;
    // Ten steps at most means at least 360 s each; 600 s gives 6 steps, and the tick at 0 makes 7.
    QTest::newRow("an hour: every 10 minutes") << 3600.0 << 600.0 << 7;
    // 1.6 s over ten steps needs at least 0.16 s each; 0.2 s gives 8 steps and 9 ticks, the last
    // at the very end.
    QTest::newRow("a short line: every 0.2 s") << 1.6 << 0.2 << 9;
  }
  void axisTicksAreRoundAndApart() {
    QFETCH(double, duration);
    QFETCH(double, step);
    QFETCH(int, count);
    const std::vector<double> ticks = mainform::AxisTicks(duration, 700, 70);
    QCOMPARE(int(ticks.size()), count);
    // Each tick is compared with a multiple of the step, so an error that builds up along the axis
    // would show.
    for (std::size_t i = 0; i < ticks.size(); ++i) QVERIFY(std::fabs(ticks[i] - double(i) * step) < 1e-9);
  }
};

QTEST_MAIN(TimelineSelectionTest)
#include "timeline_selection_test.moc"
