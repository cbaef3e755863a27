// The exact path's opened sound (see exact_sound.h).
#include "MainForm/exact_sound.h"

#include <algorithm>

#include "GE_Wave/GE_Wave.h"
#include "MainForm/decoded_rendering.h"
#include "MainForm/main_form_texts.h"
#include "conversion/conversion_texts.h"
#include "conversion/rate_rules.h"
#include "exact/exact_texts.h"
#include "exact/file_mono.h"
#include "exact/part_texts.h"

namespace mainform {

namespace {

// The request pelomir-convert -x makes of the same choices.
exact::TExactRequest RequestFor(const TConversionSettings& settings, std::uint32_t fileRateHz) {
  exact::TExactRequest request;
  request.Part = exact::FrameRangeOf(settings.Part, fileRateHz);
  request.MaxBytes = std::clamp(settings.MaxBytes, exact::MinBudgetBytes, exact::MaxBudgetBytes);
  request.Shaping.TrimSilence = settings.TrimSilence;
  request.TvcRateHz = settings.TvcRateHz;
  request.Layout = {settings.DigiType, settings.GraphMode, settings.ForSave};
  request.Settings.GainStep = settings.GainStep;
  request.Settings.Level = settings.Levelling;
  // The weighted search takes several times a gain change's budget on a long output: a
  // quick preview rounds (TConversion::Provisional).
  const bool quick = settings.Quick && settings.Quantiser == exact::TQuantiserKind::Weighted;
  request.Settings.Quantiser = quick ? exact::TQuantiserKind::Round : settings.Quantiser;
  return request;
}

// Opens path and reads what the open's first conversion takes: layout digiType at the rate
// the window starts the file at.
exact::TExactPipeline OpenedAndRead(const std::filesystem::path& path, int digiType) {
  try {
    exact::TExactPipeline pipeline = exact::TExactPipeline::OpenFile(path);
    TConversionSettings first;
    first.TvcRateHz = conversion::RateHzOf(conversion::RateStepFor(pipeline.Info().RateHz));
    first.DigiType = digiType;
    pipeline.Decoded(RequestFor(first, pipeline.Info().RateHz));
    return pipeline;
  } catch (const std::exception& error) {
    // A refusal's kind is worded for the user; the system's text comes as it is.
    throw TSoundRefused(exact::texts::ErrorText(error));
  }
}

}  // namespace

TExactSound::TExactSound(const std::filesystem::path& path, int digiType)
    : path_(path),
      pipeline_(OpenedAndRead(path, digiType)),
      fileFrames_(pipeline_.DecodedSoFar().FileFrames),
      viewSamples_(ViewSamplesOf(pipeline_.DecodedSoFar().Samples)),
      damageToldAtOpen_(pipeline_.DecodedSoFar().Damaged) {}

std::vector<std::string> TExactSound::OpenLines() const {
  const exact::TDecodedSound& decoded = pipeline_.DecodedSoFar();
  std::vector<std::string> lines{exact::texts::SourceLine(decoded)};
  if (decoded.Damaged) lines.push_back(exact::texts::DamagedSoundWarning(decoded));
  if (decoded.NonFiniteCount > 0) lines.push_back(exact::texts::NonFiniteWarning(decoded));
  return lines;
}

TOriginalFormat TExactSound::OriginalFormat() const {
  const exact::TSoundInfo& info = pipeline_.Info();
  return {info.RateHz, static_cast<std::uint16_t>(info.Bits), info.Bits > 0};
}

std::span<const float> TExactSound::Converted() const {
  if (shapesShown_ == 0) return pipeline_.DecodedSoFar().Samples;
  return pipeline_.ShapedSoFar().Samples;
}

std::unique_ptr<TGEWave> TExactSound::MakeOriginalWave(TGEDirectSound& device) const {
  return device.MakeWave(pipeline_.Info().RateHz, 1, 16, Pcm16BytesOf(Converted()));
}

std::optional<TTimelineSource> TExactSound::Timeline() const {
  const std::uint32_t rateHz = pipeline_.Info().RateHz;
  return TTimelineSource{double(fileFrames_) / double(rateHz), exact::FileMonoOpener(path_), rateHz, fileFrames_};
}

// The preview wave holds the preview at the TVC rate, exactly as long as it is.
std::unique_ptr<TGEWave> TExactSound::PreviewWave(TGEDirectSound& device, std::unique_ptr<TGEWave> current,
                                                  const conversion::TDigiImage& image,
                                                  std::uint32_t tvcRateHz) const {
  current.reset();  // releasing it stops it
  std::unique_ptr<TGEWave> wave = device.MakeWave(tvcRateHz, 1, 8, image.FPreviewData);
  if (!wave || !wave->Prepare()) return nullptr;
  wave->SetPosition(0);
  return wave;
}

std::vector<std::string> TExactSound::ChoiceWords(const TConversionSettings& settings) const {
  std::vector<std::string> words{kExactWords};
  // The part chosen (to the end: the sound's length as the open found it), trim and budget.
  const double endSeconds = settings.Part.EndSeconds.value_or(double(fileFrames_) / double(pipeline_.Info().RateHz));
  words.push_back(std::string(kSavedPart) + exact::texts::DecimalText(settings.Part.StartSeconds, 2) + kSavedPartTo +
                  exact::texts::DecimalText(endSeconds, 2) + kSecondsSuffix);
  if (settings.TrimSilence) words.emplace_back(kSavedTrim);
  if (settings.MaxBytes < exact::MaxBudgetBytes)
    words.push_back(kSavedMaxBytes + std::to_string(settings.MaxBytes) + kBytesSuffix);
  const char* const levels[] = {kLevelPeak, kLevelLoud, kLevelOff};  // as exact::TLevelling
  const char* const quantisers[] = {kQuantiserRound, kQuantiserWeighted};
  words.push_back(std::string(kSavedLevel) + levels[int(settings.Levelling)]);
  words.push_back(std::string(kSavedQuantiser) + quantisers[int(settings.Quantiser)]);
  return words;
}

std::string TExactSound::CutWarning(const TConversionSettings& settings) const {
  return exact::texts::BudgetCutWarning(std::clamp(settings.MaxBytes, exact::MinBudgetBytes, exact::MaxBudgetBytes));
}

TConversion TExactSound::Convert(const TConversionSettings& settings) {
  const std::uint32_t fileRateHz = pipeline_.Info().RateHz;
  const exact::TExactRequest request = RequestFor(settings, fileRateHz);
  TConversion conversion;
  conversion.Provisional = settings.Quick && settings.Quantiser == exact::TQuantiserKind::Weighted;
  exact::TExactResult result = pipeline_.Convert(request);
  const exact::TShapedPart& shaped = pipeline_.Shaped(request);
  conversion.Image = std::move(result.Image);
  // What pelomir-convert -x says of the same conversion; the peak is the whole file's once
  // the timeline has read it (the command line reads only what its output holds).
  if (settings.FilePeak) exact::TakeFilePeak(result.Figures, *settings.FilePeak);
  conversion.ReportLines = {exact::texts::PartLine(shaped, fileRateHz, request.Shaping.TrimSilence),
                            exact::texts::QualityLine(result.Figures)};
  // A selection shorter than a frame converts to 0 bytes, as a too-short file does; the
  // memo says so as pelomir-convert -x does.
  if (conversion.Image.FPreviewData.empty()) conversion.ReportLines.emplace_back(conversion::texts::NoSampleWarning);
  if (shaped.BudgetCut) conversion.CutSeconds = double(shaped.EndFrame()) / double(fileRateHz);
  if (pipeline_.StageRuns().shapes != shapesShown_) {
    shapesShown_ = pipeline_.StageRuns().shapes;
    viewSamples_ = ViewSamplesOf(Converted());
    conversion.ConvertedChanged = true;
  }
  // The rate or layout read on into damage the open did not reach: the report says so, as
  // pelomir-convert -x says it for the same conversion.
  const exact::TDecodedSound& decoded = pipeline_.DecodedSoFar();
  if (decoded.Damaged && !damageToldAtOpen_)
    conversion.ReportLines.insert(conversion.ReportLines.begin(), exact::texts::DamagedSoundWarning(decoded));
  return conversion;
}

}  // namespace mainform
