// The exact strip on its own: its controls before and after an open, selecting by mouse
// and spin boxes, its remembered settings, and the overview's background build.
#include <QSignalSpy>
#include <QtTest>
#include <atomic>
#include <chrono>
#include <thread>

#include "MainForm/form_settings.h"
#include "MainForm/part_strip.h"

using mainform::TPartStrip;
using mainform::TSelection;

namespace {

QString U(const char* utf8) { return QString::fromUtf8(utf8); }

// A sound in memory, read in order; each read may wait a while, and reads are counted.
struct Memory final : exact::TSeekableMono {
  std::uint64_t frameCount;
  std::uint64_t position = 0;
  std::chrono::microseconds perRead{0};
  // Belongs to the test, so the total can still be read after the source is gone. It is atomic
  // because the overview build reads in the background while the test looks at the count.
  std::atomic<std::uint64_t>* framesRead;

  Memory(std::uint64_t frames, std::chrono::microseconds wait, std::atomic<std::uint64_t>* read)
      : frameCount(frames), perRead(wait), framesRead(read) {}
  // Clamping keeps position at or below frameCount, so the unsigned subtraction in ReadMono cannot
  // wrap around. Seeking to 90000 in 80000 frames lands on 80000, where the next read gives 0.
  bool SeekFrame(std::uint64_t frame) override {
    position = std::min(frame, frameCount);
    return true;
  }
  std::size_t ReadMono(std::span<float> out) override {
    if (perRead.count() > 0) std::this_thread::sleep_for(perRead);
    // The last read comes up short: at position 77824 of 80000, a request for 4096 frames gets
    // 2176.
    const std::size_t got = std::size_t(std::min<std::uint64_t>(out.size(), frameCount - position));
    // The sign follows the absolute frame number, even frames negative and odd ones positive, so
    // the samples are the same whatever the read size or seek.
    for (std::size_t i = 0; i < got; ++i) out[i] = (position + i) % 2 ? 0.5f : -0.5f;
    position += got;
    *framesRead += got;
    return got;
  }
};

// Each call of the returned opener makes a new source at frame 0. The counter is captured by
// reference, so sources from one opener add to the same total.
exact::TMonoOpener Opener(std::uint64_t frames, std::atomic<std::uint64_t>& read,
                          std::chrono::microseconds wait = {}) {
  return [frames, &read, wait] { return std::make_unique<Memory>(frames, wait, &read); };
}

// Sends a mouse event to the timeline at column x.
void Mouse(TPartStrip& strip, QEvent::Type type, int x, Qt::KeyboardModifiers modifiers = {}) {
  QWidget* timeline = strip.pbxTimeline;
  const QPointF at(x, timeline->height() / 2);
  // Qt separates the button that caused an event from the buttons held during it. A move has no
  // causing button but the left one is held; a release is caused by the left button, which is then
  // no longer held.
  const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent event(type, at, timeline->mapToGlobal(at), button, held, modifiers);
  // Delivered synchronously, so the strip has already reacted when the caller goes on to its
  // checks.
  QApplication::sendEvent(timeline, &event);
}

// Checks that the selection and the two spin boxes tell the same story. A failure returns from
// this helper only; the calling test carries on, though it is still recorded as failed.
void CompareSelection(const TPartStrip& strip, TSelection expected) {
  QVERIFY2(std::fabs(strip.Selection().StartSeconds - expected.StartSeconds) < 1e-9,
           qPrintable(QString::number(strip.Selection().StartSeconds)));
  QVERIFY2(std::fabs(strip.Selection().LengthSeconds - expected.LengthSeconds) < 1e-9,
           qPrintable(QString::number(strip.Selection().LengthSeconds)));
  QCOMPARE(strip.speKezdet->value(), expected.StartSeconds);
  QCOMPARE(strip.speHossz->value(), expected.LengthSeconds);
}

}  // namespace

class PartStripTest : public QObject {
  Q_OBJECT
 private slots:
  // Qt Test runs this before each test function. The settings outlive a strip, so without the
  // reset the values stored by the trimming test would reach the tests after it.
  void init() {
    mainform::RememberTrimSilence(false);
    mainform::RememberMaxBytes(65535);
  }

