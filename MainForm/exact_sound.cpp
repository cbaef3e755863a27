// The exact path's opened sound (see exact_sound.h).
#include "MainForm/exact_sound.h"

#include "GE_Wave/GE_Wave.h"
#include "MainForm/decoded_rendering.h"
#include "MainForm/main_form_texts.h"
#include "conversion/rate_rules.h"
#include "exact/exact_texts.h"
#include "exact/part_texts.h"

namespace mainform {

namespace {

exact::TExactRequest RequestFor(const TConversionSettings& settings) {
  exact::TExactRequest request;
  request.TvcRateHz = settings.TvcRateHz;
  request.Layout = {settings.DigiType, settings.GraphMode, settings.ForSave};
  request.Settings.GainStep = settings.GainStep;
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
    pipeline.Decoded(RequestFor(first));
    return pipeline;
  } catch (const std::exception& error) {
    // A refusal's kind is worded for the user; the system's text comes as it is.
    throw TSoundRefused(exact::texts::ErrorText(error));
  }
}

}  // namespace

TExactSound::TExactSound(const std::filesystem::path& path, int digiType)
    : pipeline_(OpenedAndRead(path, digiType)), viewSamples_(ViewSamplesOf(pipeline_.DecodedSoFar().Samples)) {}

std::vector<std::string> TExactSound::OpenLines() const {
  const exact::TDecodedSound& decoded = pipeline_.DecodedSoFar();
  std::vector<std::string> lines{exact::texts::SourceLine(decoded)};
  if (decoded.Damaged) lines.push_back(exact::texts::DamagedSoundWarning(decoded));
  if (decoded.NonFiniteCount > 0) lines.push_back(exact::texts::NonFiniteWarning(decoded));
  return lines;
}

TOriginalFormat TExactSound::OriginalFormat() const {
  const exact::TDecodedSound& decoded = pipeline_.DecodedSoFar();
  return {decoded.RateHz, static_cast<std::uint16_t>(decoded.Bits), decoded.Bits > 0};
}

std::unique_ptr<TGEWave> TExactSound::MakeOriginalWave(TGEDirectSound& device) const {
  const exact::TDecodedSound& decoded = pipeline_.DecodedSoFar();
  return device.MakeWave(decoded.RateHz, 1, 16, Pcm16BytesOf(decoded.Samples));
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

std::vector<std::string> TExactSound::ChoiceWords(const TConversionSettings&) const { return {kExactWords}; }

TConversion TExactSound::Convert(const TConversionSettings& settings) {
  const exact::TExactRequest request = RequestFor(settings);
  exact::TExactResult result = pipeline_.Convert(request);
  // What pelomir-convert -x says of the same conversion.
  TConversion conversion{
      std::move(result.Image),
      {exact::texts::PartLine(pipeline_.Shaped(request), pipeline_.Info().RateHz, request.Shaping.TrimSilence),
       exact::texts::QualityLine(result.Figures)}};
  const std::vector<float>& decoded = pipeline_.DecodedSoFar().Samples;
  if (decoded.size() != viewSamples_.size()) {
    viewSamples_ = ViewSamplesOf(decoded);
    conversion.SoundGrew = true;
  }
  return conversion;
}

}  // namespace mainform
