// The designed path's opened sound (see designed_sound.h).
#include "MainForm/designed_sound.h"

#include <algorithm>

#include "GE_Wave/GE_Wave.h"
#include "MainForm/main_form_texts.h"
#include "conversion/digi_converter.h"
#include "riff/utf8_path.h"

namespace mainform {

TDesignedSound::TDesignedSound(const std::filesystem::path& path)
    : path_(riff::Utf8Of(path)), input_(conversion::ReadSamples(path)) {}

// The format as the original wave reads it, taken from the sample input's reading of the
// same file, so the window says the same with sound output or without.
TSoundCheck TDesignedSound::Check() const {
  const riff::WaveFormat& format = input_.Declared;
  const conversion::TSampleCheck check =
      conversion::CheckSamples(input_.FDataBytes, format.samplesPerSec, format.bitsPerSample);
  // Too large, not 8-bit, not a WAV at all: each is a file the exact path reads.
  return {check.line, conversion::VerdictMessage(check.verdict), check.verdict != conversion::svAccepted};
}

TOriginalFormat TDesignedSound::OriginalFormat() const {
  return {input_.Declared.samplesPerSec, input_.Declared.bitsPerSample, true};
}

std::unique_ptr<TGEWave> TDesignedSound::MakeOriginalWave(TGEDirectSound& device) const {
  return device.LoadWave(path_, false, true);
}

std::unique_ptr<TGEWave> TDesignedSound::MakeOpenPreviewWave(TGEDirectSound& device) const {
  return device.LoadWave(path_, false, true);
}

std::unique_ptr<TGEWave> TDesignedSound::PreviewWave(TGEDirectSound&, std::unique_ptr<TGEWave> current,
                                                     const conversion::TDigiImage& image,
                                                     std::uint32_t tvcRateHz) const {
  if (!current || !current->FReady) return current;
  // A preview wave of several channels plays each preview sample on every channel.
  const std::uint32_t channels = std::max<std::uint32_t>(1, current->Channels());
  const std::vector<std::uint8_t>& preview = image.FPreviewData;
  std::vector<std::uint8_t> frames;
  const std::vector<std::uint8_t>* data = &preview;
  if (channels > 1) {
    frames.reserve(preview.size() * channels);
    for (std::uint8_t sample : preview) frames.insert(frames.end(), channels, sample);
    data = &frames;
  }
  current->LoadData(data->data(), static_cast<std::uint32_t>(data->size()));
  current->SetPosition(0);
  if (current->GetFrequency() != tvcRateHz) current->SetFrequency(tvcRateHz);
  return current;
}

std::vector<std::string> TDesignedSound::ChoiceWords(const TConversionSettings& settings) const {
  return {std::string(kEveryNth) + std::to_string(settings.SkipFactor) + kEveryNthByte};
}

TConversion TDesignedSound::Convert(const TConversionSettings& settings) {
  conversion::TConvertSettings designed;
  designed.SkipFactor = settings.SkipFactor;
  designed.DigiType = settings.DigiType;
  designed.GraphMode = settings.GraphMode;
  designed.GainStep = settings.GainStep;
  designed.ForSave = settings.ForSave;
  TConversion result;
  result.Image = conversion::Convert(input_.FSamples, designed);
  return result;
}

}  // namespace mainform
