// The window's exact mode ("Pontos átalakítás") on the virtual output: the box and its
// remembered state, the open flow for any sound file, playing, caching, saving, and the
// designed path left as it was while the box is unchecked.
#include <QtTest>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "MainForm/exact_sound.h"
#include "MainForm/form_settings.h"
#include "conversion/digi_file.h"
#include "conversion/rate_rules.h"
#include "exact/exact_pipeline.h"
#include "exact/exact_texts.h"
#include "exact/sound_decoder.h"
#include "exact_cli.h"
#include "form_harness.h"
#include "support/bound_socket.h"
#include "support/sound_writer.h"
#include "support/stereo.h"
#include "support/wav_builder.h"

using formtest::BytesOf;
using formtest::CliRun;
using formtest::FormHarness;
using formtest::Output;
using formtest::ReadAll;
using formtest::RunExactCli;
using formtest::U;
using testsupport::Bytes;

namespace {

QString Line(const std::string& utf8) { return QString::fromStdString(utf8); }

// The window's opened sound when it is the exact kind; null otherwise.
const mainform::TExactSound* ExactSoundOf(const TfrmMain& form) {
  return dynamic_cast<const mainform::TExactSound*>(form.OpenedSound());
}

// A window whose chkExact starts as given, as after a run that left it so.
std::unique_ptr<FormHarness> Window(bool exact, Output output = Output::Virtual) {
  mainform::RememberExactConversion(exact);
  mainform::RememberLevelling(exact::TLevelling::Peak);
  mainform::RememberQuantiser(exact::TQuantiserKind::Round);
  return std::make_unique<FormHarness>(output);
}

// 16-bit 44.1 kHz stereo: a tone on the left, a quieter other tone on the right.
Bytes StereoWav16(double seconds) {
  std::vector<float> frames;
  const int rateHz = 44100;
  for (int i = 0; i < int(seconds * rateHz); ++i) {
    frames.push_back(float(0.6 * std::sin(2 * M_PI * 440.0 * i / rateHz)));
    frames.push_back(float(0.3 * std::sin(2 * M_PI * 1000.0 * i / rateHz)));
  }
  return testsupport::WriteSound(SF_FORMAT_WAV | SF_FORMAT_PCM_16, rateHz, 2, frames);
}

Bytes MonoFlac(int rateHz, double seconds) {
  return testsupport::WriteSound(SF_FORMAT_FLAC | SF_FORMAT_PCM_16, rateHz, 1,
                                 testsupport::Tone(300.0, rateHz, seconds, 0.5));
}

// A tone that grows louder to its end, so its peak lies past what a cut output holds.
Bytes RisingFlac(int rateHz, double seconds) {
  std::vector<float> samples = testsupport::Tone(300.0, rateHz, seconds, 1.0);
  for (std::size_t i = 0; i < samples.size(); ++i)
    samples[i] *= float(0.05 + 0.9 * double(i) / double(samples.size()));
  return testsupport::WriteSound(SF_FORMAT_FLAC | SF_FORMAT_PCM_16, rateHz, 1, samples);
}

// What the exact library makes of the file with these settings, as pelomir-convert -x
// calls it: a pipeline of its own for this rate and layout alone.
exact::TExactResult Reference(const QString& path, int rateStep, int digiType, int graphMode, int gainStep,
                              bool forSave, exact::TExactSettings settings = {}) {
  exact::TExactRequest request;
  request.TvcRateHz = conversion::RateHzOf(rateStep);
  request.Layout = {digiType, graphMode, forSave};
  request.Settings = settings;
  request.Settings.GainStep = gainStep;
  return exact::TExactPipeline::OpenFile(QFile::encodeName(path).toStdString()).Convert(request);
}

// The reference for the window's controls; quantiser replaces the strip's when given.
exact::TExactResult ReferenceOf(TfrmMain& form, const QString& path, bool forSave,
                                std::optional<exact::TQuantiserKind> quantiser = std::nullopt) {
  exact::TExactSettings settings;
  settings.Level = exact::TLevelling(form.stripPart->cmbSzint->currentIndex());
  settings.Quantiser = quantiser.value_or(exact::TQuantiserKind(form.stripPart->cmbKvantalas->currentIndex()));
  return Reference(path, form.trbTVCFrequency->value(), form.rgpType->ItemIndex(), form.rgpGraphMode->ItemIndex(),
                   form.trbLoudness->value(), forSave, settings);
}

// A tone with a few loud clicks in it, so the loud levelling and the weighted search each
// give bytes of their own.
Bytes ClickedTone(double seconds) {
  const int rateHz = 22050;
  std::vector<float> samples = testsupport::Tone(350.0, rateHz, seconds, 0.4);
  for (std::size_t i = 0; i < samples.size(); i += std::size_t(rateHz / 4)) samples[i] = 0.95f;
  return testsupport::WriteSound(SF_FORMAT_WAV | SF_FORMAT_PCM_16, rateHz, 1, samples);
}

std::vector<std::int16_t> Pcm16Values(const std::vector<float>& samples) {
  std::vector<std::int16_t> values;
  for (const float s : samples) values.push_back(std::int16_t(std::clamp(std::lround(32767.0 * s), -32768L, 32767L)));
  return values;
}

}  // namespace

