// The window's actions: the open flow, playing the original and the preview, the type
// choice, the save and the track-bar handlers. They ask the opened sound (opened_sound.h)
// what to show, play and convert; conversion and sound are called, not made.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopedValueRollback>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <utility>

#include "MainForm/form_settings.h"
#include "MainForm/form_values.h"
#include "MainForm/main_form.h"
#include "MainForm/main_form_texts.h"
#include "MainForm/memo_lines.h"
#include "MainForm/native_path.h"
#include "conversion/conversion_error.h"
#include "conversion/digi_file.h"
#include "conversion/io_failure_text.h"
#include "conversion/rate_rules.h"
#include "conversion/sample_input.h"
#include "riff/utf8_path.h"

using mainform::FormatText;
using mainform::SetCaption;
using mainform::Text;

namespace {

// The skip factor as a conversion reads it: from the box's text, which may still be
// being typed (the mouse wheel over a track bar leaves the focus in the box). A number
// is brought into range; anything else counts as 1.
int SkipFactorOf(const QSpinBox* box) {
  bool isNumber = false;
  const int typed = box->cleanText().toInt(&isNumber);
  return isNumber ? conversion::ClampSkipFactor(typed) : conversion::MinSkipFactor;
}

QString Line(const std::string& utf8) { return QString::fromStdString(utf8); }

}  // namespace

const std::vector<std::uint8_t>& TfrmMain::Samples() const {
  static const std::vector<std::uint8_t> none;
  return FOpened ? FOpened->ViewSamples() : none;
}

void TfrmMain::btnOpenClick() {
  const QScopedValueRollback<bool> running(FOpenFlowRunning, true);
  const QString path = FSeams.openDialog();
  if (path.isEmpty()) return;
  OpenPath(mainform::NativePathOf(path));
}

void TfrmMain::chkExactClick() {
  mainform::RememberExactConversion(chkExact->isChecked());
  ShowStripForMode();
  if (FFilePath.empty() || FOpenFlowRunning) return;
  // The file open now is opened again, in the kind just chosen.
  const QScopedValueRollback<bool> running(FOpenFlowRunning, true);
  OpenPath(FFilePath);
}

void TfrmMain::OpenPath(const std::filesystem::path& nativePath) {
  OpenSoundOutput();  // the wave block asks whether there is one
  btnSave->setEnabled(false);
  Memo->clear();
  FMemoReport.clear();
  FSpeedLine.clear();
  // The name is taken before the file is opened: after a failed read it names the new file.
  FFileName = mainform::DisplayPathOf(nativePath.filename());
  FFilePath = nativePath;
  std::unique_ptr<mainform::TOpenedSound> opened;
  try {
    opened = mainform::OpenSound(nativePath, chkExact->isChecked(), rgpType->ItemIndex());
  } catch (const mainform::TSoundRefused& refusal) {
    DropOpenedSound(Text(mainform::kOpenFailed) + mainform::DisplayPathOf(nativePath) + QLatin1Char('\n') +
                    QString::fromUtf8(refusal.what()));
    return;
  }  // an I/O error of the designed read ends the flow here, in the default error box
  FOpened = std::move(opened);
  ShowTimelineOfOpenedSound();
  mainform::RememberOpenedFile(mainform::DisplayPathOf(nativePath));
  AppendMemo(Text(mainform::kLoaded) + FFileName);
  for (const std::string& line : FOpened->OpenLines()) AppendMemo(Line(line));
  try {
    RunWaveBlock();
  } catch (...) {
    ShowMessage(Text(mainform::kWaveInitError) + mainform::ErrorText(std::current_exception()));
    FOrgWave.reset();  // the dropped wave is destroyed, not leaked
  }
  ShowViews();
  if (std::exchange(FReopenExact, false)) {
    chkExact->setChecked(true);  // remembered; with the flow running it opens nothing itself
    OpenPath(nativePath);
  }
}

// A file that cannot be opened leaves nothing accepted: no waves, nothing to convert.
void TfrmMain::DropOpenedSound(const QString& refusal) {
  FOpened.reset();
  stripPart->CloseSound();
  FReportLines.clear();
  LeaveAcceptedState();
  ShowMessage(refusal);
  ShowViews();
}

