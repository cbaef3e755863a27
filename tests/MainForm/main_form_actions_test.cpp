// The window's actions after an open: which control changes reconvert, the preview and
// the original on the virtual output and how they stop, the type choice, and the save and
// the save as with their report.
#include <QDir>
#include <QSettings>
#include <QtTest>
#include <algorithm>

#include "MainForm/form_settings.h"
#include "conversion/conversion_error.h"
#include "conversion/digi_converter.h"
#include "conversion/digi_file.h"
#include "form_harness.h"
#include "support/stereo.h"

using formtest::FormHarness;
using formtest::U;
using testsupport::Bytes;
using testsupport::CanonicalWav;

namespace {

conversion::TConvertSettings SettingsOf(TfrmMain& form, bool forSave) {
  conversion::TConvertSettings s;
  s.SkipFactor = std::uint32_t(form.speSkipBytes->value());
  s.DigiType = form.rgpType->ItemIndex();
  s.GraphMode = form.rgpGraphMode->ItemIndex();
  s.GainStep = form.trbLoudness->value();
  s.ForSave = forSave;
  return s;
}

// What the lower view and the size label show.
struct Shown {
  std::vector<std::uint8_t> preview;
  QString sizeLabel;
  bool operator==(const Shown&) const = default;
};

Shown ShownBy(TfrmMain& form) { return {form.PreviewData(), form.lblTVCMeret->text()}; }

Shown ExpectedFor(TfrmMain& form) {
  const conversion::TDigiImage image = conversion::Convert(form.Samples(), SettingsOf(form, false));
  return {image.FPreviewData, QString::fromStdString(conversion::SizeLabelText(image))};
}

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The file's mode bits; QFile's "User" flags say what this process may do, so they go.
QFile::Permissions ModeOf(const QString& path) {
  return QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
}

}  // namespace

class MainFormActionsTest : public QObject {
  Q_OBJECT
 private slots:
  void reconvertsOnlyWhenATrackBarMoves_data();
  void reconvertsOnlyWhenATrackBarMoves();
  void readsTheSkipFactorBeingTyped_data();
  void readsTheSkipFactorBeingTyped();
  void playsThePreviewAtTheRateStepsRate_data();
  void playsThePreviewAtTheRateStepsRate();
  void playsThePreviewNotTheFileWhenTheDataChunkDeclaresMore();
  void playsTheOriginalAgainFromItsStartAfterItsEnd();
  void stopsASoundOnASecondClick_data();
  void stopsASoundOnASecondClick();
  void stopsEverySoundOnEscape();
  void warnsWhileTheSkipFactorMissesTheTvcRate();
  void showsTheGraphicsModesOnlyForOneLevelPerByte_data();
  void showsTheGraphicsModesOnlyForOneLevelPerByte();
  void savesTheBinBesideTheWav_data();
  void savesTheBinBesideTheWav();
  void showsAFailedSaveInTheErrorBox_data();
  void showsAFailedSaveInTheErrorBox();
  void keepsThePermissionBitsOfTheReplacedBin();
  void savesAsWhereTheSaveDialogSays();
  void leavesTheSavesPreviewForTheLowerViewsNextPaint();
};

void MainFormActionsTest::reconvertsOnlyWhenATrackBarMoves_data() {
  QTest::addColumn<QString>("change");
  QTest::addColumn<bool>("reconverts");
  QTest::newRow("moving the gain reconverts") << "gain" << true;
  QTest::newRow("moving the rate reconverts with the typed skip factor") << "skip then rate" << true;
  QTest::newRow("typing a skip factor waits for the next conversion") << "skip" << false;
  QTest::newRow("choosing a type waits for the next conversion") << "type" << false;
}

void MainFormActionsTest::reconvertsOnlyWhenATrackBarMoves() {
  QFETCH(QString, change);
  QFETCH(bool, reconverts);
  FormHarness harness;
  TfrmMain& form = harness.Form();
  // 44100 Hz: no rate step finds a skip factor, so a typed one stays.
  harness.Open(harness.Write("a.wav", CanonicalWav(formtest::Ramp(3000), 1, 44100)));
  const Shown before = ShownBy(form);
  QCOMPARE(before, ExpectedFor(form));

  if (change == "gain") form.trbLoudness->setValue(10);
  if (change.startsWith("skip")) form.speSkipBytes->setValue(3);
  if (change == "skip then rate") form.trbTVCFrequency->setValue(2);
  if (change == "type") form.rgpType->SetItemIndex(0);

  const Shown expected = ExpectedFor(form);
  QVERIFY(!(expected == before));  // the change matters once a conversion runs
  QCOMPARE(ShownBy(form), reconverts ? expected : before);
  QCOMPARE(formtest::DrawsSomething(form.pbxTVCWav), true);
}