class MainFormExactTest : public QObject {
  Q_OBJECT
 private slots:
  void remembersTheBoxBetweenRuns();
  void offersSoundFilesFirstInTheOpenDialogWhenChecked();
  void acceptsAnySoundTheExactPathReads_data();
  void acceptsAnySoundTheExactPathReads();
  void playsTheOriginalAtItsRateAndThePreviewAtTheTvcRate();
  void redoesOnlyTheStagesASettingNeeds();
  void readsOnlyWhatTheRateAndLayoutTake();
  void tellsOfDamageALaterReadMeets();
  void savesTheBytesOfTheCommandLinesExactConversion();
  void savesTheCommandLinesBytesForEachLevelAndQuantiser_data();
  void savesTheCommandLinesBytesForEachLevelAndQuantiser();
  void remembersTheLevelAndQuantiserBetweenRuns();
  void refreshesTheQualityLineAndGainOnEveryChange();
  void roundsAtOnceAndSearchesOnceTheControlsRest();
  void saysTheWholeFilesPeakOnceTheTimelineHasReadIt();
  void cutsALongOutputAsTheDesignedPathDoes();
  void togglingTheBoxReopensTheOpenFile();
  void offersTheExactModeInTheDesignedRefusal_data();
  void offersTheExactModeInTheDesignedRefusal();
  void refusesAnUnreadableFileAndLeavesNothingAccepted_data();
  void refusesAnUnreadableFileAndLeavesNothingAccepted();
  void convertsAndSavesWithoutSoundOutput();
  void uncheckedAnEightBitFileGoesTheDesignedWay();
};

void MainFormExactTest::remembersTheBoxBetweenRuns() {
  for (const bool checked : {true, false}) {
    {
      auto window = Window(!checked);
      QCOMPARE(window->Form().chkExact->isChecked(), !checked);
      window->Form().chkExact->click();
      QCOMPARE(window->Form().chkExact->isChecked(), checked);
    }
    FormHarness restarted;
    QCOMPARE(restarted.Form().chkExact->isChecked(), checked);
  }
}

void MainFormExactTest::offersSoundFilesFirstInTheOpenDialogWhenChecked() {
  const QString wavFilter = U("WAV hangfájlok (*.[wW][aA][vV])");
  const QString patterns = U("(*.[wW][aA][vV] *.[aA][iI][fF][fF] *.[aA][iI][fF] *.[fF][lL][aA][cC] "
                             "*.[oO][gG][gG] *.[oO][gG][aA] *.[oO][pP][uU][sS] *.[mM][pP]3)");
  const QString allFiles = U("Minden fájl (*)");
  auto window = Window(false);
  // Unticked, the designed filter comes first and the other sound files are still offered.
  QCOMPARE(window->Form().OpenDialogFilters(),
           QStringList({wavFilter, U("Hangfájlok (pontos átalakítás) ") + patterns, allFiles}));
  window->Form().chkExact->click();
  QCOMPARE(window->Form().OpenDialogFilters(), QStringList({U("Hangfájlok ") + patterns, wavFilter, allFiles}));
}

void MainFormExactTest::acceptsAnySoundTheExactPathReads_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QByteArray>("file");
  QTest::addColumn<int>("rateStep");
  QTest::addColumn<QString>("formatLabel");
  // The memo lines between "Beolvasva:" and the quality line: the file's, then the part's.
  QTest::addColumn<QStringList>("openLines");
  // 2 s of 16-bit stereo are 352800 data bytes, more than the designed path takes.
  QTest::newRow("16-bit 44.1 kHz stereo WAV")
      << "dal.wav" << BytesOf(StereoWav16(2.0)) << 1 << "44100 Hz / 16 bit"
      << QStringList{U("Formátum: WAV (Microsoft), Signed 16 bit PCM; 44100 Hz/16 bit; 2 csatorna; 2,00 s"), U("Rész: 0,00-2,00 s (2,00 s)")};
  QTest::newRow("FLAC at 8000 Hz")
      << "dal.flac" << BytesOf(MonoFlac(8000, 1.5)) << 2 << "8000 Hz / 16 bit"
      << QStringList{U("Formátum: FLAC (Free Lossless Audio Codec), Signed 16 bit PCM; 8000 Hz/16 bit; 1 csatorna; 1,50 s"), U("Rész: 0,00-1,50 s (1,50 s)")};
  // Decoding stops at the damage: the sound before it is taken, with a warning.
  QTest::newRow("damaged FLAC")
      << "serult.flac" << BytesOf(testsupport::Damaged(MonoFlac(44100, 1.0), 0.5)) << 1 << "44100 Hz / 16 bit"
      << QStringList{U("Formátum: FLAC (Free Lossless Audio Codec), Signed 16 bit PCM; 44100 Hz/16 bit; 1 csatorna; 0,46 s"),
                     U("Figyelem: a fájl sérült, belőle 0,46 s hang olvasható be. A libsndfile válasza: Error : flac decoder lost sync."),
                     U("Rész: 0,00-0,46 s (0,46 s)")};
  // libmpg123 ends quietly at a run of 0xFF bytes: fewer frames than the file declares.
  Bytes mp3 = testsupport::WriteSound(SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 44100, 1,
                                      testsupport::Tone(440, 44100, 6.0, 0.5));
  std::fill_n(mp3.begin() + std::ptrdiff_t(mp3.size() * 2 / 5), 200, 0xFF);
  QTest::newRow("MP3 that ends short")
      << "serult.mp3" << BytesOf(mp3) << 1 << "44100 Hz"
      << QStringList{U("Formátum: MPEG-1/2 Audio, MPEG Layer III; 44100 Hz; 1 csatorna; 2,25 s"),
                     U("Figyelem: a fájl sérült, belőle 2,25 s hang olvasható be."), U("Rész: 0,00-2,25 s (2,25 s)")};
  std::vector<float> frames(8000, 0.25f);
  for (std::size_t i = 0; i < frames.size(); i += 2) frames[i] = i % 4 ? NAN : -INFINITY;
  QTest::newRow("float WAV with NaN and infinite samples")
      << "nan.wav" << BytesOf(testsupport::WriteSound(SF_FORMAT_WAV | SF_FORMAT_FLOAT, 8000, 1, frames)) << 2
      << "8000 Hz / 32 bit"
      << QStringList{U("Formátum: WAV (Microsoft), 32 bit float; 8000 Hz/32 bit; 1 csatorna; 1,00 s"),
                     U("Figyelem: a fájl 4000 mintája nem szám vagy végtelen; ezek helyén csend szól."),
                     U("Rész: 0,00-1,00 s (1,00 s)")};
}

