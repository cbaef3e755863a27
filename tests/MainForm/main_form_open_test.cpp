// The open flow: its end states (enabled controls, memo, messages, labels, views) for
// every way an open can end, and the rate step and skip factor a file's rate gives.
#include <QtTest>

#include "conversion/conversion_error.h"
#include "conversion/sample_input.h"
#include "form_harness.h"

using formtest::FormHarness;
using formtest::ReadErrorFor;
using formtest::U;
using formtest::Output;
using testsupport::Bytes;
using testsupport::CanonicalWav;

namespace {

// The texts follow the order in which LabelsOf lists the labels, so a change to that order has to
// be made in both lists and in the row that spells out its labels itself.
const QStringList kNoLabels{"", "", "", "", "", ""};
// One converted byte per sample: the 1000-byte ramp at 8 bits gives "1000 byte" with the skip
// factor at 1. The labels also stay like this when a later open fails or is refused.
const QStringList kAcceptedLabels{U("Eredeti wav:"), U("8000 Hz / 8 bit"), U("TVC: "),
                                  U("4 bit"),        U("Méret:"),          U("1000 byte")};

// The text the sound unit raises for a file, prefixed as the window shows it.
QString WaveBlockErrorFor(const QString& path) {
  // The virtual output is installed only around the construction of the device and is gone again
  // before the file is loaded.
  dsound::InstallVirtualOutput(std::make_unique<dsound::VirtualOutput>());
  int window = 0;  // any non-null handle will do
  TGEDirectSound device(&window, true);
  dsound::UninstallVirtualOutput();
  try {
    // Running the real loader on the same file yields the expected text, so the test does not
    // repeat the sound unit's wording.
    device.LoadWave(QFile::encodeName(path).toStdString(), false, true);
  } catch (const std::exception& e) {
    return U("Hiba a DirecSound Wave inicializáláskor. ") + QString::fromUtf8(e.what());
  }
  // An empty result means that the load raised nothing. The caller checks for this, so a file that
  // unexpectedly loads is reported there and not as a puzzling message mismatch.
  return QString();
}

// Reads the six label texts in one fixed order, so that a single comparison covers them all.
QStringList LabelsOf(TfrmMain& form) {
  return {form.lblOrgWaveInfo->text(), form.lblWaveInfo->text(),      form.lblTVCWavLabel->text(),
          form.lblTVCWavInfo->text(),  form.lblTVCMeretLabel->text(), form.lblTVCMeret->text()};
}

}  // namespace

// Qt Test runs each _data slot first and then calls the slot of the same name once per row. Every
// test body builds its own FormHarness, so no window carries over from one row to the next.
class MainFormOpenTest : public QObject {
  Q_OBJECT
 private slots:
  void endsInTheDesignedState_data();
  void endsInTheDesignedState();
  void cancellingTheDialogChangesNothing();
  void setsTheRateStepFromTheFilesRate_data();
  void setsTheRateStepFromTheFilesRate();
  void movingTheRateLooksForTheSkipFactor_data();
  void movingTheRateLooksForTheSkipFactor();
  void makesTwoFreshWavesForEveryAcceptedFile();
  void describesAFileAlikeWithAndWithoutSound_data();
  void describesAFileAlikeWithAndWithoutSound();
  void refusesAHugeFileByItsHeader_data();
  void refusesAHugeFileByItsHeader();
};

