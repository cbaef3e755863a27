// The designed path's opened sound: an 8-bit WAV file's samples read by the sample input,
// converted by the digi converter, played by waves that stream from the file itself.
#pragma once

#include <filesystem>
#include <string>

#include "MainForm/opened_sound.h"
#include "conversion/sample_input.h"

namespace mainform {

class TDesignedSound : public TOpenedSound {
 public:
  // Reads the samples of the file at path. Throws conversion::IoError with the system's text.
  explicit TDesignedSound(const std::filesystem::path& path);

  std::vector<std::string> OpenLines() const override { return {}; }
  TSoundCheck Check() const override;
  TOriginalFormat OriginalFormat() const override;
  const std::vector<std::uint8_t>& ViewSamples() const override { return input_.FSamples; }
  bool SkipFactorApplies() const override { return true; }
  std::uint32_t SkipMatchRateHz() const override { return input_.Declared.samplesPerSec; }
  std::unique_ptr<TGEWave> MakeOriginalWave(TGEDirectSound& device) const override;
  bool PlaysPreviewsThroughOpenWave() const override { return true; }
  std::unique_ptr<TGEWave> MakeOpenPreviewWave(TGEDirectSound& device) const override;
  std::unique_ptr<TGEWave> PreviewWave(TGEDirectSound& device, std::unique_ptr<TGEWave> current,
                                       const conversion::TDigiImage& image, std::uint32_t tvcRateHz) const override;
  std::vector<std::string> ChoiceWords(const TConversionSettings& settings) const override;
  bool FollowsLayoutChanges() const override { return false; }
  TConversion Convert(const TConversionSettings& settings) override;

  const conversion::TSampleInput& Input() const { return input_; }

 private:
  std::string path_;  // native bytes, as the waves open it
  conversion::TSampleInput input_;
};

}  // namespace mainform