void MainFormExactTest::acceptsAnySoundTheExactPathReads() {
  QFETCH(QString, name);
  QFETCH(QByteArray, file);
  QFETCH(int, rateStep);
  QFETCH(QString, formatLabel);
  QFETCH(QStringList, openLines);
  auto window = Window(true);
  TfrmMain& form = window->Form();
  const QString path = window->Write(name, Bytes(file.begin(), file.end()));
  window->Open(path);

  QCOMPARE(window->messages, QStringList());
  QVERIFY(form.FileAccepted());
  const exact::TExactResult expected = ReferenceOf(form, path, false);
  const exact::TDecodedSound decoded = exact::DecodeSoundFile(QFile::encodeName(path).toStdString());
  // The quality line's wording is the texts' own test's; its figures are the reference's.
  QCOMPARE(window->MemoLines(),
           QStringList{"Beolvasva: " + name} << openLines << Line(exact::texts::QualityLine(expected.Figures)));
  QCOMPARE(form.trbTVCFrequency->value(), rateStep);
  QCOMPARE(form.trbLoudness->value(), 0);
  QCOMPARE(form.PreviewData(), expected.Image.FPreviewData);
  QCOMPARE(form.lblTVCMeret->text(), Line(conversion::SizeLabelText(expected.Image)));
  QCOMPARE(form.lblWaveInfo->text(), formatLabel);
  QCOMPARE(form.lblOrgWaveInfo->text(), U("Eredeti wav:"));
  for (QWidget* on : std::initializer_list<QWidget*>{form.btnSave, form.btnPlayOrg, form.btnPlayTVC, form.trbLoudness,
                                                     form.trbTVCFrequency})
    QVERIFY2(on->isEnabled(), qPrintable(on->objectName()));
  QVERIFY(!form.speSkipBytes->isEnabled());  // no skip factor on this path
  QVERIFY(formtest::DrawsSomething(form.pbxWav));
  QVERIFY(formtest::DrawsSomething(form.pbxTVCWav));
  QCOMPARE(form.pbxWav->Samples().size(), decoded.Samples.size());
}

void MainFormExactTest::playsTheOriginalAtItsRateAndThePreviewAtTheTvcRate() {
  auto window = Window(true);
  TfrmMain& form = window->Form();
  const QString path = window->Write("dal.wav", StereoWav16(0.5));
  window->Open(path);
  QVERIFY(form.FileAccepted());

  // The original: the decoded sound (its channels' mean) as 16-bit PCM at 44100 Hz, which
  // the output mixes frame for frame, on both channels.
  const exact::TDecodedSound decoded = exact::DecodeSoundFile(QFile::encodeName(path).toStdString());
  form.btnPlayOrg->click();
  QCOMPARE(form.OrgWave()->SamplesPerSec, 44100u);
  QCOMPARE(form.OrgWave()->BitsPerSample, std::uint16_t(16));
  const std::vector<std::int16_t> original = window->Sound().Advance(decoded.Samples.size() + 1000);
  std::vector<std::int16_t> expected = Pcm16Values(decoded.Samples);
  expected.resize(decoded.Samples.size() + 1000, 0);
  QCOMPARE(testsupport::LeftChannel(original), expected);
  QCOMPARE(testsupport::Channel(original, 1), expected);

  // The preview at 12000 Hz: its 8-bit samples for as long as they last at that rate.
  form.trbTVCFrequency->setValue(3);
  form.btnPlayTVC->click();
  QCOMPARE(form.TvcWave()->GetFrequency(), 12000u);
  QCOMPARE(form.TvcWave()->BitsPerSample, std::uint16_t(8));
  QCOMPARE(form.PreviewData(), ReferenceOf(form, path, false).Image.FPreviewData);
  const std::vector<std::int16_t> left = testsupport::LeftChannel(window->Sound().Advance(40000));
  QCOMPARE(left.front(), std::int16_t((int(form.PreviewData().front()) - 128) << 8));
  const auto lastSounding = std::find_if(left.rbegin(), left.rend(), [](std::int16_t v) { return v != 0; });
  const double sounded = double(left.rend() - lastSounding);
  const double expectedFrames = double(form.PreviewSize()) * 44100.0 / 12000.0;
  QVERIFY2(std::abs(sounded - expectedFrames) <= 12.0,
           qPrintable(QString("%1 frames sounded, %2 expected").arg(sounded).arg(expectedFrames)));
}