void MainFormActionsTest::readsTheSkipFactorBeingTyped_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<int>("skipFactor");
  QTest::newRow("no number counts as 1") << "" << 1;
  QTest::newRow("a number below the range counts as 1") << "0" << 1;
  QTest::newRow("a number in the range counts as itself") << "5" << 5;
}

// A conversion that does not take the focus from the box (the mouse wheel over a track
// bar) reads the text being typed, as it stands.
void MainFormActionsTest::readsTheSkipFactorBeingTyped() {
  QFETCH(QString, typed);
  QFETCH(int, skipFactor);
  FormHarness harness;
  TfrmMain& form = harness.Form();
  harness.Open(harness.Write("a.wav", CanonicalWav(formtest::Ramp(3000), 1, 44100)));
  form.speSkipBytes->setValue(3);
  form.speSkipBytes->setFocus();
  form.speSkipBytes->selectAll();
  QTest::keyClick(form.speSkipBytes, Qt::Key_Backspace);
  QTest::keyClicks(form.speSkipBytes, typed);
  QCOMPARE(form.speSkipBytes->text(), typed);

  form.trbLoudness->setValue(1);
  QCOMPARE(int(form.DigiSize()), 3000 / skipFactor);
}

void MainFormActionsTest::playsThePreviewAtTheRateStepsRate_data() {
  QTest::addColumn<int>("channels");
  QTest::addColumn<int>("rateStep");
  QTest::addColumn<int>("retypedSkip");  // typed while playing, then played again; 0: not
  QTest::addColumn<int>("rateHz");
  QTest::addColumn<int>("previewSamples");
  // 4000 bytes of 0xFF at 8000 Hz: the preview holds level 15 (sample 255) throughout.
  QTest::newRow("2000 Hz with the found skip factor 4") << 1 << 0 << 0 << 2000 << 1000;
  QTest::newRow("4000 Hz with the found skip factor 2") << 1 << 1 << 0 << 4000 << 2000;
  QTest::newRow("8000 Hz, the file's own step") << 1 << 2 << 0 << 8000 << 4000;
  QTest::newRow("12000 Hz, no factor found") << 1 << 3 << 0 << 12000 << 4000;
  QTest::newRow("stereo: every preview sample on both channels") << 2 << 2 << 0 << 8000 << 2000;
  QTest::newRow("stopped by a second press, a third starts a fresh conversion") << 1 << 2 << 2 << 8000 << 2000;
}

void MainFormActionsTest::playsThePreviewAtTheRateStepsRate() {
  QFETCH(int, channels);
  QFETCH(int, rateStep);
  QFETCH(int, retypedSkip);
  QFETCH(int, rateHz);
  QFETCH(int, previewSamples);
  FormHarness harness;
  TfrmMain& form = harness.Form();
  harness.Open(harness.Write("a.wav", CanonicalWav(Bytes(4000, 0xFF), std::uint16_t(channels), 8000)));
  form.trbTVCFrequency->setValue(rateStep);
  form.btnPlayTVC->click();
  if (retypedSkip > 0) {
    harness.Sound().Advance(3000);
    form.btnPlayTVC->click();
    form.speSkipBytes->setValue(retypedSkip);
    form.btnPlayTVC->click();
  }
  QCOMPARE(form.TvcWave()->GetFrequency(), std::uint32_t(rateHz));
  QCOMPARE(int(form.PreviewSize()), previewSamples);

  const std::vector<std::int16_t> mixed = harness.Sound().Advance(100000);
  const std::vector<std::int16_t> left = testsupport::LeftChannel(mixed);
  QCOMPARE(testsupport::Channel(mixed, 1), left);
  QCOMPARE(left.front(), std::int16_t((255 - 128) << 8));
  // The preview sounds from the first frame on, for as long as its samples last at the
  // rate, and then the silence the rest of the buffer holds.
  const auto end = std::find(left.begin(), left.end(), 0);
  QVERIFY(std::all_of(end, left.end(), [](std::int16_t v) { return v == 0; }));
  const double expectedFrames = double(previewSamples) * 44100.0 / rateHz;
  QVERIFY2(std::abs(double(end - left.begin()) - expectedFrames) <= 1.0,
           qPrintable(QString("%1 frames sounded, %2 expected").arg(end - left.begin()).arg(expectedFrames)));
}