// The wave block: the sound's waves and check, then the working state of the controls.
// Without sound output the file is still checked and converted; nothing can be played.
void TfrmMain::RunWaveBlock() {
  LeaveAcceptedState();
  const mainform::TOpenedSound& sound = *FOpened;
  const bool output = FSound->FReady;
  if (!sound.SkipFactorApplies()) speSkipBytes->setEnabled(false);
  if (output) {
    FOrgWave = sound.MakeOriginalWave(*FSound);
    if (!FOrgWave) return;
  }
  const mainform::TSoundCheck check = sound.Check();
  if (!check.Line.empty()) AppendMemo(Line(check.Line));
  if (!output) AppendMemo(Text(mainform::kNoSoundOutput));
  if (!check.Refusal.empty()) {
    if (check.ExactMayOpen)
      FReopenExact = FSeams.choiceBox(Line(check.Refusal), Text(mainform::kOpenExactChoice));
    else
      ShowMessage(Line(check.Refusal));
    return;
  }
  if (output && sound.PlaysPreviewsThroughOpenWave()) {
    FTvcWave = sound.MakeOpenPreviewWave(*FSound);
    if (!FTvcWave) return;
  }
  const bool originalPlays = output && FOrgWave->Prepare();
  if (originalPlays || !output) {
    const mainform::TOriginalFormat format = sound.OriginalFormat();
    SetCaption(lblOrgWaveInfo, Text(mainform::kOrgWaveLabel));
    SetCaption(lblWaveInfo, FormatText(format.RateHz, format.Bits, format.BitsKnown));
    if (originalPlays) btnPlayOrg->setEnabled(true);
    speSkipBytes->setEnabled(sound.SkipFactorApplies());
    SetSliderInFlow(trbTVCFrequency, conversion::RateStepFor(format.RateHz));
  }
  btnPlayTVC->setEnabled(FTvcWave && FTvcWave->Prepare());
  FinishAccepted();
  AppendReportLines();
  if (output && !sound.PlaysPreviewsThroughOpenWave()) {
    FTvcWave = sound.PreviewWave(*FSound, std::move(FTvcWave), FDigiImage,
                                 conversion::RateHzOf(trbTVCFrequency->value()));
    btnPlayTVC->setEnabled(FTvcWave != nullptr);
  }
}

// The end of an accepted open: the working state of the controls and the first preview.
void TfrmMain::FinishAccepted() {
  speSkipBytes->setValue(1);  // overrides a factor the rate handler may have found
  trbLoudness->setEnabled(true);
  SetSliderInFlow(trbLoudness, 0);
  trbTVCFrequency->setEnabled(true);
  SetCaption(lblTVCWavLabel, Text(mainform::kTvcLabel));
  SetCaption(lblTVCWavInfo, Text(mainform::kTvcFormat));
  btnSave->setEnabled(true);
  Convert(false);
  FFileAccepted = true;
}

void TfrmMain::SetSliderInFlow(QSlider* slider, int position) {
  ++FFlowDepth;
  slider->setValue(position);  // runs the change handler now when the position changes
  --FFlowDepth;
  if (FFlowError) std::rethrow_exception(std::exchange(FFlowError, nullptr));
}

void TfrmMain::LeaveAcceptedState() {
  FFileAccepted = false;
  FRefine.stop();
  trbLoudness->setEnabled(false);
  trbTVCFrequency->setEnabled(false);
  if (FOrgWave) {
    btnPlayOrg->setEnabled(false);
    std::unique_ptr<TGEWave> dropped = std::move(FOrgWave);
    dropped.reset();  // releasing a wave stops it
  }
  if (FTvcWave) {
    btnPlayTVC->setEnabled(false);
    FTvcWave.reset();
  }
}

std::uint32_t TfrmMain::OpenedFileRateHz() const {
  if (FOpened && (FOrgWave || !FSound->FReady)) return FOpened->SkipMatchRateHz();
  return 0;  // no wave of the opened file: no factor matches
}

void TfrmMain::ShowViews() {
  pbxWav->SetSamples(Samples());
  pbxWav->SetTraceShown(FFileAccepted);
  pbxTVCWav->SetSamples(FDigiImage.FPreviewData);
  pbxTVCWav->SetTraceShown(FFileAccepted);
}

// The conversion took other frames of the file (another part, or more of it read): the
// upper view and the original wave hold them.
void TfrmMain::ShowConvertedSound() {
  pbxWav->SetSamples(Samples());
  if (!FOrgWave) return;
  btnPlayOrg->setEnabled(false);
  FOrgWave.reset();  // releasing it stops it
  FOrgWave = FOpened->MakeOriginalWave(*FSound);
  btnPlayOrg->setEnabled(FOrgWave && FOrgWave->Prepare());
}

void TfrmMain::btnPlayOrgClick() {
  if (!FOrgWave || !FOrgWave->FReady) return;
  if (FOrgWave->Sounding()) {  // a second click stops it; the next one starts it over
    FOrgWave->Stop();
    return;
  }
  FOrgWave->SetPosition(0);
  FOrgWave->Play();
}