void MainFormExactTest::redoesOnlyTheStagesASettingNeeds() {
  auto window = Window(true);
  TfrmMain& form = window->Form();
  const QString path = window->Write("dal.flac", MonoFlac(22050, 2.0));
  window->Open(path);
  QVERIFY(form.FileAccepted());
  QVERIFY(ExactSoundOf(form));
  const auto runs = [&form] { return ExactSoundOf(form)->Pipeline().StageRuns(); };
  const int resamplesAfterOpen = runs().resamples;
  QCOMPARE(runs().reads, 1);

  const int conversions = runs().conversions;
  form.trbLoudness->setValue(17);
  QCOMPARE(runs().resamples, resamplesAfterOpen);
  QCOMPARE(runs().conversions, conversions + 1);
  QCOMPARE(form.PreviewData(), ReferenceOf(form, path, false).Image.FPreviewData);

  form.trbTVCFrequency->setValue(3);
  QCOMPARE(runs().resamples, resamplesAfterOpen + 1);
  QCOMPARE(form.PreviewData(), ReferenceOf(form, path, false).Image.FPreviewData);
  form.trbLoudness->setValue(3);
  QCOMPARE(runs().resamples, resamplesAfterOpen + 1);
  QCOMPARE(runs().reads, 1);
  QCOMPARE(form.PreviewData(), ReferenceOf(form, path, false).Image.FPreviewData);
}

void MainFormExactTest::readsOnlyWhatTheRateAndLayoutTake() {
  auto window = Window(true);
  TfrmMain& form = window->Form();
  const QString path = window->Write("hosszu.flac", MonoFlac(8000, 40.0));  // 320000 frames
  window->Open(path);  // at 8000 Hz, its own rate, one level per byte
  QVERIFY(form.FileAccepted());
  QCOMPARE(form.trbTVCFrequency->value(), 2);
  struct Step {
    int digiType;
    int rateStep;
    std::size_t frames;  // decoded: the levels the layout stores uncut, 1 and 256 of margin
    int reads;
    std::size_t kept;    // converted: the frames the budget keeps
  };
  const Step steps[] = {
      {1, 2, 65792, 1, 65535},     // the open: 65535 levels at 8000 Hz
      {1, 3, 65792, 1, 43690},     // 12000 Hz needs fewer frames
      {0, 2, 131326, 2, 131069},   // two levels per byte: 131069 levels
      {0, 0, 320000, 3, 320000},   // 2000 Hz: the whole file
      {1, 3, 320000, 3, 43690},
  };
  int gainStep = 0;
  for (const Step& step : steps) {
    // The rate first: a layout change converts at once too, and reads what it takes.
    form.trbTVCFrequency->setValue(step.rateStep);
    form.rgpType->SetItemIndex(step.digiType);
    form.trbLoudness->setValue(++gainStep);  // converts whatever the rate did
    const auto where = QString("type %1, rate step %2").arg(step.digiType).arg(step.rateStep);
    QCOMPARE(window->messages, QStringList());
    QVERIFY2(ExactSoundOf(form)->Pipeline().StageRuns().reads == step.reads, qPrintable(where));
    QVERIFY2(ExactSoundOf(form)->Pipeline().DecodedSoFar().Samples.size() == step.frames, qPrintable(where));
    // The upper view shows what is converted, and the original wave plays it as 16-bit PCM.
    QVERIFY2(form.pbxWav->Samples().size() == step.kept, qPrintable(where));
    QVERIFY2(form.OrgWave() && form.OrgWave()->FDataSize == 2 * step.kept, qPrintable(where));
    QVERIFY(form.btnPlayOrg->isEnabled());
    QCOMPARE(form.PreviewData(), ReferenceOf(form, path, false).Image.FPreviewData);
  }
}

// The open reads 8.2 s of a 40 s FLAC damaged near its middle; 2000 Hz two levels per byte
// reads on into the damage, and the save's report then says so.
void MainFormExactTest::tellsOfDamageALaterReadMeets() {
  auto window = Window(true);
  TfrmMain& form = window->Form();
  const QString path = window->Write("serult.flac", testsupport::Damaged(MonoFlac(8000, 40.0), 0.5));
  window->Open(path);
  QVERIFY(form.FileAccepted());
  const QString warningStart = U("Figyelem: a fájl sérült, belőle ");
  auto warnings = [&] {
    return window->MemoLines().filter(QRegularExpression("^" + QRegularExpression::escape(warningStart)));
  };
  QCOMPARE(warnings(), QStringList());

  form.rgpType->SetItemIndex(0);
  form.trbTVCFrequency->setValue(0);
  const exact::TDecodedSound& decoded = ExactSoundOf(form)->Pipeline().DecodedSoFar();
  QVERIFY(decoded.Damaged);
  QVERIFY(decoded.Samples.size() < 40u * 8000);
  const QString warning = U("Figyelem: a fájl sérült, belőle 19,97 s hang olvasható be. A libsndfile "
                            "válasza: Error : unknown error in flac decoder.");
  // The change that read into the damage tells it at once, in the report that follows it...
  QCOMPARE(warnings(), QStringList({warning}));
  form.btnSave->click();
  // ...and the save's report tells it again.
  QCOMPARE(warnings(), QStringList({warning, warning}));
}