// The scenario text selects the branch in the test body and must match it letter for letter: an
// unknown key would open no file at all. The row name only serves the report.
void MainFormOpenTest::endsInTheDesignedState_data() {
  QTest::addColumn<QString>("scenario");
  QTest::addColumn<QList<bool>>("enabled");  // save, play original, play preview, skip, gain, rate
  QTest::addColumn<QStringList>("memo");
  QTest::addColumn<bool>("messageExpected");
  QTest::addColumn<QStringList>("labels");
  QTest::addColumn<bool>("viewsDrawn");

  const QString info = U("Mérete: 1000 byte; 8000 Hz/8 bit");
  QTest::newRow("accepted") << "accepted" << QList<bool>{true, true, true, true, true, true}
                            << QStringList{U("Beolvasva: a.wav"), info} << false << kAcceptedLabels << true;
  // 262145 is 256 * 1024 + 1, so this file is one byte over the limit that the message names.
  QTest::newRow("refused too large")
      << "too large" << QList<bool>{false, false, false, false, false, false}
      << QStringList{U("Beolvasva: big.wav"), U("Mérete: 262145 byte; 8000 Hz/8 bit - Túl nagy fájl!")} << true
      << kNoLabels << false;
  // The size counts bytes of data, not samples: at 16 bits the same 1000 bytes hold half as many
  // samples, yet the line still says 1000.
  QTest::newRow("refused not 8-bit")
      << "not 8-bit" << QList<bool>{false, false, false, false, false, false}
      << QStringList{U("Beolvasva: wide.wav"), U("Mérete: 1000 byte; 8000 Hz/16 bit - Nem 8 bites hangminta!")}
      << true << kNoLabels << false;
  // This open ends quietly: the memo keeps the first line only and no message is shown.
  QTest::newRow("no original wave: the file went after the read")
      << "no original wave" << QList<bool>{false, false, false, false, false, false}
      << QStringList{U("Beolvasva: gone.wav")} << false << kNoLabels << false;
  QTest::newRow("no sound output: converts, saves, plays nothing")
      << "no sound output" << QList<bool>{true, false, false, true, true, true}
      << QStringList{U("Beolvasva: a.wav"), info, U("Nincs elérhető hangkimenet: a lejátszás nem lehetséges.")}
      << false << kAcceptedLabels << true;
  QTest::newRow("an error inside the wave block")
      << "wave error" << QList<bool>{false, false, false, false, false, false}
      << QStringList{U("Beolvasva: short.wav")} << true << kNoLabels << false;
  // Only saving is switched off. The labels, the views and both play buttons still belong to the
  // file accepted before, while the memo is down to one empty line.
  QTest::newRow("a read failure after an accepted file keeps its sound playable")
      << "read failure" << QList<bool>{false, true, true, true, true, true} << QStringList{""} << true
      << kAcceptedLabels << true;
  // The refusal clears the views but leaves the labels of a.wav standing, so here the labels do
  // not describe the file named in the memo.
  QTest::newRow("a refusal after an accepted file keeps the skip factor enabled")
      << "refused after accepted" << QList<bool>{false, false, false, true, false, false}
      << QStringList{U("Beolvasva: big.wav"), U("Mérete: 262145 byte; 8000 Hz/8 bit - Túl nagy fájl!")} << true
      << kAcceptedLabels << false;
  // With zero bytes of data the two labels about the original stay empty, while the converted side
  // is still described, as 0 byte. Saving, gain and rate remain available.
  QTest::newRow("an accepted file without sound buffers converts but plays nothing")
      << "no buffers" << QList<bool>{true, false, false, false, true, true}
      << QStringList{U("Beolvasva: empty.wav"), U("Mérete: 0 byte; 8000 Hz/8 bit")} << false
      << QStringList{"", "", U("TVC: "), U("4 bit"), U("Méret:"), U("0 byte")} << false;
}

