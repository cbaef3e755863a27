// The window's actions: the open flow, playing the original and the preview, the type
// choice, the save and the track-bar handlers. Conversion and sound are called, not made.
#include <QFile>
#include <QScopedValueRollback>

#include "MainForm/decoded_rendering.h"
#include "MainForm/form_settings.h"
#include "MainForm/form_values.h"
#include "MainForm/main_form.h"
#include "MainForm/main_form_texts.h"
#include "conversion/conversion_error.h"
#include "conversion/digi_converter.h"
#include "conversion/digi_file.h"
#include "conversion/rate_rules.h"
#include "conversion/sample_input.h"
#include "exact/exact_texts.h"

using mainform::FormatText;
using mainform::NativePath;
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

}  // namespace

void TfrmMain::btnOpenClick() {
  const QScopedValueRollback<bool> running(FOpenFlowRunning, true);
  const QString path = FSeams.openDialog();
  if (path.isEmpty()) return;
  OpenPath(path);
}

void TfrmMain::OpenPath(const QString& path) {
  btnSave->setEnabled(false);
  Memo->clear();
  if (chkExact->isChecked()) {
    OpenExact(path);
    return;
  }
  ReadSamples(path);  // an I/O error ends the flow here, in the default error box
  FExactMode = false;
  FExact.Close();
  mainform::RememberOpenedFile(path);
  AppendMemo(Text(mainform::kLoaded) + FFileName);
  try {
    RunWaveBlock(path);
  } catch (...) {
    ShowMessage(Text(mainform::kWaveInitError) + mainform::ErrorText(std::current_exception()));
    FOrgWave.reset();  // the dropped wave is destroyed, not leaked
  }
  ShowViews();
}

void TfrmMain::ReadSamples(const QString& path) {
  const std::string nativePath = NativePath(path);
  // The name is taken before the file is opened: after a failed read it names the new file.
  FFileName = QFile::decodeName(QByteArray::fromStdString(conversion::FileNameOf(nativePath)));
  FFilePath = nativePath;
  FSampleInput = conversion::ReadSamples(FFilePath);
}

void TfrmMain::RunWaveBlock(const QString& path) {
  LeaveAcceptedState();
  if (!FSound->FReady) {
    AcceptWithoutSound();
    return;
  }

  const std::string nativePath = NativePath(path);
  FOrgWave = FSound->LoadWave(nativePath, false, true);
  if (!FOrgWave) return;
  // The format as the original wave reads it, taken from the sample input's reading of
  // the same file, so the window says the same with sound output or without.
  const riff::WaveFormat& format = FSampleInput.Declared;
  const conversion::TSampleCheck check =
      conversion::CheckSamples(FSampleInput.FDataBytes, format.samplesPerSec, format.bitsPerSample);
  AppendMemo(QString::fromStdString(check.line));
  if (check.verdict != conversion::svAccepted) {
    ShowMessage(QString::fromStdString(conversion::VerdictMessage(check.verdict)));
    return;
  }
  FTvcWave = FSound->LoadWave(nativePath, false, true);
  if (!FTvcWave) return;
  if (FOrgWave->Prepare()) {
    SetCaption(lblOrgWaveInfo, Text(mainform::kOrgWaveLabel));
    SetCaption(lblWaveInfo, FormatText(format.samplesPerSec, format.bitsPerSample));
    btnPlayOrg->setEnabled(true);
    speSkipBytes->setEnabled(true);
    SetSliderInFlow(trbTVCFrequency, conversion::RateStepFor(format.samplesPerSec));
  }
  btnPlayTVC->setEnabled(FTvcWave->Prepare());
  FinishAccepted();
}

// Without sound output the file is still checked and converted, described as the wave
// block describes it; nothing can be played.
void TfrmMain::AcceptWithoutSound() {
  const riff::WaveFormat& format = FSampleInput.Declared;
  const conversion::TSampleCheck check =
      conversion::CheckSamples(FSampleInput.FDataBytes, format.samplesPerSec, format.bitsPerSample);
  AppendMemo(QString::fromStdString(check.line));
  AppendMemo(Text(mainform::kNoSoundOutput));
  if (check.verdict != conversion::svAccepted) {
    ShowMessage(QString::fromStdString(conversion::VerdictMessage(check.verdict)));
    return;
  }
  SetCaption(lblOrgWaveInfo, Text(mainform::kOrgWaveLabel));
  SetCaption(lblWaveInfo, FormatText(format.samplesPerSec, format.bitsPerSample));
  speSkipBytes->setEnabled(true);
  SetSliderInFlow(trbTVCFrequency, conversion::RateStepFor(format.samplesPerSec));
  btnPlayTVC->setEnabled(false);
  FinishAccepted();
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
  if (FOrgWave || !FSound->FReady) return FSampleInput.Declared.samplesPerSec;
  return 0;  // no wave of the opened file: no factor matches
}