// A data chunk declaring more than the file holds: the preview wave still plays the
// preview once and then stays silent; the file's own bytes (0x81) are never heard.
void MainFormActionsTest::playsThePreviewNotTheFileWhenTheDataChunkDeclaresMore() {
  FormHarness harness;
  TfrmMain& form = harness.Form();
  const Bytes file = testsupport::Riff({testsupport::Chunk("fmt ", testsupport::FmtBody(1, 8000, 8)),
                                        testsupport::Chunk("data", Bytes(8000, 0x81), 0xFFFFFFFF)});
  harness.Open(harness.Write("declares.wav", file));
  QCOMPARE(harness.MemoLines().last(), U("Mérete: 8000 byte; 8000 Hz/8 bit"));
  QCOMPARE(form.trbTVCFrequency->value(), 2);  // 8000 Hz: one preview sample per file byte
  form.btnPlayTVC->click();

  const std::vector<std::uint8_t> preview = form.PreviewData();
  QCOMPARE(preview, std::vector<std::uint8_t>(8000, conversion::PreviewSampleForLevel(8)));
  // 8000 samples at 8000 Hz last 44100 output frames; then three seconds more.
  const std::vector<std::int16_t> left = testsupport::LeftChannel(harness.Sound().Advance(4 * 44100));
  const std::int16_t level8 = std::int16_t((preview.front() - 128) << 8);
  const auto end = std::find_if(left.begin(), left.end(), [&](std::int16_t v) { return v != level8; });
  QVERIFY2(std::abs(double(end - left.begin()) - 44100.0) <= 1.0,
           qPrintable(QString("%1 frames of the preview").arg(end - left.begin())));
  // At most the one frame that blends the preview into the silence behind it.
  const auto silence = std::find(end, left.end(), 0);
  QVERIFY(silence - end <= 1);
  QVERIFY(std::all_of(silence, left.end(), [](std::int16_t v) { return v == 0; }));
  QVERIFY(form.TvcWave()->FThread == nullptr);  // no refill can sound later
}

void MainFormActionsTest::playsTheOriginalAgainFromItsStartAfterItsEnd() {
  FormHarness harness;
  TfrmMain& form = harness.Form();
  harness.Open(harness.Write("a.wav", CanonicalWav(formtest::Ramp(4000), 1, 8000)));
  form.btnPlayOrg->click();
  const std::vector<std::int16_t> first = harness.Sound().Advance(2000);
  QVERIFY(std::any_of(first.begin(), first.end(), [](std::int16_t v) { return v != 0; }));
  harness.Sound().Advance(30000);  // 0.5 s of sound take 22050 frames
  QVERIFY(!form.OrgWave()->Sounding());
  form.btnPlayOrg->click();
  QCOMPARE(harness.Sound().Advance(2000), first);
}

void MainFormActionsTest::stopsASoundOnASecondClick_data() {
  QTest::addColumn<bool>("original");
  QTest::newRow("Eredeti lejátszása") << true;
  QTest::newRow("TVC hang lejátszása") << false;
}

// A click while the button's sound is heard stops it; the next click starts it over.
void MainFormActionsTest::stopsASoundOnASecondClick() {
  QFETCH(bool, original);
  FormHarness harness;
  TfrmMain& form = harness.Form();
  harness.Open(harness.Write("long.wav", CanonicalWav(formtest::Ramp(24000), 1, 8000)));  // 3 s
  QPushButton* button = original ? form.btnPlayOrg : form.btnPlayTVC;
  const auto wave = [&] { return original ? form.OrgWave() : form.TvcWave(); };
  button->click();
  const std::vector<std::int16_t> first = harness.Sound().Advance(2000);
  QVERIFY(std::any_of(first.begin(), first.end(), [](std::int16_t v) { return v != 0; }));
  QVERIFY(wave()->Sounding());

  button->click();
  QVERIFY(!wave()->Sounding());
  const std::vector<std::int16_t> after = harness.Sound().Advance(2000);
  QVERIFY(std::all_of(after.begin(), after.end(), [](std::int16_t v) { return v == 0; }));

  button->click();
  QCOMPARE(harness.Sound().Advance(2000), first);
}