void MainFormOpenTest::endsInTheDesignedState() {
  QFETCH(QString, scenario);
  QFETCH(QList<bool>, enabled);
  QFETCH(QStringList, memo);
  QFETCH(bool, messageExpected);
  QFETCH(QStringList, labels);
  QFETCH(bool, viewsDrawn);

  // The output has to be chosen before the form exists, so this one scenario is decided here and
  // not in the branches below.
  FormHarness harness(scenario == "no sound output" ? Output::None : Output::Virtual);
  TfrmMain& form = harness.Form();
  const QString accepted = harness.Write("a.wav", CanonicalWav(formtest::Ramp(1000)));
  const QString big = harness.Write("big.wav", CanonicalWav(formtest::Ramp(262145)));
  // Stays empty in the scenarios without a message, where the comparison below uses an empty list
  // instead.
  QString expectedMessage;
  if (scenario == "accepted" || scenario == "no sound output") {
    harness.Open(accepted);
  } else if (scenario == "too large") {
    harness.Open(big);
    expectedMessage = U("Túl nagy fájl. Maximum 256 kbyte méretű fájl nyitható meg..");
  } else if (scenario == "not 8-bit") {
    harness.Open(harness.Write("wide.wav", CanonicalWav(formtest::Ramp(1000), 1, 8000, 16)));
    expectedMessage = U("Ez nem 8 bites hangfájl. Csak 8 bites hangfájl tölthető be konvertálásra.");
  } else if (scenario == "no original wave") {
    const QString gone = harness.Write("gone.wav", CanonicalWav(formtest::Ramp(1000)));
    // The file disappears once it has been read, before the sound unit looks for it.
    QObject::connect(form.Memo, &QPlainTextEdit::textChanged, &form, [&] {
      // The handler runs inside the memo's change signal, so the file is gone before the open
      // continues. The prefix test ignores changes that leave the memo without its first line,
      // such as a clear.
      if (form.Memo->toPlainText().startsWith("Beolvasva")) QFile::remove(gone);
    });
    harness.Open(gone);
  } else if (scenario == "wave error") {
    // A RIFF tag and a little-endian size of 4, with nothing after them: the four announced bytes
    // are not there.
    const QString shortFile = harness.Write("short.wav", Bytes{'R', 'I', 'F', 'F', 4, 0, 0, 0});
    expectedMessage = WaveBlockErrorFor(shortFile);
    QVERIFY(!expectedMessage.isEmpty());
    harness.Open(shortFile);
  } else if (scenario == "read failure") {
    harness.Open(accepted);
    const QString missing = harness.Dir() + "/missing.wav";
    expectedMessage = ReadErrorFor(missing);
    QVERIFY(!expectedMessage.isEmpty());
    harness.Open(missing);
    // The name moves on to the file that could not be read, although the sound still held is that
    // of a.wav.
    QCOMPARE(form.FileName(), QString("missing.wav"));
  } else if (scenario == "refused after accepted") {
    harness.Open(accepted);
    harness.Open(big);
    expectedMessage = U("Túl nagy fájl. Maximum 256 kbyte méretű fájl nyitható meg..");
  } else if (scenario == "no buffers") {
    harness.Open(harness.Write("empty.wav", CanonicalWav({})));
  }

  // The order must match the comment on the "enabled" column.
  const QList<bool> actual{form.btnSave->isEnabled(),      form.btnPlayOrg->isEnabled(),
                           form.btnPlayTVC->isEnabled(),   form.speSkipBytes->isEnabled(),
                           form.trbLoudness->isEnabled(),  form.trbTVCFrequency->isEnabled()};
  QCOMPARE(actual, enabled);
  // These three controls stay enabled however the open ends, so they need no column.
  QVERIFY(form.btnOpen->isEnabled());
  QVERIFY(form.rgpType->isEnabled());
  QVERIFY(form.rgpGraphMode->isEnabled());
  QCOMPARE(harness.MemoLines(), memo);
  // Comparing the whole list also catches a message shown twice or one raised by the first of two
  // opens.
  QCOMPARE(harness.messages, messageExpected ? QStringList{expectedMessage} : QStringList{});
  QCOMPARE(LabelsOf(form), labels);
  QCOMPARE(formtest::DrawsSomething(form.pbxWav), viewsDrawn);
  QCOMPARE(formtest::DrawsSomething(form.pbxTVCWav), viewsDrawn);
}

void MainFormOpenTest::cancellingTheDialogChangesNothing() {
  FormHarness harness;
  harness.Open(harness.Write("a.wav", CanonicalWav(formtest::Ramp(1000))));
  const QStringList memo = harness.MemoLines();
  // An empty path stands for a cancelled dialog.
  harness.Open(QString());
  QCOMPARE(harness.MemoLines(), memo);
  QVERIFY(harness.Form().btnSave->isEnabled());
  QVERIFY(harness.Form().btnPlayTVC->isEnabled());
  QCOMPARE(harness.Form().FileName(), QString("a.wav"));
}

// Steps 0 to 3 play at 2000, 4000, 8000 and 12000 Hz. A file at one of these rates gets its own
// step; the other rates listed get step 1.
void MainFormOpenTest::setsTheRateStepFromTheFilesRate_data() {
  QTest::addColumn<int>("rateHz");
  QTest::addColumn<int>("rateStep");
  QTest::newRow("2000 Hz plays at 2000 Hz") << 2000 << 0;
  QTest::newRow("4000 Hz plays at 4000 Hz") << 4000 << 1;
  QTest::newRow("8000 Hz plays at 8000 Hz") << 8000 << 2;
  QTest::newRow("12000 Hz plays at 12000 Hz") << 12000 << 3;
  QTest::newRow("16000 Hz gets 4000 Hz") << 16000 << 1;
  QTest::newRow("22050 Hz gets 4000 Hz") << 22050 << 1;
  QTest::newRow("44100 Hz gets 4000 Hz") << 44100 << 1;
}