void MainFormExactTest::savesTheBytesOfTheCommandLinesExactConversion() {
  auto window = Window(true);
  TfrmMain& form = window->Form();
  const QString path = window->Write("dal.wav", StereoWav16(1.0));
  window->Open(path);
  form.rgpType->SetItemIndex(0);
  form.rgpGraphMode->SetItemIndex(1);
  form.trbTVCFrequency->setValue(3);
  form.trbLoudness->setValue(7);
  form.btnSave->click();
  QCOMPARE(window->messages, QStringList());

  const CliRun cli = RunExactCli(window->Dir(), {"-t", "0", "-m", "1", "-r", "12000", "-k", "7"}, path);
  const QByteArray saved = ReadAll(QDir(window->Dir()).filePath("dal.bin"));
  QCOMPARE(saved, BytesOf(Reference(path, 3, 0, 1, 7, true).Image.FDigiData));
  QCOMPARE(saved, cli.bin);
  // Its report: the source line of the open, then the save's lines with the part's and the
  // quality line; the command line adds the type 0 file's size with its terminator to the
  // size line, the window the settings after it.
  QCOMPARE(cli.said.size(), 5);
  QCOMPARE(window->MemoLines().at(1), cli.said.at(0));
  QStringList saveLines = window->MemoLines().mid(window->MemoLines().size() - 5);
  QCOMPARE(saveLines.at(1), U("Mérete: 6000 byte"));
  QCOMPARE(saveLines.takeAt(2), U("Beállítások: 12000 Hz, 2x4 bit / byte, erősítés x1,7, pontos átalakítás, rész 0,00-1,00 s, szint: csúcs, kvantálás: kerekítés"));
  saveLines[1] += U(" (a fájl: 6001 byte, a lezáró 0 byte-tal)");
  QCOMPARE(saveLines, cli.said.mid(1));
}

void MainFormExactTest::savesTheCommandLinesBytesForEachLevelAndQuantiser_data() {
  QTest::addColumn<int>("level");
  QTest::addColumn<int>("quantiser");
  QTest::addColumn<QStringList>("options");
  QTest::newRow("csúcs, kerekítés") << 0 << 0 << QStringList{};
  QTest::newRow("hangos, kerekítés") << 1 << 0 << QStringList{"--level", "loud"};
  QTest::newRow("ki, súlyozott") << 2 << 1 << QStringList{"--level", "off", "--quantiser", "weighted"};
  QTest::newRow("hangos, súlyozott") << 1 << 1 << QStringList{"--level", "loud", "--quantiser", "weighted"};
}

void MainFormExactTest::savesTheCommandLinesBytesForEachLevelAndQuantiser() {
  QFETCH(int, level);
  QFETCH(int, quantiser);
  QFETCH(QStringList, options);
  auto window = Window(true);
  TfrmMain& form = window->Form();
  const QString path = window->Write("kattan.wav", ClickedTone(1.0));
  window->Open(path);
  form.stripPart->cmbSzint->setCurrentIndex(level);
  form.stripPart->cmbKvantalas->setCurrentIndex(quantiser);
  form.trbTVCFrequency->setValue(2);
  form.trbLoudness->setValue(3);
  form.btnSave->click();
  QCOMPARE(window->messages, QStringList());

  std::vector<std::string> cliOptions{"-r", "8000", "-k", "3"};
  for (const QString& option : options) cliOptions.push_back(option.toStdString());
  const CliRun cli = RunExactCli(window->Dir(), cliOptions, path);
  const QByteArray saved = ReadAll(QDir(window->Dir()).filePath("kattan.bin"));
  QVERIFY(!saved.isEmpty());
  QCOMPARE(saved, cli.bin);
  // The choice reached the conversion: other than the defaults' bytes.
  if (level != 0 || quantiser != 0)
    QVERIFY(saved != RunExactCli(window->Dir(), {"-r", "8000", "-k", "3"}, path).bin);
  // The memo's quality line is the one the command line prints, and the save names the choices.
  QVERIFY(cli.said.contains(window->MemoLines().last()));
  QVERIFY(window->MemoLines().contains(U("Beállítások: 8000 Hz, 4 bit / byte + Graph. mode, Graphics 16, erősítés x1,3, "
                                         "pontos átalakítás, rész 0,00-1,00 s, szint: ") +
                                       form.stripPart->cmbSzint->currentText() +
                                       U(", kvantálás: ") + form.stripPart->cmbKvantalas->currentText()));
}

void MainFormExactTest::remembersTheLevelAndQuantiserBetweenRuns() {
  {
    auto window = Window(true);
    QCOMPARE(window->Form().stripPart->cmbSzint->currentText(), U("csúcs"));
    QCOMPARE(window->Form().stripPart->cmbKvantalas->currentText(), U("kerekítés"));
    QCOMPARE(window->Form().stripPart->cmbSzint->count(), 3);
    window->Form().stripPart->cmbSzint->setCurrentIndex(1);
    window->Form().stripPart->cmbKvantalas->setCurrentIndex(1);
  }
  FormHarness restarted;
  QCOMPARE(restarted.Form().stripPart->cmbSzint->currentText(), U("hangos"));
  QCOMPARE(restarted.Form().stripPart->cmbKvantalas->currentText(), U("súlyozott"));
}