  void controlsAreNamedByTheirLabelsAndWaitForASound() {
    TPartStrip strip;
    QCOMPARE(strip.lblKezdet->text(), U("Kezdet"));
    QCOMPARE(strip.lblHossz->text(), U("Hossz"));
    QCOMPARE(strip.chkCsend->text(), U("Csend levágása"));
    QCOMPARE(strip.lblMaxMeret->text(), U("Max. méret"));
    QCOMPARE(strip.speKezdet->accessibleName(), strip.lblKezdet->text());
    QCOMPARE(strip.speHossz->accessibleName(), strip.lblHossz->text());
    QCOMPARE(strip.chkCsend->accessibleName(), strip.chkCsend->text());
    QCOMPARE(strip.speMaxMeret->accessibleName(), strip.lblMaxMeret->text());
    QCOMPARE(strip.pbxTimeline->accessibleName(), U("A teljes hang idővonala"));
    QCOMPARE(strip.prbOverview->accessibleName(), U("Az idővonal beolvasása"));
    QVERIFY(!strip.speKezdet->isEnabled());
    QVERIFY(!strip.speHossz->isEnabled());
    QVERIFY(!strip.pbxTimeline->isEnabled());
    // Trimming and the size limit are settings that do not depend on a sound, so they can be used
    // before an open.
    QVERIFY(strip.chkCsend->isEnabled());
    QVERIFY(strip.speMaxMeret->isEnabled());
    QCOMPARE(strip.speMaxMeret->value(), 65535);
    QCOMPARE(strip.speKezdet->singleStep(), 0.01);
  }

  void mouseAndSpinBoxesSelect() {
    TPartStrip strip;
    strip.resize(774 + 100, strip.height());  // timeline 839 px wide
    std::atomic<std::uint64_t> read = 0;
    strip.OpenSound(10.0, Opener(80000, read), 8000, 80000);
    const int width = strip.pbxTimeline->width();
    // Expected times come from the width the timeline really has, so the checks do not rest on an
    // exact layout.
    const auto at = [&](int x) { return mainform::SecondsAtColumn(x, width, 10.0); };
    // Created after the open, so that only changes made by the steps below are counted.
    QSignalSpy changed(&strip, &TPartStrip::PartChanged);
    QVERIFY(strip.Part().IsWhole());

    Mouse(strip, QEvent::MouseButtonPress, 300);
    Mouse(strip, QEvent::MouseMove, 400);
    QCOMPARE(changed.count(), 0);  // a drag converts when it ends
    Mouse(strip, QEvent::MouseMove, 500);
    Mouse(strip, QEvent::MouseButtonRelease, 500);
    QCOMPARE(changed.count(), 1);
    CompareSelection(strip, {at(300), at(500) - at(300)});
    // A part holds its end as a point in the sound, while a selection holds a length, hence
    // at(500) here and a difference above.
    QCOMPARE(strip.Part().StartSeconds, at(300));
    QCOMPARE(*strip.Part().EndSeconds, at(500));

    Mouse(strip, QEvent::MouseButtonPress, 100, Qt::ShiftModifier);  // nearer the start
    CompareSelection(strip, {at(100), at(500) - at(100)});
    // Column 450 is 350 columns from the start at 100 but 50 from the end at 500, so the end
    // moves. Each shift-press is a change by itself, without a release, which brings the count
    // from 1 to 3.
    Mouse(strip, QEvent::MouseButtonPress, 450, Qt::ShiftModifier);  // nearer the end
    CompareSelection(strip, {at(100), at(450) - at(100)});
    QCOMPARE(changed.count(), 3);

    // The selection was about 4.17 s long, but only 1.5 s remain after 8.5 s in a 10 s sound.
    strip.speKezdet->setValue(8.5);  // the length stays, shortened at the end
    CompareSelection(strip, {8.5, 1.5});
    strip.speKezdet->setValue(2.0);
    strip.speHossz->setValue(1.25);
    CompareSelection(strip, {2.0, 1.25});
    // Three setValue calls add exactly three signals: a start that also shortens the length must
    // still announce one change.
    QCOMPARE(changed.count(), 6);

    Mouse(strip, QEvent::MouseButtonDblClick, 10);
    CompareSelection(strip, {0, 10});
    QVERIFY(strip.Part().IsWhole());
  }