void MainFormOpenTest::setsTheRateStepFromTheFilesRate() {
  QFETCH(int, rateHz);
  QFETCH(int, rateStep);
  FormHarness harness;
  TfrmMain& form = harness.Form();
  form.speSkipBytes->setValue(5);  // the open puts 1 over whatever was there
  harness.Open(harness.Write("r.wav", CanonicalWav(formtest::Ramp(1200), 1, std::uint32_t(rateHz))));
  QCOMPARE(form.trbTVCFrequency->value(), rateStep);
  QCOMPARE(form.speSkipBytes->value(), 1);
  QCOMPARE(form.trbLoudness->value(), 0);
  // With skip factor 1 every sample is converted, even when the step is slower than the file: a
  // 16000 Hz file set to 4000 Hz still gives 1200 bytes.
  QCOMPARE(int(form.DigiSize()), 1200);
}

void MainFormOpenTest::movingTheRateLooksForTheSkipFactor_data() {
  QTest::addColumn<int>("rateHz");
  QTest::addColumn<int>("rateStep");
  QTest::addColumn<int>("skipFactor");
  // The value must differ from every real factor in the table, or a row could not tell a found
  // factor from a kept one.
  constexpr int kKept = 7;  // no factor found: the hand-set value stays
  const struct {
    int rateHz;
    int factors[4];
  } table[] = {
      {2000, {1, kKept, kKept, kKept}}, {4000, {2, 1, kKept, kKept}},  {8000, {4, 2, 1, kKept}},
      {12000, {6, 3, kKept, 1}},        {16000, {8, 4, 2, kKept}},     {22050, {kKept, kKept, kKept, kKept}},
      {44100, {kKept, kKept, kKept, kKept}},
  };
  // A factor is expected only where the file's rate is a whole multiple of the step's rate: 12000
  // / 4000 gives 3, but 12000 / 8000 is 1.5 and keeps the hand-set value.
  for (const auto& row : table)
    for (int step = 0; step < 4; ++step)
      QTest::addRow("%d Hz file at step %d gets %s", row.rateHz, step,
                    row.factors[step] == kKept ? "no factor" : qPrintable(QString::number(row.factors[step])))
          << row.rateHz << step << row.factors[step];
}

void MainFormOpenTest::movingTheRateLooksForTheSkipFactor() {
  QFETCH(int, rateHz);
  QFETCH(int, rateStep);
  QFETCH(int, skipFactor);
  FormHarness harness;
  TfrmMain& form = harness.Form();
  harness.Open(harness.Write("r.wav", CanonicalWav(formtest::Ramp(1200), 1, std::uint32_t(rateHz))));
  // The remainder keeps the detour within steps 0 to 3: for step 3 it goes to 0.
  form.trbTVCFrequency->setValue((rateStep + 1) % 4);  // so that the next move is a change
  // Set after the detour, because that move may itself find a factor and overwrite the value.
  form.speSkipBytes->setValue(7);
  form.trbTVCFrequency->setValue(rateStep);
  QCOMPARE(form.speSkipBytes->value(), skipFactor);
  // The division truncates: a factor of 3 gives 400 bytes, and the kept 7 gives 171.
  QCOMPARE(int(form.DigiSize()), 1200 / skipFactor);  // the move converted with it
  QVERIFY(harness.messages.isEmpty());
}

void MainFormOpenTest::makesTwoFreshWavesForEveryAcceptedFile() {
  FormHarness harness;
  TfrmMain& form = harness.Form();
  harness.Open(harness.Write("a.wav", CanonicalWav(formtest::Ramp(1000), 1, 8000)));
  QVERIFY(form.OrgWave() && form.TvcWave());
  QVERIFY(form.OrgWave() != form.TvcWave());
  QCOMPARE(form.OrgWave()->FFilePath, form.TvcWave()->FFilePath);
  form.btnPlayOrg->click();
  const auto silent = [](const std::vector<std::int16_t>& frames) {
    return std::all_of(frames.begin(), frames.end(), [](std::int16_t v) { return v == 0; });
  };
  // Proves that the wave really sounds, without which the silence expected after the next open
  // would prove nothing. An empty block counts as silent and fails here too.
  QVERIFY(!silent(harness.Sound().Advance(512)));
  // The next file releases the playing waves, which silences them, before it makes its own.
  harness.Open(harness.Write("b.wav", CanonicalWav(formtest::Ramp(500), 1, 4000)));
  QVERIFY(silent(harness.Sound().Advance(512)));
  // The waves are fetched from the form again, since the open has released the earlier ones.
  QCOMPARE(form.OrgWave()->SamplesPerSec, 4000u);
  QCOMPARE(form.TvcWave()->SamplesPerSec, 4000u);
}

