// The exact strip in the window on the virtual output: choosing the part by mouse and spin
// boxes saves what pelomir-convert -x converts of that part, with the same trim and budget;
// the budget's cut is marked and the views hold what is converted; the overview's build
// is cancelled by a new open and by closing the window.
#include <QSignalSpy>
#include <QtTest>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "MainForm/exact_sound.h"
#include "MainForm/form_settings.h"
#include "conversion/rate_rules.h"
#include "exact_cli.h"
#include "form_harness.h"
#include "support/sound_writer.h"

using formtest::FormHarness;
using formtest::ReadAll;
using formtest::RunExactCli;
using formtest::U;
using mainform::TSelection;
using testsupport::Bytes;

namespace {

constexpr int kRateHz = 16000;
constexpr double kSeconds = 10.0;

// A spoken line's shape: 1 s of silence, 8 s of sound that swells and fades, 1 s of silence.
Bytes Line() {
  std::vector<float> samples(std::size_t(kSeconds * kRateHz), 0.0f);
  for (std::size_t i = kRateHz; i < std::size_t(9 * kRateHz); ++i) {
    const double t = double(i) / kRateHz;
    samples[i] = float(0.6 * std::sin(M_PI * (t - 1) / 8) * std::sin(2 * M_PI * (220 + 40 * t) * t));
  }
  return testsupport::WriteSound(SF_FORMAT_FLAC | SF_FORMAT_PCM_16, kRateHz, 1, samples);
}

// Ten minutes at 8000 Hz: long enough that its overview is still being built a moment after
// the open.
Bytes LongTone() {
  return testsupport::WriteSound(SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 8000, 1, testsupport::Tone(300, 8000, 600.0, 0.5));
}

std::unique_ptr<FormHarness> ExactWindow() {
  mainform::RememberExactConversion(true);
  mainform::RememberTrimSilence(false);
  mainform::RememberMaxBytes(65535);
  mainform::RememberLevelling(exact::TLevelling::Peak);  // the command line's defaults
  mainform::RememberQuantiser(exact::TQuantiserKind::Round);
  auto window = std::make_unique<FormHarness>();
  window->Form().resize(900, window->Form().height());  // a timeline wider than designed
  return window;
}

// Sends a mouse event to the timeline at column x.
void Mouse(TfrmMain& form, QEvent::Type type, int x, Qt::KeyboardModifiers modifiers = {}) {
  QWidget* timeline = form.stripPart->pbxTimeline;
  const QPointF at(x, timeline->height() / 2);
  const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent event(type, at, timeline->mapToGlobal(at), button, held, modifiers);
  QApplication::sendEvent(timeline, &event);
}

void Drag(TfrmMain& form, int fromX, int toX) {
  Mouse(form, QEvent::MouseButtonPress, fromX);
  Mouse(form, QEvent::MouseMove, (fromX + toX) / 2);
  Mouse(form, QEvent::MouseMove, toX);
  Mouse(form, QEvent::MouseButtonRelease, toX);
}

std::string Seconds(double seconds) { return QString::number(seconds, 'f', 2).toStdString(); }

// One way of choosing in the window, and the options that choose the same on the command line.
using Choose = std::function<std::vector<std::string>(TfrmMain&)>;

double At(TfrmMain& form, int x) {
  return mainform::SecondsAtColumn(x, form.stripPart->pbxTimeline->width(), kSeconds);
}

}  // namespace

Q_DECLARE_METATYPE(Choose)

class MainFormPartTest : public QObject {
  Q_OBJECT
 private slots:
  void savesWhatTheCommandLineConvertsOfTheSamePart_data();
  void savesWhatTheCommandLineConvertsOfTheSamePart();
  void marksTheBudgetsCutAndShowsWhatIsConverted();
  void aSelectionShorterThanAFrameConvertsToNothing();
  void thePreviewPlaysOnceAConversionLengthensIt();
  void theMemosQualityLineFollowsTheSelection();
  void aNewOpenSelectsAllAndKeepsTrimAndBudget();
  void aNewOpenCancelsTheOverviewOfTheFileBefore();
  void closingTheWindowCancelsTheOverview();
};

