// The exact path's opened sound (see exact_sound.h).
#include "MainForm/exact_sound.h"

#include "GE_Wave/GE_Wave.h"
#include "MainForm/decoded_rendering.h"
#include "exact/exact_texts.h"

namespace mainform {

TExactSound::TExactSound(const std::filesystem::path& path) {
  try {
    session_.Open(path);
  } catch (const std::exception& error) {
    // A refusal's kind is worded for the user; the system's text comes as it is.
    throw TSoundRefused(exact::texts::ErrorText(error));
  }
  viewSamples_ = ViewSamplesOf(session_.Decoded().Samples);
}

std::vector<std::string> TExactSound::OpenLines() const {
  const exact::TDecodedSound& decoded = session_.Decoded();
  std::vector<std::string> lines{exact::texts::SourceLine(decoded)};
  if (!decoded.DamageReason.empty()) lines.push_back(exact::texts::DamagedSoundWarning(decoded));
  return lines;
}

TOriginalFormat TExactSound::OriginalFormat() const {
  const exact::TDecodedSound& decoded = session_.Decoded();
  return {decoded.RateHz, static_cast<std::uint16_t>(decoded.Bits), decoded.Bits > 0};
}

std::unique_ptr<TGEWave> TExactSound::MakeOriginalWave(TGEDirectSound& device) const {
  const exact::TDecodedSound& decoded = session_.Decoded();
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

TConversion TExactSound::Convert(const TConversionSettings& settings) {
  const conversion::TLayoutSettings layout{settings.DigiType, settings.GraphMode, settings.ForSave};
  exact::TExactResult result = session_.Convert(settings.TvcRateHz, settings.GainStep, layout);
  return {std::move(result.Image), {exact::texts::QualityLine(result.Figures)}};
}

}  // namespace mainform