void MainFormActionsTest::stopsEverySoundOnEscape() {
  FormHarness harness;
  TfrmMain& form = harness.Form();
  form.activateWindow();
  QVERIFY(QTest::qWaitForWindowActive(&form));
  harness.Open(harness.Write("long.wav", CanonicalWav(formtest::Ramp(24000), 1, 8000)));
  QTest::keyClick(&form, Qt::Key_Escape);  // nothing plays: nothing happens
  form.btnPlayOrg->click();
  form.btnPlayTVC->click();
  harness.Sound().Advance(1000);
  QVERIFY(form.OrgWave()->Sounding() && form.TvcWave()->Sounding());

  form.speSkipBytes->setFocus();  // from any control
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
  QVERIFY(!form.OrgWave()->Sounding());
  QVERIFY(!form.TvcWave()->Sounding());
  const std::vector<std::int16_t> after = harness.Sound().Advance(2000);
  QVERIFY(std::all_of(after.begin(), after.end(), [](std::int16_t v) { return v == 0; }));
  QVERIFY(harness.messages.isEmpty());
}

// A skip factor whose effective rate misses the TVC rate by more than 1% plays the sound
// too slow or too fast: the memo says so once, after the conversion that changed it, until
// a conversion with a factor that meets the rate.
void MainFormActionsTest::warnsWhileTheSkipFactorMissesTheTvcRate() {
  FormHarness harness;
  TfrmMain& form = harness.Form();
  harness.Open(harness.Write("laser8.wav", CanonicalWav(formtest::Ramp(8820), 1, 22050)));
  const QStringList opened{U("Beolvasva: laser8.wav"), U("Mérete: 8820 byte; 22050 Hz/8 bit")};
  const QStringList tooSlow = opened + QStringList{U(
      "Figyelem: minden 1. byte 22050,0 Hz-et ad, nem 4000 Hz-et, így a TVC 81,9%-kal lassabban játssza le. "
      "Pontos hangmagasság és hossz: „Pontos átalakítás”")};
  QCOMPARE(harness.MemoLines(), tooSlow);
  QCOMPARE(form.speSkipBytes->value(), 1);  // the open's reset of the factor stays

  form.speSkipBytes->setValue(6);
  QCOMPARE(harness.MemoLines(), tooSlow);  // no conversion yet
  form.btnPlayTVC->click();
  QCOMPARE(harness.MemoLines(),
           opened + QStringList{U("Figyelem: minden 6. byte 3675,0 Hz-et ad, nem 4000 Hz-et, így a TVC 8,8%-kal "
                                  "gyorsabban játssza le. Pontos hangmagasság és hossz: „Pontos átalakítás”")});

  // 22050 / 11 = 2004.5 Hz, within 1% of 2000 Hz.
  form.speSkipBytes->setValue(11);
  form.trbTVCFrequency->setValue(0);
  QCOMPARE(form.speSkipBytes->value(), 11);
  QCOMPARE(harness.MemoLines(), opened);
}

void MainFormActionsTest::showsTheGraphicsModesOnlyForOneLevelPerByte_data() {
  QTest::addColumn<int>("type");
  QTest::addColumn<bool>("visible");
  QTest::newRow("2x4 bit / byte hides the graphics modes") << 0 << false;
  QTest::newRow("4 bit / byte + Graph. mode shows them") << 1 << true;
}

void MainFormActionsTest::showsTheGraphicsModesOnlyForOneLevelPerByte() {
  QFETCH(int, type);
  QFETCH(bool, visible);
  FormHarness harness;
  TfrmMain& form = harness.Form();
  form.rgpType->Item(type == 0 ? 1 : 0)->click();
  form.rgpType->Item(type)->click();
  QCOMPARE(form.rgpGraphMode->isVisible(), visible);
}

void MainFormActionsTest::savesTheBinBesideTheWav_data() {
  QTest::addColumn<int>("type");
  QTest::addColumn<int>("sampleCount");
  QTest::addColumn<QString>("sizeLine");
  QTest::addColumn<bool>("truncated");
  QTest::addColumn<QString>("settingsLine");
  const QString oneLevel = U("Beállítások: 8000 Hz, 4 bit / byte + Graph. mode, Graphics 4, erősítés x1,7, minden 1. byte");
  QTest::newRow("one level per byte") << 1 << 3001 << U("Mérete: 3001 byte") << false << oneLevel;
  QTest::newRow("two levels per byte, the terminator not counted")
      << 0 << 3001 << U("Mérete: 1500 byte") << false
      << U("Beállítások: 8000 Hz, 2x4 bit / byte, erősítés x1,7, minden 1. byte");
  QTest::newRow("more than 65535 bytes are cut, with a warning")
      << 1 << 70000 << U("Mérete: 65535 byte") << true << oneLevel;
}