void TfrmMain::btnPlayTVCClick() {
  if (!FOpened || !FTvcWave || !FTvcWave->FReady) return;
  if (FTvcWave->Sounding()) {
    FTvcWave->Stop();
    return;
  }
  Convert(false);
  FTvcWave = FOpened->PreviewWave(*FSound, std::move(FTvcWave), FDigiImage,
                                  conversion::RateHzOf(trbTVCFrequency->value()));
  if (!FTvcWave) {
    btnPlayTVC->setEnabled(false);
    return;
  }
  FTvcWave->Play();
}

void TfrmMain::StopPlaying() {
  for (TGEWave* wave : {FOrgWave.get(), FTvcWave.get()})
    if (wave) wave->Stop();
}

void TfrmMain::rgpTypeClick() {
  rgpGraphMode->setVisible(rgpType->ItemIndex() == 1);
  rgpGraphModeClick();
}

// The designed window converts anew on the next gain, rate or save; a sound whose quality
// line follows every change converts at once.
void TfrmMain::rgpGraphModeClick() {
  if (FFileAccepted && FOpened->FollowsLayoutChanges()) FollowChange();
}

void TfrmMain::btnSaveClick() {
  const std::filesystem::path target = conversion::BinPathBeside(FFilePath);
  SaveTo(target, riff::Utf8Of(target.filename()));
}

void TfrmMain::actSaveAsClick() {
  if (!btnSave->isEnabled() || FFilePath.empty()) return;  // as Ctrl+S does nothing then
  const QString chosen = FSeams.saveDialog(SaveAsProposal());
  if (chosen.isEmpty()) return;
  const std::filesystem::path target = mainform::NativePathOf(chosen);
  // Any folder may be chosen, so the report says the whole path.
  const QString shown = mainform::DisplayPathOf(target);
  if (SaveTo(target, shown.toStdString())) mainform::RememberSaveAsFolder(QFileInfo(shown).absolutePath());
}

QString TfrmMain::SaveAsProposal() const {
  if (FFilePath.empty()) return QString();
  const QFileInfo beside(mainform::DisplayPathOf(conversion::BinPathBeside(FFilePath)));
  QString folder = mainform::LastSaveAsFolder();
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) folder = beside.absolutePath();
  return QDir(folder).filePath(beside.fileName());
}

bool TfrmMain::SaveTo(const std::filesystem::path& target, const std::string& reportName) {
  Convert(true);
  try {
    conversion::WriteFileAtomically(target, FDigiImage.FDigiData);
  } catch (const conversion::IoError& error) {
    // The reason alone does not say which file; the box names it first.
    ShowMessage(Text(mainform::kSaveFailed) + mainform::DisplayPathOf(target) + QLatin1Char('\n') +
                QString::fromStdString(conversion::texts::WriteFailureText(error)));
    return false;
  }
  FDigiImage.FDigiData.clear();
  std::vector<std::string> report = conversion::SaveReportLines(reportName, FDigiImage);
  const mainform::TConversionSettings settings = SettingsFor(true);
  if (FDigiImage.Truncated) report.back() = FOpened->CutWarning(settings);  // a budget's cut names it
  constexpr std::size_t kSizeLineEnd = 2;  // "Mentve: ...", "Mérete: ..."
  for (std::size_t i = 0; i < report.size(); ++i) {
    AppendMemo(Line(report[i]));
    // What the file was saved with, which the controls alone may not make plain.
    if (i + 1 == kSizeLineEnd) AppendMemo(mainform::SavedSettingsLine(settings, FOpened->ChoiceWords(settings)));
  }
  AppendReportLines();
  return true;
}

void TfrmMain::trbLoudnessChange() { FollowChange(); }

void TfrmMain::trbTVCFrequencyChange() {
  if (FOpened && FOpened->SkipFactorApplies()) {
    if (const std::optional<int> factor = conversion::MultiplierFor(trbTVCFrequency->value(), OpenedFileRateHz()))
      speSkipBytes->setValue(*factor);
  }
  FollowChange();
}