void MainFormPartTest::savesWhatTheCommandLineConvertsOfTheSamePart_data() {
  QTest::addColumn<Choose>("choose");
  QTest::newRow("drag") << Choose([](TfrmMain& form) {
    Drag(form, 200, 500);
    return std::vector<std::string>{"--start", Seconds(At(form, 200)), "--end", Seconds(At(form, 500))};
  });
  QTest::newRow("drag to the left") << Choose([](TfrmMain& form) {
    Drag(form, 640, 310);
    return std::vector<std::string>{"--start", Seconds(At(form, 310)), "--end", Seconds(At(form, 640))};
  });
  QTest::newRow("shift-click moves the nearer edge") << Choose([](TfrmMain& form) {
    Drag(form, 100, 300);
    Mouse(form, QEvent::MouseButtonPress, 700, Qt::ShiftModifier);
    return std::vector<std::string>{"--start", Seconds(At(form, 100)), "--end", Seconds(At(form, 700))};
  });
  QTest::newRow("spin boxes") << Choose([](TfrmMain& form) {
    form.stripPart->speKezdet->setValue(2.5);
    form.stripPart->speHossz->setValue(1.25);
    return std::vector<std::string>{"--start", "2.5", "--length", "1.25"};
  });
  QTest::newRow("to the sound's end") << Choose([](TfrmMain& form) {
    form.stripPart->speKezdet->setValue(7.0);  // the length shortens at the end
    return std::vector<std::string>{"--start", "7"};
  });
  QTest::newRow("double click selects all") << Choose([](TfrmMain& form) {
    Drag(form, 100, 300);
    Mouse(form, QEvent::MouseButtonDblClick, 150);
    return std::vector<std::string>{};
  });
  QTest::newRow("trimmed, in a budget, two levels a byte") << Choose([](TfrmMain& form) {
    form.rgpType->SetItemIndex(0);
    form.stripPart->speKezdet->setValue(0.5);
    form.stripPart->speHossz->setValue(6.0);
    form.stripPart->chkCsend->setChecked(true);
    form.stripPart->speMaxMeret->setValue(3000);
    return std::vector<std::string>{"-t", "0", "--start", "0.5", "--length", "6", "--trim-silence",
                                    "--max-bytes", "3000"};
  });
}

void MainFormPartTest::savesWhatTheCommandLineConvertsOfTheSamePart() {
  QFETCH(Choose, choose);
  auto window = ExactWindow();
  TfrmMain& form = window->Form();
  const QString path = window->Write("sor.flac", Line());
  window->Open(path);
  QVERIFY(form.FileAccepted());
  std::vector<std::string> options = choose(form);
  form.btnSave->click();
  QCOMPARE(window->messages, QStringList());

  options.insert(options.begin(), {"-r", std::to_string(conversion::RateHzOf(form.trbTVCFrequency->value()))});
  const QByteArray saved = ReadAll(QDir(window->Dir()).filePath("sor.bin"));
  QVERIFY(!saved.isEmpty());
  QCOMPARE(saved, RunExactCli(window->Dir(), options, path).bin);
}