  void trimAndBudgetAreRememberedBetweenRuns() {
    {
      // This strip is destroyed before the next is built, so the later one can only get its values
      // from the stored settings.
      TPartStrip strip;
      QSignalSpy changed(&strip, &TPartStrip::PartChanged);
      strip.chkCsend->setChecked(true);
      strip.speMaxMeret->setValue(8168);
      QCOMPARE(changed.count(), 2);
      QCOMPARE(strip.MaxBytes(), 8168u);
      QVERIFY(strip.TrimSilence());
    }
    TPartStrip later;
    QVERIFY(later.chkCsend->isChecked());
    QCOMPARE(later.speMaxMeret->value(), 8168);
  }

  void overviewOfANewOpenReplacesAnUnfinishedOne() {
    TPartStrip strip;
    std::atomic<std::uint64_t> slowRead = 0;
    std::atomic<std::uint64_t> read = 0;
    // An hour at 8000 Hz read 4096 frames per millisecond would take seven seconds.
    const std::uint64_t hour = 3600ull * 8000;
    strip.OpenSound(3600.0, Opener(hour, slowRead, std::chrono::milliseconds(1)), 8000, hour);
    QVERIFY(strip.prbOverview->isVisibleTo(&strip));
    // Attached before the second open, so a result delivered late by the first build would be
    // counted too.
    QSignalSpy finished(&strip.Loader(), &mainform::TOverviewLoader::Finished);
    strip.OpenSound(4.0, Opener(32000, read), 8000, 32000);
    // Taken as soon as the second open returns. The equality check further down therefore demands
    // that the first build had stopped reading by then, not merely that it stops eventually.
    const std::uint64_t slowReadAtCancel = slowRead;
    QVERIFY(slowReadAtCancel < hour);
    QVERIFY(finished.wait(5000));
    QCOMPARE(finished.count(), 1);
    // 4 s at 8000 Hz is 32000 frames, which identifies the result as the second sound's.
    QCOMPARE(strip.pbxTimeline->Overview().DecodedFrames, 32000u);
    QVERIFY(!strip.prbOverview->isVisibleTo(&strip));
    QCOMPARE(slowRead.load(), slowReadAtCancel);  // the cancelled build read no more
    // Keeps the event loop running a little longer, so a stray signal from the first build has the
    // chance to arrive.
    QTest::qWait(100);
    QCOMPARE(finished.count(), 1);  // and delivered nothing
  }

  void overviewCorrectsAnEstimatedLength() {
    TPartStrip strip;
    std::atomic<std::uint64_t> read = 0;
    // The file states 12 s; 10 s really decode.
    strip.OpenSound(12.0, Opener(80000, read), 8000, 96000);
    QSignalSpy changed(&strip, &TPartStrip::PartChanged);
    QSignalSpy finished(&strip.Loader(), &mainform::TOverviewLoader::Finished);
    QVERIFY(finished.wait(5000));
    // 96000 stated frames gave 12 s; the build counts 80000, and 80000 / 8000 is 10 s. The
    // untouched selection shrinks along with the duration and still counts as whole, with a single
    // change announced.
    QCOMPARE(strip.pbxTimeline->Duration(), 10.0);
    CompareSelection(strip, {0, 10});
    QVERIFY(strip.Part().IsWhole());
    QCOMPARE(changed.count(), 1);
  }

  void closingCancelsAndDisables() {
    TPartStrip strip;
    std::atomic<std::uint64_t> read = 0;
    // Slow and long enough that the build is still under way when the sound is closed on the next
    // line.
    strip.OpenSound(3600.0, Opener(3600ull * 8000, read, std::chrono::milliseconds(1)), 8000, 3600ull * 8000);
    strip.CloseSound();
    // No event loop runs in between, so the loader must report that it has stopped by the time
    // CloseSound returns.
    QVERIFY(!strip.Loader().Running());
    QVERIFY(!strip.speKezdet->isEnabled());
    QCOMPARE(strip.pbxTimeline->Duration(), 0.0);
  }
};

QTEST_MAIN(PartStripTest)
#include "part_strip_test.moc"
