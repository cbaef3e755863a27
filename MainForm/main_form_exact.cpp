// The window's exact mode ("Pontos átalakítás"): any sound file the exact path decodes is
// opened, played as decoded, previewed and saved through exact/. The designed controls keep
// their roles; only what is converted, and from what, differs.
#include <QScopedValueRollback>

#include "MainForm/decoded_rendering.h"
#include "MainForm/form_settings.h"
#include "MainForm/form_values.h"
#include "MainForm/main_form.h"
#include "MainForm/main_form_texts.h"
#include "conversion/rate_rules.h"
#include "exact/exact_texts.h"

using mainform::SetCaption;
using mainform::Text;

namespace {

QString Line(const std::string& utf8) { return QString::fromStdString(utf8); }

}  // namespace

void TfrmMain::chkExactClick() {
  mainform::RememberExactConversion(chkExact->isChecked());
  if (FFilePath.empty() || FOpenFlowRunning) return;
  // The file open now is opened again, in the mode just chosen.
  const QScopedValueRollback<bool> running(FOpenFlowRunning, true);
  OpenPath(QFile::decodeName(QByteArray::fromStdString(FFilePath.string())));
}

void TfrmMain::OpenExact(const QString& path) {
  const std::string nativePath = mainform::NativePath(path);
  FFileName = QFile::decodeName(QByteArray::fromStdString(conversion::FileNameOf(nativePath)));
  FFilePath = nativePath;
  FExactMode = true;
  try {
    FExact.Open(FFilePath);
  } catch (const std::exception& error) {
    // The decoder's sentences name the fault for the user; the system's text comes as it is.
    RefuseExactFile(QString::fromUtf8(error.what()));
    return;
  }
  mainform::RememberOpenedFile(path);
  AppendMemo(Text(mainform::kLoaded) + FFileName);
  AppendMemo(Line(exact::texts::SourceLine(FExact.Decoded())));
  if (!FExact.Decoded().DamageReason.empty())
    AppendMemo(Line(exact::texts::DamagedSoundWarning(FExact.Decoded())));
  try {
    RunExactBlock();
  } catch (...) {
    ShowMessage(Text(mainform::kWaveInitError) + mainform::ErrorText(std::current_exception()));
    FOrgWave.reset();
  }
  ShowViews();
}

// A file the exact path cannot read leaves nothing accepted: no waves, nothing to convert.
void TfrmMain::RefuseExactFile(const QString& reason) {
  FExact.Close();
  LeaveAcceptedState();
  ShowMessage(reason);
  ShowViews();
}

void TfrmMain::RunExactBlock() {
  LeaveAcceptedState();
  const exact::TDecodedSound& decoded = FExact.Decoded();
  if (FSound->FReady) {
    FOrgWave = FSound->MakeWave(decoded.RateHz, 1, 16, mainform::Pcm16BytesOf(decoded.Samples));
  } else {
    AppendMemo(Text(mainform::kNoSoundOutput));
  }
  SetCaption(lblOrgWaveInfo, Text(mainform::kOrgWaveLabel));
  SetCaption(lblWaveInfo, mainform::FormatText(decoded.RateHz, static_cast<std::uint16_t>(decoded.Bits),
                                               decoded.Bits > 0));
  btnPlayOrg->setEnabled(FOrgWave && FOrgWave->Prepare());
  speSkipBytes->setEnabled(false);  // the resampler meets the TVC rate itself
  SetSliderInFlow(trbTVCFrequency, conversion::RateStepFor(decoded.RateHz));
  FinishAccepted();
  AppendMemo(Line(exact::texts::QualityLine(FExactFigures)));
  MakeExactPreviewWave();
}

void TfrmMain::ConvertExactly(bool ForSave) {
  if (!FExact.IsOpen()) {
    FDigiImage = {};
    FExactFigures = {};
    return;
  }
  const conversion::TLayoutSettings layout{rgpType->ItemIndex(), rgpGraphMode->ItemIndex(), ForSave};
  exact::TExactResult result =
      FExact.Convert(conversion::RateHzOf(trbTVCFrequency->value()), trbLoudness->value(), layout);
  FDigiImage = std::move(result.Image);
  FExactFigures = result.Figures;
}

// The preview wave holds the latest preview at the TVC rate, exactly as long as it is.
void TfrmMain::MakeExactPreviewWave() {
  FTvcWave.reset();  // releasing it stops it
  if (FSound->FReady)
    FTvcWave = FSound->MakeWave(conversion::RateHzOf(trbTVCFrequency->value()), 1, 8, FDigiImage.FPreviewData);
  btnPlayTVC->setEnabled(FTvcWave && FTvcWave->Prepare());
}

void TfrmMain::btnPlayTVCClickExact() {
  if (!FTvcWave) return;
  Convert(false);
  MakeExactPreviewWave();
  if (!FTvcWave || !FTvcWave->FReady) return;
  FTvcWave->SetPosition(0);
  FTvcWave->Play();
}