void MainFormPartTest::marksTheBudgetsCutAndShowsWhatIsConverted() {
  auto window = ExactWindow();
  TfrmMain& form = window->Form();
  window->Open(window->Write("sor.flac", Line()));
  form.trbTVCFrequency->setValue(2);  // 8000 Hz, one level per byte
  mainform::TPartStrip& strip = *form.stripPart;
  strip.speKezdet->setValue(2.0);
  strip.speHossz->setValue(3.0);
  QVERIFY(!strip.pbxTimeline->Cut());
  QCOMPARE(form.pbxWav->Samples().size(), std::size_t(3 * kRateHz));

  strip.speMaxMeret->setValue(4000);  // half a second at 8000 Hz
  QCOMPARE(form.DigiSize(), 4000);
  QCOMPARE(form.lblTVCMeret->text(), U("4000 byte (levágva)"));
  QVERIFY(strip.pbxTimeline->Cut());
  QCOMPARE(*strip.pbxTimeline->Cut(), 2.5);
  // The upper view and the original hold the half second the budget keeps.
  QCOMPARE(form.pbxWav->Samples().size(), std::size_t(kRateHz / 2));
  QVERIFY(form.OrgWave());
  QCOMPARE(form.OrgWave()->FDataSize, std::uint32_t(2 * kRateHz / 2));
  form.btnPlayOrg->click();
  QVERIFY(form.OrgWave()->FPlaying);

  // The save's settings line names the part, the trim and the budget chosen, and its
  // warning the budget that cut it.
  strip.chkCsend->setChecked(true);
  form.btnSave->click();
  const QStringList saved = window->MemoLines().mid(window->MemoLines().indexOf(U("Mentve: sor.bin")));
  QCOMPARE(saved.mid(1, 3),
           (QStringList{U("Mérete: 4000 byte"),
                        U("Beállítások: 8000 Hz, 4 bit / byte + Graph. mode, Graphics 16, erősítés x1,0, pontos "
                          "átalakítás, rész 2,00-5,00 s, csend levágása, legfeljebb 4000 byte, szint: csúcs, "
                          "kvantálás: kerekítés"),
                        U("Figyelem: a digi adat legfeljebb 4000 byte lehet, a hang vége lemaradt.")}));

  strip.speMaxMeret->setValue(65535);
  QVERIFY(!strip.pbxTimeline->Cut());
  QCOMPARE(window->messages, QStringList());
}

void MainFormPartTest::aSelectionShorterThanAFrameConvertsToNothing() {
  auto window = ExactWindow();
  TfrmMain& form = window->Form();
  window->Open(window->Write("sor.flac", Line()));
  form.stripPart->speKezdet->setValue(4.0);
  form.stripPart->speHossz->setValue(0.0);
  QCOMPARE(form.DigiSize(), 0);
  QCOMPARE(form.lblTVCMeret->text(), U("0 byte"));
  // The memo says what pelomir-convert -x says of the same part.
  const QStringList memo = window->MemoLines();
  QCOMPARE(memo.mid(memo.size() - 3, 2),
           QStringList({U("Rész: 4,00-4,00 s (0,00 s)"), U("Minőség: jel/zaj nincs (csend); túlvezérelt minta: 0; csúcs: csend")}));
  QCOMPARE(memo.last(), U("Figyelem: a hang túl rövid, az eredményben nincs egyetlen hangminta sem."));
  form.btnSave->click();
  QCOMPARE(window->messages, QStringList());
  form.stripPart->speHossz->setValue(1.0);  // and back to sound
  QVERIFY(form.DigiSize() > 0);
}

// Whatever the open converted, the preview button follows the latest conversion: disabled
// while the preview is too short to play, enabled and playing once a change lengthens it.
void MainFormPartTest::thePreviewPlaysOnceAConversionLengthensIt() {
  auto window = ExactWindow();
  TfrmMain& form = window->Form();
  mainform::TPartStrip& strip = *form.stripPart;
  strip.speMaxMeret->setValue(1);  // as remembered from a run before: the open converts one byte
  window->Open(window->Write("sor.flac", Line()));
  QVERIFY(form.PreviewSize() <= 1);
  QVERIFY(!form.btnPlayTVC->isEnabled());
  strip.speMaxMeret->setValue(65535);
  QVERIFY(form.PreviewSize() > 0);
  QVERIFY(form.btnPlayTVC->isEnabled());
  form.btnPlayTVC->click();
  QVERIFY(form.TvcWave() && form.TvcWave()->Sounding());
  form.btnPlayTVC->click();  // stopped: a sounding preview plays on through changes
  strip.speHossz->setValue(0.0);
  QVERIFY(!form.btnPlayTVC->isEnabled());
  strip.speHossz->setValue(1.0);
  QVERIFY(form.btnPlayTVC->isEnabled());
}