void MainFormActionsTest::savesTheBinBesideTheWav() {
  QFETCH(int, type);
  QFETCH(int, sampleCount);
  QFETCH(QString, sizeLine);
  QFETCH(bool, truncated);
  QFETCH(QString, settingsLine);
  FormHarness harness;
  TfrmMain& form = harness.Form();
  harness.Open(harness.Write("my.sound.wav", CanonicalWav(formtest::Ramp(std::size_t(sampleCount)))));
  form.rgpType->SetItemIndex(type);
  form.rgpGraphMode->SetItemIndex(1);
  form.trbLoudness->setValue(7);
  const std::vector<std::uint8_t> image = conversion::Convert(form.Samples(), SettingsOf(form, true)).FDigiData;

  for (int save = 0; save < 2; ++save) {  // a second save replaces the file
    form.btnSave->click();
    const QByteArray written = ReadAll(QDir(harness.Dir()).filePath("my.sound.bin"));
    QCOMPARE(written, QByteArray(reinterpret_cast<const char*>(image.data()), qsizetype(image.size())));
  }
  QVERIFY(form.DigiData().empty());
  // The settings it was saved with follow the size.
  QStringList report{U("Mentve: my.sound.bin"), sizeLine, settingsLine};
  if (truncated) report.append(U("Figyelem: a digi adat legfeljebb 65535 byte lehet, a hang vége lemaradt."));
  QCOMPARE(harness.MemoLines().mid(2), report + report);
  QCOMPARE(form.lblTVCMeret->text().endsWith(U(" (levágva)")), truncated);
  QVERIFY(harness.messages.isEmpty());
}

void MainFormActionsTest::showsAFailedSaveInTheErrorBox_data() {
  QTest::addColumn<bool>("writeProtected");
  QTest::newRow("a folder where the file should go: the system's reason, in Hungarian") << false;
  QTest::newRow("a write-protected file: kept, and said so") << true;
}

void MainFormActionsTest::showsAFailedSaveInTheErrorBox() {
  QFETCH(bool, writeProtected);
  FormHarness harness;
  TfrmMain& form = harness.Form();
  harness.Open(harness.Write("a.wav", CanonicalWav(formtest::Ramp(1000))));
  const QString target = QDir(harness.Dir()).filePath("a.bin");
  const QByteArray earlier("earlier");
  QString reason;
  if (writeProtected) {
    harness.Write("a.bin", Bytes(earlier.begin(), earlier.end()));
    QVERIFY(QFile::setPermissions(target, QFile::ReadOwner | QFile::ReadGroup));
    reason = U("A fájl írásvédett, ezért nem írható felül.");
  } else {
    QVERIFY(QDir().mkdir(target));
    reason = U("A fájl nem írható ki: ez egy mappa, nem fájl.");
  }
  const QStringList memo = harness.MemoLines();

  form.btnSave->click();
  QCOMPARE(harness.messages, QStringList{U("Nem sikerült menteni a fájlt: ") + target + U("\n") + reason});
  QCOMPARE(harness.MemoLines(), memo);  // the report is for a successful save only
  QVERIFY(!form.DigiData().empty());    // kept until the next conversion
  if (writeProtected) {
    QCOMPARE(ReadAll(target), earlier);
    QCOMPARE(ModeOf(target), QFile::ReadOwner | QFile::ReadGroup);
    QCOMPARE(QDir(harness.Dir()).entryList(QDir::Files | QDir::Hidden), (QStringList{"a.bin", "a.wav"}));
  } else {
    QVERIFY(QFileInfo(target).isDir());
    QCOMPARE(QDir(harness.Dir()).entryList(QDir::Files | QDir::Hidden), QStringList{"a.wav"});
  }
}

void MainFormActionsTest::keepsThePermissionBitsOfTheReplacedBin() {
  FormHarness harness;
  TfrmMain& form = harness.Form();
  harness.Open(harness.Write("a.wav", CanonicalWav(formtest::Ramp(1000))));
  const QString target = harness.Write("a.bin", Bytes(10, 0xAA));
  const QFile::Permissions mode = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
  QVERIFY(QFile::setPermissions(target, mode));

  form.btnSave->click();
  QVERIFY(harness.messages.isEmpty());
  QCOMPARE(ReadAll(target).size(), qsizetype(form.DigiSize()));
  QCOMPARE(ModeOf(target), mode);
}