void MainFormOpenTest::describesAFileAlikeWithAndWithoutSound_data() {
  QTest::addColumn<bool>("withSound");
  QTest::addColumn<QByteArray>("file");
  QTest::addColumn<QString>("line");
  Bytes shortFmt = testsupport::FmtBody(1, 22050, 8);
  // The bit depth is the last two bytes of a 16-byte fmt body, so cutting it to 14 leaves the rate
  // readable. The missing depth is reported as 0 bit and refused as not 8-bit.
  shortFmt.resize(14);  // a rate, but no bit depth
  const Bytes shortFmtFile =
      testsupport::Riff({testsupport::Chunk("fmt ", shortFmt), testsupport::Chunk("data", {1, 2, 3, 4})});
  const Bytes noFmtFile = testsupport::Riff({testsupport::Chunk("data", {1, 2, 3, 4})});
  const auto bytes = [](const Bytes& b) { return QByteArray(reinterpret_cast<const char*>(b.data()), qsizetype(b.size())); };
  for (const bool withSound : {true, false}) {
    const char* output = withSound ? "with sound output" : "without sound output";
    QTest::addRow("a 14-byte fmt block, %s", output)
        << withSound << bytes(shortFmtFile) << U("Mérete: 4 byte; 22050 Hz/0 bit - Nem 8 bites hangminta!");
    QTest::addRow("no fmt block, %s", output)
        << withSound << bytes(noFmtFile) << U("Mérete: 4 byte; 0 Hz/0 bit - Nem 8 bites hangminta!");
  }
}

// The information line describes the file by one reading of its fmt block, whether or
// not there is sound output to make waves.
void MainFormOpenTest::describesAFileAlikeWithAndWithoutSound() {
  QFETCH(bool, withSound);
  QFETCH(QByteArray, file);
  QFETCH(QString, line);
  FormHarness harness(withSound ? Output::Virtual : Output::None);
  harness.Open(harness.Write("odd.wav", Bytes(file.begin(), file.end())));
  // Guards the access to the second line below, which needs at least two entries.
  QVERIFY(harness.MemoLines().size() >= 2);
  QCOMPARE(harness.MemoLines().at(1), line);
  QCOMPARE(harness.messages,
           QStringList{U("Ez nem 8 bites hangfájl. Csak 8 bites hangfájl tölthető be konvertálásra.")});
}

void MainFormOpenTest::refusesAHugeFileByItsHeader_data() {
  QTest::addColumn<bool>("withSound");
  QTest::newRow("with sound output") << true;
  QTest::newRow("without sound output") << false;
}

// A sparse 2 GiB file whose data chunk fills it: the designed line and refusal, and none
// of its samples are read.
void MainFormOpenTest::refusesAHugeFileByItsHeader() {
  QFETCH(bool, withSound);
  FormHarness harness(withSound ? Output::Virtual : Output::None);
  // The data chunk declares 4294967295 bytes, more than the file will hold, so the size in the
  // memo has to come from the file's real length.
  const Bytes head = testsupport::Riff({testsupport::Chunk("fmt ", testsupport::FmtBody(1, 8000, 8)),
                                        testsupport::Chunk("data", {}, 0xFFFFFFFF)});
  const QString path = harness.Write("huge.wav", head);
  // The cast comes before the shift because 2 << 30 does not fit a 32-bit int. Of the 2147483648
  // bytes, 44 are headers (12 for RIFF, 24 for fmt, 8 for the data chunk's header), which leaves
  // the 2147483604 expected below.
  QVERIFY(QFile::resize(path, qint64(2) << 30));
  harness.Open(path);
  // Only the first two lines are compared, so any further line does not matter here.
  QCOMPARE(harness.MemoLines().mid(0, 2),
           (QStringList{U("Beolvasva: huge.wav"), U("Mérete: 2147483604 byte; 8000 Hz/8 bit - Túl nagy fájl!")}));
  QCOMPARE(harness.messages, QStringList{U("Túl nagy fájl. Maximum 256 kbyte méretű fájl nyitható meg..")});
  QVERIFY(harness.Form().Samples().empty());
  QVERIFY(!harness.Form().btnSave->isEnabled());
}

QTEST_MAIN(MainFormOpenTest)
#include "main_form_open_test.moc"