void MainFormPartTest::theMemosQualityLineFollowsTheSelection() {
  auto window = ExactWindow();
  TfrmMain& form = window->Form();
  window->Open(window->Write("sor.flac", Line()));
  const QStringList opened = window->MemoLines();
  QCOMPARE(opened.at(opened.size() - 2), U("Rész: 0,00-10,00 s (10,00 s)"));
  form.stripPart->speKezdet->setValue(3.0);
  // The part and quality lines of the open give way to the new part's, in their place.
  const QStringList moved = window->MemoLines();
  QCOMPARE(moved.size(), opened.size());
  QCOMPARE(moved.mid(0, moved.size() - 2), opened.mid(0, opened.size() - 2));
  QCOMPARE(moved.at(moved.size() - 2), U("Rész: 3,00-10,00 s (7,00 s)"));
  QVERIFY(moved.last() != opened.last());  // the peak of 3..10 s is not that of the whole
  QVERIFY(moved.last().startsWith(opened.last().left(4)));

  // A play converts in full before the quick report of a change has been refined; the
  // next change still replaces the report the memo shows.
  form.stripPart->cmbKvantalas->setCurrentIndex(1);  // weighted: a change reports a quick result
  form.stripPart->speKezdet->setValue(4.0);
  form.btnPlayTVC->click();
  form.stripPart->speKezdet->setValue(5.0);
  QCOMPARE(window->MemoLines().size(), opened.size());
  QCOMPARE(window->MemoLines().at(opened.size() - 2), U("Rész: 5,00-10,00 s (5,00 s)"));
}

void MainFormPartTest::aNewOpenSelectsAllAndKeepsTrimAndBudget() {
  auto window = ExactWindow();
  TfrmMain& form = window->Form();
  mainform::TPartStrip& strip = *form.stripPart;
  QVERIFY(!strip.speKezdet->isEnabled());  // nothing open yet
  QVERIFY(strip.isVisible());
  window->Open(window->Write("sor.flac", Line()));
  QVERIFY(strip.speKezdet->isEnabled());
  strip.speKezdet->setValue(3.0);
  strip.chkCsend->setChecked(true);
  strip.speMaxMeret->setValue(5000);
  window->Open(window->Write("masik.flac", testsupport::WriteSound(SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 8000, 1,
                                                                     testsupport::Tone(300, 8000, 4.0, 0.5))));
  QCOMPARE(strip.Selection(), (TSelection{0, 4.0}));
  QVERIFY(strip.Part().IsWhole());
  QVERIFY(strip.chkCsend->isChecked());
  QCOMPARE(strip.speMaxMeret->value(), 5000);
  QVERIFY(form.DigiSize() <= 5000);
}

void MainFormPartTest::aNewOpenCancelsTheOverviewOfTheFileBefore() {
  auto window = ExactWindow();
  TfrmMain& form = window->Form();
  const mainform::TOverviewLoader& loader = form.stripPart->Loader();
  QSignalSpy finished(&loader, &mainform::TOverviewLoader::Finished);
  window->Open(window->Write("hosszu.flac", LongTone()));
  QCoreApplication::processEvents();  // the open's zero timer starts the build
  QCOMPARE(loader.Starts(), 1);
  QVERIFY(loader.Running());
  // The first part is converted and playable before the overview is complete.
  QVERIFY(form.DigiSize() > 0);
  QVERIFY(form.btnPlayOrg->isEnabled());
  QVERIFY(form.btnPlayTVC->isEnabled());
  const QString second = window->Write("masik.flac", testsupport::WriteSound(SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 8000,
                                                                              1, testsupport::Tone(300, 8000, 4.0, 0.5)));
  window->Open(second);
  QVERIFY(!loader.Running());  // stopped and joined by the open
  QVERIFY(finished.wait(5000));
  QTest::qWait(100);
  // Only the second file's overview arrives: the first one's result is dropped.
  QCOMPARE(finished.count(), 1);
  QCOMPARE(loader.Starts(), 2);
  QCOMPARE(form.stripPart->pbxTimeline->Overview().DecodedFrames, std::uint64_t(4 * 8000));
  QVERIFY(form.stripPart->pbxTimeline->Overview().Complete);
}

void MainFormPartTest::closingTheWindowCancelsTheOverview() {
  auto window = ExactWindow();
  TfrmMain& form = window->Form();
  window->Open(window->Write("hosszu.flac", LongTone()));
  QCoreApplication::processEvents();
  QVERIFY(form.stripPart->Loader().Running());
  form.close();
  QVERIFY(!form.stripPart->Loader().Running());
}

QTEST_MAIN(MainFormPartTest)
#include "main_form_part_test.moc"