// Every change converts the preview again and the memo's quality line follows it, in its
// place; the gain's value stands beside its label.
void MainFormExactTest::refreshesTheQualityLineAndGainOnEveryChange() {
  auto window = Window(true);
  TfrmMain& form = window->Form();
  const QString path = window->Write("kattan.wav", ClickedTone(1.0));
  window->Open(path);
  const auto lineNow = [&] { return Line(exact::texts::QualityLine(ReferenceOf(form, path, false).Figures)); };
  QCOMPARE(window->MemoLines().last(), lineNow());
  QCOMPARE(form.lblHangositasErtek->text(), U("x1,0"));
  QVERIFY(form.lblHangositasErtek->isVisible());

  const qsizetype lines = window->MemoLines().size();
  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"quantiser", [&] { form.stripPart->cmbKvantalas->setCurrentIndex(1); }},
      {"gain", [&] { form.trbLoudness->setValue(5); }},
      {"rate", [&] { form.trbTVCFrequency->setValue(3); }},
      {"type", [&] { form.rgpType->SetItemIndex(0); }},
      {"graphics mode", [&] { form.rgpType->SetItemIndex(1), form.rgpGraphMode->SetItemIndex(0); }},
      {"level", [&] { form.stripPart->cmbSzint->setCurrentIndex(1); }},
  };
  QStringList seen;
  for (const auto& [what, change] : changes) {
    change();
    QTRY_VERIFY(!form.RefinePending());
    QVERIFY2(window->MemoLines().last() == lineNow(), what);
    QCOMPARE(window->MemoLines().size(), lines);
    QCOMPARE(form.PreviewData(), ReferenceOf(form, path, false).Image.FPreviewData);
    seen.append(window->MemoLines().last());
  }
  // The figures moved on most changes, so a line left standing could not have passed.
  seen.removeDuplicates();
  QVERIFY(seen.size() >= 4);
  QCOMPARE(form.lblHangositasErtek->text(), U("x1,5"));

  form.chkExact->click();  // the designed mode shows no gain value
  QVERIFY(!form.lblHangositasErtek->isVisible());
}

// The weighted search takes longer than a gain change may: a change shows the rounded
// preview at once, and the search's once the controls rest; a save is always the search's.
void MainFormExactTest::roundsAtOnceAndSearchesOnceTheControlsRest() {
  auto window = Window(true);
  TfrmMain& form = window->Form();
  const QString path = window->Write("kattan.wav", ClickedTone(1.0));
  window->Open(path);
  form.stripPart->cmbKvantalas->setCurrentIndex(1);
  QTRY_VERIFY(!form.RefinePending());
  form.trbLoudness->setValue(4);
  QVERIFY(form.RefinePending());
  const auto rounded = ReferenceOf(form, path, false, exact::TQuantiserKind::Round).Image.FPreviewData;
  const auto weighted = ReferenceOf(form, path, false).Image.FPreviewData;
  QVERIFY(rounded != weighted);
  QCOMPARE(form.PreviewData(), rounded);
  QTRY_COMPARE(form.PreviewData(), weighted);
  QVERIFY(!form.RefinePending());

  form.trbLoudness->setValue(6);
  form.btnSave->click();  // before the controls rested
  QCOMPARE(ReadAll(QDir(window->Dir()).filePath("kattan.bin")),
           BytesOf(ReferenceOf(form, path, true).Image.FDigiData));
}

// Until the timeline has read the whole file, the peak is of the part read, and said so.
void MainFormExactTest::saysTheWholeFilesPeakOnceTheTimelineHasReadIt() {
  auto window = Window(true);
  TfrmMain& form = window->Form();
  const QString path = window->Write("hosszu.flac", RisingFlac(24000, 7.0));  // its peak past 5.46 s
  window->Open(path);
  form.trbTVCFrequency->setValue(3);  // 12000 Hz: 65535 levels hold 5.46 s
  exact::TExactFigures figures = ReferenceOf(form, path, false).Figures;
  QVERIFY(figures.PeakOfReadPart);
  QCOMPARE(window->MemoLines().last(), Line(exact::texts::QualityLine(figures)));
  QVERIFY(window->MemoLines().last().endsWith(U("(a beolvasott részé)")));

  const std::vector<float> whole = exact::DecodeSoundFile(QFile::encodeName(path).toStdString()).Samples;
  double peak = 0;
  for (const float s : whole) peak = std::max(peak, double(std::fabs(s)));
  exact::TakeFilePeak(figures, peak);
  QTRY_COMPARE(window->MemoLines().last(), Line(exact::texts::QualityLine(figures)));
  QVERIFY(figures.SourcePeakDbfs && *figures.SourcePeakDbfs > -1.0);  // the loud end, not the read part's

  form.trbLoudness->setValue(2);  // and so it stays
  exact::TExactFigures louder = ReferenceOf(form, path, false).Figures;
  exact::TakeFilePeak(louder, peak);
  QCOMPARE(window->MemoLines().last(), Line(exact::texts::QualityLine(louder)));
}

void MainFormExactTest::cutsALongOutputAsTheDesignedPathDoes() {
  auto window = Window(true);
  TfrmMain& form = window->Form();
  const QString path = window->Write("hosszu.flac", RisingFlac(24000, 7.0));  // 84000 levels at 12000 Hz
  window->Open(path);
  form.trbTVCFrequency->setValue(3);
  QCOMPARE(form.lblTVCMeret->text(), U("65535 byte (levágva)"));
  form.btnSave->click();
  const QByteArray saved = ReadAll(QDir(window->Dir()).filePath("hosszu.bin"));
  QCOMPARE(saved.size(), 65535);
  QCOMPARE(saved, RunExactCli(window->Dir(), {"-r", "12000"}, path).bin);
  QVERIFY(window->MemoLines().contains(Line(conversion::TruncationWarning)));
}