// A skip factor whose effective rate is audibly off the TVC rate plays the sound too fast or
// too slow; the memo says so once, after the conversion that last changed it.
void TfrmMain::ShowSpeedLine(const mainform::TConversionSettings& settings) {
  QString line;
  // An empty conversion plays nothing, at any speed.
  if (FOpened && FOpened->SkipFactorApplies() && FDigiImage.FPreviewSize > 0) {
    const std::uint32_t fileRateHz = FOpened->SkipMatchRateHz();
    const int skipFactor = int(settings.SkipFactor);
    if (conversion::PlaysOffSpeed(settings.TvcRateHz, fileRateHz, skipFactor))
      line = mainform::OffSpeedLine(settings.TvcRateHz, fileRateHz, skipFactor);
  }
  if (line == FSpeedLine) return;
  if (!FSpeedLine.isEmpty()) RemoveMemoLine(FSpeedLine);
  FSpeedLine = line;
  if (!line.isEmpty()) AppendMemo(line);
}

void TfrmMain::RemoveMemoLine(const QString& line) {
  QTextDocument* document = Memo->document();
  for (QTextBlock block = document->lastBlock(); block.isValid(); block = block.previous()) {
    if (block.text() != line) continue;
    QTextCursor cursor(block);
    cursor.select(QTextCursor::BlockUnderCursor);  // with the line break before it
    if (block == document->firstBlock()) {
      cursor.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor);  // the break after it
    }
    cursor.removeSelectedText();
    return;
  }
}

mainform::TConversionSettings TfrmMain::SettingsFor(bool ForSave) const {
  mainform::TConversionSettings settings;
  settings.TvcRateHz = conversion::RateHzOf(trbTVCFrequency->value());
  settings.SkipFactor = static_cast<std::uint32_t>(SkipFactorOf(speSkipBytes));
  settings.DigiType = rgpType->ItemIndex();
  settings.GraphMode = rgpGraphMode->ItemIndex();
  settings.GainStep = trbLoudness->value();
  settings.ForSave = ForSave;
  settings.Part = stripPart->Part();
  settings.TrimSilence = stripPart->TrimSilence();
  settings.MaxBytes = stripPart->MaxBytes();
  settings.Levelling = stripPart->Levelling();
  settings.Quantiser = stripPart->Quantiser();
  settings.FilePeak = stripPart->FilePeak();
  return settings;
}

void TfrmMain::Convert(bool ForSave) { ConvertWith(SettingsFor(ForSave)); }

// The report lines the memo ends with give way to the new conversion's.
void TfrmMain::FollowChange() {
  mainform::TConversionSettings settings = SettingsFor(false);
  settings.Quick = true;
  ConvertWith(settings);
  // The open flow writes its report once it has accepted the file.
  if (FFileAccepted) ReplaceReportLines();
}

void TfrmMain::RefinePreview() {
  if (!FFileAccepted) return;
  Convert(false);
  ReplaceReportLines();
}

void TfrmMain::ChoiceChange() {
  if (FFileAccepted) FollowChange();
}

void TfrmMain::ConvertWith(const mainform::TConversionSettings& settings) {
  FRefine.stop();
  if (FOpened) {
    mainform::TConversion conversion = FOpened->Convert(settings);
    FDigiImage = std::move(conversion.Image);
    FReportLines = std::move(conversion.ReportLines);
    stripPart->ShowCut(conversion.CutSeconds);
    if (conversion.ConvertedChanged) ShowConvertedSound();
    if (conversion.Provisional) FRefine.start();
  } else {
    FDigiImage = {};
    FReportLines.clear();
  }
  ShowSpeedLine(settings);
  SetCaption(lblHangositasErtek, mainform::GainValueText(trbLoudness->value()));
  SetCaption(lblTVCMeretLabel, Text(mainform::kSizeLabel));
  SetCaption(lblTVCMeret, QString::fromStdString(conversion::SizeLabelText(FDigiImage)));
  if (settings.ForSave) {
    // Not repainted now, but the lower view draws what the latest conversion left.
    pbxTVCWav->SetSamplesForNextPaint(FDigiImage.FPreviewData);
    return;
  }
  pbxTVCWav->SetSamples(FDigiImage.FPreviewData);
  pbxTVCWav->SetTraceShown(FFileAccepted);
  FollowPreviewPlayable();
}

// A preview played through a wave made from it gets that wave anew after each conversion,
// as the open made it from the first one: the button is enabled whenever the wave plays.
// One that sounds plays on (a second click stops it; the next play converts anew). The
// designed preview plays through the wave its open made.
void TfrmMain::FollowPreviewPlayable() {
  if (!FFileAccepted || !FOpened || FOpened->PlaysPreviewsThroughOpenWave() || !FSound->FReady) return;
  if (FTvcWave && FTvcWave->Sounding()) return;
  FTvcWave = FOpened->PreviewWave(*FSound, std::move(FTvcWave), FDigiImage,
                                  conversion::RateHzOf(trbTVCFrequency->value()));
  btnPlayTVC->setEnabled(FTvcWave != nullptr);
}