void MainFormActionsTest::leavesTheSavesPreviewForTheLowerViewsNextPaint() {
  FormHarness harness;
  TfrmMain& form = harness.Form();
  harness.Open(harness.Write("a.wav", CanonicalWav(formtest::Ramp(3000), 1, 44100)));
  const QImage beforeSave = form.pbxTVCWav->grab().toImage();
  form.speSkipBytes->setValue(3);  // taken up by the next conversion: the save's
  form.btnSave->click();
  QCOMPARE(int(form.PreviewSize()), 1000);

  mainform::TWaveformView latest;
  latest.resize(form.pbxTVCWav->size());
  latest.SetSamples(form.PreviewData());
  latest.SetTraceShown(true);
  const QImage expected = latest.grab().toImage();
  QVERIFY(expected != beforeSave);
  QCOMPARE(form.pbxTVCWav->grab().toImage(), expected);
}

// "Mentés másként..." writes the same image where the dialog says, with the same write;
// the dialog starts beside the opened file, then in the folder it saved in last.
void MainFormActionsTest::savesAsWhereTheSaveDialogSays() {
  QSettings(QStringLiteral("Pelomir"), QStringLiteral("Pelomir")).clear();
  FormHarness harness;
  TfrmMain& form = harness.Form();
  form.actSaveAs->trigger();  // nothing open: no dialog
  QVERIFY(harness.proposals.isEmpty());
  harness.Open(harness.Write("laser.wav", CanonicalWav(formtest::Ramp(3001))));
  const std::vector<std::uint8_t> image = conversion::Convert(form.Samples(), SettingsOf(form, true)).FDigiData;
  const testsupport::ScratchDir other("saveas");
  const QString otherDir = QFile::decodeName(QByteArray::fromStdString(other.path().string()));
  const QString beside = QDir(harness.Dir()).filePath("laser.bin");

  const QString chosen = QDir(otherDir).filePath(U("robbanás.dat"));
  harness.nextSavePath = chosen;
  form.actSaveAs->trigger();
  QCOMPARE(harness.proposals, QStringList{beside});
  QCOMPARE(ReadAll(chosen), QByteArray(reinterpret_cast<const char*>(image.data()), qsizetype(image.size())));
  QVERIFY(!QFile::exists(beside));
  const QStringList report{U("Mentve: ") + chosen, U("Mérete: 3001 byte"),
                           U("Beállítások: 8000 Hz, 4 bit / byte + Graph. mode, Graphics 16, erősítés x1,0, minden 1. byte")};
  QCOMPARE(harness.MemoLines().mid(2), report);
  QVERIFY(form.DigiData().empty());
  QCOMPARE(form.OpenDialogFolder(), harness.Dir());  // the open dialog keeps its own folder

  // Cancelled: proposed in the folder saved in last, and nothing written.
  harness.nextSavePath.clear();
  form.actSaveAs->trigger();
  QCOMPARE(harness.proposals.last(), QDir(otherDir).filePath("laser.bin"));
  QCOMPARE(harness.MemoLines().mid(2), report);

  // A write-protected file is kept, as "Mentés" keeps it.
  const QByteArray earlier("earlier");
  const QString kept = formtest::WriteIn(other, "kept.bin", Bytes(earlier.begin(), earlier.end()));
  QVERIFY(QFile::setPermissions(kept, QFile::ReadOwner));
  harness.nextSavePath = kept;
  form.actSaveAs->trigger();
  QCOMPARE(harness.messages,
           QStringList{U("Nem sikerült menteni a fájlt: ") + kept + U("\nA fájl írásvédett, ezért nem írható felül.")});
  QCOMPARE(ReadAll(kept), earlier);
  QCOMPARE(harness.MemoLines().mid(2), report);

  // A remembered folder that has gone: beside the opened file again.
  mainform::RememberSaveAsFolder(QDir(otherDir).filePath("gone"));
  harness.nextSavePath.clear();
  form.actSaveAs->trigger();
  QCOMPARE(harness.proposals.last(), beside);
}

QTEST_MAIN(MainFormActionsTest)
#include "main_form_actions_test.moc"