void MainFormExactTest::togglingTheBoxReopensTheOpenFile() {
  auto window = Window(false);
  TfrmMain& form = window->Form();
  form.chkExact->click();  // nothing open yet: nothing to reopen
  QCOMPARE(window->MemoLines(), QStringList{"Info"});
  form.chkExact->click();

  // A 16-bit file the designed path refuses, then takes once the box is checked.
  const QString path = window->Write("dal.wav", StereoWav16(0.5));
  window->Open(path);
  QCOMPARE(window->messages.size(), 1);
  QVERIFY(!form.FileAccepted());
  form.chkExact->click();
  QVERIFY(form.FileAccepted());
  QVERIFY(ExactSoundOf(form));
  QCOMPARE(window->MemoLines().at(0), U("Beolvasva: dal.wav"));
  QVERIFY(window->MemoLines().at(1).startsWith(U("Formátum: ")));
  QCOMPARE(window->messages.size(), 1);

  // An 8-bit file goes back and forth between the two paths.
  const QString eightBit = window->Write("a.wav", testsupport::CanonicalWav(formtest::Ramp(4000), 1, 8000));
  window->Open(eightBit);
  QVERIFY(ExactSoundOf(form));
  QVERIFY(!form.speSkipBytes->isEnabled());
  form.chkExact->click();
  QVERIFY(!ExactSoundOf(form));
  QVERIFY(form.FileAccepted());
  QVERIFY(form.speSkipBytes->isEnabled());
  QCOMPARE(window->MemoLines(), QStringList({"Beolvasva: a.wav", "Mérete: 4000 byte; 8000 Hz/8 bit"}));
  QCOMPARE(form.Samples(), formtest::Ramp(4000));
}

void MainFormExactTest::offersTheExactModeInTheDesignedRefusal_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QByteArray>("file");
  QTest::addColumn<QString>("message");
  QTest::addColumn<bool>("taken");  // the second button pressed, else OK
  const QString not8Bit = U("Ez nem 8 bites hangfájl. Csak 8 bites hangfájl tölthető be konvertálásra.");
  const QString tooLarge = U("Túl nagy fájl. Maximum 256 kbyte méretű fájl nyitható meg..");
  const auto bytes = [](const Bytes& b) { return QByteArray(reinterpret_cast<const char*>(b.data()), qsizetype(b.size())); };
  QTest::newRow("16-bit WAV, taken") << "dal.wav" << bytes(StereoWav16(0.5)) << not8Bit << true;
  QTest::newRow("16-bit WAV over 256 kbyte, taken") << "hosszu.wav" << bytes(StereoWav16(2.0)) << tooLarge << true;
  QTest::newRow("FLAC, not a WAV, taken") << "dal.flac" << bytes(MonoFlac(22050, 0.5)) << not8Bit << true;
  QTest::newRow("16-bit WAV, OK pressed") << "dal.wav" << bytes(StereoWav16(0.5)) << not8Bit << false;
}

// The designed box keeps its text; its second button ticks the box and opens the file exact.
void MainFormExactTest::offersTheExactModeInTheDesignedRefusal() {
  QFETCH(QString, name);
  QFETCH(QByteArray, file);
  QFETCH(QString, message);
  QFETCH(bool, taken);
  auto window = Window(false);
  TfrmMain& form = window->Form();
  window->takeChoice = taken;
  window->Open(window->Write(name, Bytes(file.begin(), file.end())));

  QCOMPARE(window->messages, QStringList{message});
  QCOMPARE(window->choices, QStringList{U("Megnyitás pontos átalakítással")});
  QCOMPARE(form.chkExact->isChecked(), taken);
  QCOMPARE(mainform::ExactConversionChosen(), taken);
  QCOMPARE(form.FileAccepted(), taken);
  QCOMPARE(ExactSoundOf(form) != nullptr, taken);
  QCOMPARE(window->MemoLines().at(0), U("Beolvasva: ") + name);
  if (taken) QVERIFY(window->MemoLines().at(1).startsWith(U("Formátum: ")));
  QCOMPARE(form.btnSave->isEnabled(), taken);
}

void MainFormExactTest::refusesAnUnreadableFileAndLeavesNothingAccepted_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QByteArray>("file");
  // The box's text after the file's path, or its start where libsndfile's own reason follows.
  QTest::addColumn<QString>("message");
  const QString unreadable = "A fájl nem olvasható be hangként. A libsndfile válasza: ";
  QTest::newRow("not a sound") << "szoveg.wav" << QByteArray("this is not a sound file at all, only text")
                               << unreadable;
  QTest::newRow("empty") << "ures.flac" << QByteArray() << unreadable;
  QTest::newRow("missing") << "nincs.wav" << QByteArray("<no file>")
                           << U("A fájl nem olvasható be: nincs ilyen fájl vagy mappa.");
  QTest::newRow("folder") << "mappa.wav" << QByteArray("<folder>") << U("A fájl nem olvasható be: ez egy mappa, nem fájl.");
  const QString notRegular = U("Ez nem közönséges fájl (hanem például cső vagy eszköz), ezért nem olvasható be.");
  QTest::newRow("FIFO") << "cso.wav" << QByteArray("<fifo>") << notRegular;
  QTest::newRow("socket") << "foglalat.wav" << QByteArray("<socket>") << notRegular;
  QTest::newRow("device") << "/dev/zero" << QByteArray("<device>") << notRegular;
  // A header's rate no sound is recorded at: refused by the header, before any decoding.
  const Bytes absurd = testsupport::CanonicalWav(Bytes(2 * 268436, 0x11), 1, 2147483647, 16);
  QTest::newRow("rate 2147483647 Hz") << "gyors.wav" << QByteArray(reinterpret_cast<const char*>(absurd.data()), qsizetype(absurd.size()))
                                      << U("A fájl mintavételi frekvenciája (2147483647 Hz) túl nagy: legfeljebb 768000 Hz lehet.");
  const Bytes slow = testsupport::CanonicalWav(Bytes(2000, 0x11), 1, 999, 16);
  QTest::newRow("rate 999 Hz") << "lassu.wav" << QByteArray(reinterpret_cast<const char*>(slow.data()), qsizetype(slow.size()))
                               << U("A fájl mintavételi frekvenciája (999 Hz) túl kicsi: legalább 1000 Hz-nek kell lennie.");
}