void TfrmMain::ShowViews() {
  // The exact mode's decoded sound is drawn by the same rules, as 8-bit samples.
  pbxWav->SetSamples(FExactMode && FExact.IsOpen() ? mainform::ViewSamplesOf(FExact.Decoded().Samples)
                                                   : FSampleInput.FSamples);
  pbxWav->SetTraceShown(FFileAccepted);
  pbxTVCWav->SetSamples(FDigiImage.FPreviewData);
  pbxTVCWav->SetTraceShown(FFileAccepted);
}

void TfrmMain::btnPlayOrgClick() {
  if (!FOrgWave || !FOrgWave->FReady) return;
  FOrgWave->SetPosition(0);
  FOrgWave->Play();
}

void TfrmMain::btnPlayTVCClick() {
  if (FExactMode) return btnPlayTVCClickExact();
  if (!FTvcWave || !FTvcWave->FReady) return;
  Convert(false);
  // A preview wave of several channels plays each preview sample on every channel.
  const std::uint32_t channels = std::max<std::uint32_t>(1, FTvcWave->Channels());
  const std::vector<std::uint8_t>& preview = FDigiImage.FPreviewData;
  std::vector<std::uint8_t> frames;
  const std::vector<std::uint8_t>* data = &preview;
  if (channels > 1) {
    frames.reserve(preview.size() * channels);
    for (std::uint8_t sample : preview) frames.insert(frames.end(), channels, sample);
    data = &frames;
  }
  FTvcWave->LoadData(data->data(), static_cast<std::uint32_t>(data->size()));
  FTvcWave->SetPosition(0);
  const std::uint32_t rateHz = conversion::RateHzOf(trbTVCFrequency->value());
  if (FTvcWave->GetFrequency() != rateHz) FTvcWave->SetFrequency(rateHz);
  FTvcWave->Play();
}

void TfrmMain::rgpTypeClick() { rgpGraphMode->setVisible(rgpType->ItemIndex() == 1); }

void TfrmMain::btnSaveClick() {
  Convert(true);
  const std::filesystem::path target = conversion::BinPathBeside(FFilePath);
  try {
    conversion::WriteFileAtomically(target, FDigiImage.FDigiData);
  } catch (const conversion::IoError& error) {
    // The system's text alone does not say which file; the box names it first.
    ShowMessage(Text(mainform::kSaveFailed) + QFile::decodeName(QByteArray::fromStdString(target.string())) +
                QLatin1Char('\n') + QString::fromUtf8(error.what()));
    return;
  }
  FDigiImage.FDigiData.clear();
  for (const std::string& line : conversion::SaveReportLines(target.filename().string(), FDigiImage))
    AppendMemo(QString::fromStdString(line));
  if (FExactMode) AppendMemo(QString::fromStdString(exact::texts::QualityLine(FExactFigures)));
}

void TfrmMain::trbLoudnessChange() { Convert(false); }

void TfrmMain::trbTVCFrequencyChange() {
  // The exact path resamples to the rate itself and has no skip factor.
  if (!FExactMode) {
    if (const std::optional<int> factor = conversion::MultiplierFor(trbTVCFrequency->value(), OpenedFileRateHz()))
      speSkipBytes->setValue(*factor);
  }
  Convert(false);
}

void TfrmMain::Convert(bool ForSave) {
  if (FExactMode) {
    ConvertExactly(ForSave);
  } else {
    conversion::TConvertSettings settings;
    settings.SkipFactor = static_cast<std::uint32_t>(SkipFactorOf(speSkipBytes));
    settings.DigiType = rgpType->ItemIndex();
    settings.GraphMode = rgpGraphMode->ItemIndex();
    settings.GainStep = trbLoudness->value();
    settings.ForSave = ForSave;
    FDigiImage = conversion::Convert(FSampleInput.FSamples, settings);
  }
  SetCaption(lblTVCMeretLabel, Text(mainform::kSizeLabel));
  SetCaption(lblTVCMeret, QString::fromStdString(conversion::SizeLabelText(FDigiImage)));
  if (ForSave) {
    // Not repainted now, but the lower view draws what the latest conversion left.
    pbxTVCWav->SetSamplesForNextPaint(FDigiImage.FPreviewData);
    return;
  }
  pbxTVCWav->SetSamples(FDigiImage.FPreviewData);
  pbxTVCWav->SetTraceShown(FFileAccepted);
}