void MainFormExactTest::refusesAnUnreadableFileAndLeavesNothingAccepted() {
  QFETCH(QString, name);
  QFETCH(QByteArray, file);
  QFETCH(QString, message);
  auto window = Window(true);
  TfrmMain& form = window->Form();
  window->Open(window->Write("jo.flac", MonoFlac(8000, 0.5)));
  QVERIFY(form.FileAccepted());

  const QString inDir = QDir(window->Dir()).filePath(name);
  std::optional<testsupport::BoundSocket> socket;
  QString path = inDir;
  if (file == "<device>") {
    path = name;
  } else if (file == "<folder>") {
    QVERIFY(QDir().mkdir(inDir));
  } else if (file == "<fifo>") {
    QCOMPARE(::mkfifo(inDir.toLocal8Bit().constData(), 0600), 0);
  } else if (file == "<socket>") {
    QVERIFY(socket.emplace(inDir.toStdString()).Bound());
  } else if (file != "<no file>") {
    path = window->Write(name, Bytes(file.begin(), file.end()));
  }
  window->Open(path);

  QCOMPARE(window->messages.size(), 1);
  const QString lead = U("Nem sikerült megnyitni a fájlt: ") + path + U("\n");
  QVERIFY2(window->messages[0].startsWith(lead + message), qPrintable(window->messages[0]));
  QVERIFY(!form.FileAccepted());
  QVERIFY(!ExactSoundOf(form));
  QVERIFY(!form.OrgWave() && !form.TvcWave());
  for (QWidget* off : std::initializer_list<QWidget*>{form.btnSave, form.btnPlayOrg, form.btnPlayTVC,
                                                      form.trbLoudness, form.trbTVCFrequency})
    QVERIFY2(!off->isEnabled(), qPrintable(off->objectName()));
  QVERIFY(!formtest::DrawsSomething(form.pbxWav));
  QVERIFY(!formtest::DrawsSomething(form.pbxTVCWav));
  QVERIFY(!QFile::exists(QDir(window->Dir()).filePath(QFileInfo(name).completeBaseName() + ".bin")));
}

void MainFormExactTest::convertsAndSavesWithoutSoundOutput() {
  auto window = Window(true, Output::None);
  TfrmMain& form = window->Form();
  const QString path = window->Write("dal.flac", MonoFlac(22050, 1.0));
  window->Open(path);
  QVERIFY(form.FileAccepted());
  const exact::TExactResult expected = ReferenceOf(form, path, false);
  QCOMPARE(window->MemoLines().mid(2), QStringList({U("Nincs elérhető hangkimenet: a lejátszás nem lehetséges."),
                                                    U("Rész: 0,00-1,00 s (1,00 s)"),
                                                    Line(exact::texts::QualityLine(expected.Figures))}));
  QVERIFY(!form.btnPlayOrg->isEnabled());
  QVERIFY(!form.btnPlayTVC->isEnabled());
  QVERIFY(formtest::DrawsSomething(form.pbxTVCWav));
  form.btnSave->click();
  QCOMPARE(ReadAll(QDir(window->Dir()).filePath("dal.bin")), BytesOf(ReferenceOf(form, path, true).Image.FDigiData));
}

void MainFormExactTest::uncheckedAnEightBitFileGoesTheDesignedWay() {
  auto window = Window(false);
  TfrmMain& form = window->Form();
  window->Open(window->Write("a.wav", testsupport::CanonicalWav(formtest::Ramp(4000), 1, 8000)));
  QVERIFY(form.FileAccepted());
  QVERIFY(!ExactSoundOf(form));
  QCOMPARE(window->MemoLines(), QStringList({"Beolvasva: a.wav", "Mérete: 4000 byte; 8000 Hz/8 bit"}));
  QCOMPARE(form.Samples(), formtest::Ramp(4000));
  QCOMPARE(form.OrgWave()->FFilePath, form.TvcWave()->FFilePath);  // both waves made from the file
  QVERIFY(form.speSkipBytes->isEnabled());
  conversion::TConvertSettings settings;
  settings.SkipFactor = 1;
  settings.DigiType = form.rgpType->ItemIndex();
  settings.GraphMode = form.rgpGraphMode->ItemIndex();
  settings.GainStep = 0;
  QCOMPARE(form.PreviewData(), conversion::Convert(formtest::Ramp(4000), settings).FPreviewData);
}

QTEST_MAIN(MainFormExactTest)
#include "main_form_exact_test.moc"
