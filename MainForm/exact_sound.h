// The exact path's opened sound: any sound file libsndfile decodes, resampled to the TVC
// rate and quantised by exact/, played from memory: the part converted as 16-bit PCM, each
// preview as a wave of its own at the TVC rate. Its timeline is the whole file, read anew
// by the overview; only the part converted is held.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <vector>

#include "MainForm/opened_sound.h"
#include "exact/exact_pipeline.h"

namespace mainform {

class TExactSound : public TOpenedSound {
 public:
  // Opens the file at path and decodes what the first conversion takes: layout digiType
  // at the rate the window starts it at (conversion::RateStepFor its rate). Throws
  // TSoundRefused with the sentence for the user.
  TExactSound(const std::filesystem::path& path, int digiType);

  std::vector<std::string> OpenLines() const override;
  TSoundCheck Check() const override { return {}; }
  TOriginalFormat OriginalFormat() const override;
  const std::vector<std::uint8_t>& ViewSamples() const override { return viewSamples_; }
  bool SkipFactorApplies() const override { return false; }
  std::uint32_t SkipMatchRateHz() const override { return 0; }
  std::unique_ptr<TGEWave> MakeOriginalWave(TGEDirectSound& device) const override;
  std::optional<TTimelineSource> Timeline() const override;
  bool PlaysPreviewsThroughOpenWave() const override { return false; }
  std::unique_ptr<TGEWave> MakeOpenPreviewWave(TGEDirectSound&) const override { return nullptr; }
  std::unique_ptr<TGEWave> PreviewWave(TGEDirectSound& device, std::unique_ptr<TGEWave> current,
                                       const conversion::TDigiImage& image, std::uint32_t tvcRateHz) const override;
  std::vector<std::string> ChoiceWords(const TConversionSettings& settings) const override;
  bool FollowsLayoutChanges() const override { return true; }
  std::string CutWarning(const TConversionSettings& settings) const override;
  TConversion Convert(const TConversionSettings& settings) override;

  // The pipeline that keeps each stage's result: the decoded part (what the open's
  // conversion takes, read on when a rate or layout needs more, read anew when the part
  // moves), its resampling (again on a rate change) and the conversion (again on every
  // gain, layout or save).
  const exact::TExactPipeline& Pipeline() const { return pipeline_; }
  // The mono frames the latest conversion took, as far as its output keeps them, trimmed
  // and faded (the shape stage's): what the upper view shows and the original plays.
  // Before any conversion: what the open read.
  std::span<const float> Converted() const;

 private:
  std::filesystem::path path_;
  exact::TExactPipeline pipeline_;
  std::uint64_t fileFrames_ = 0;  // the file's length as the open found it
  int shapesShown_ = 0;  // the pipeline's shape runs the upper view and the original hold
  std::vector<std::uint8_t> viewSamples_;
  // Whether the open's lines told of damage: a later, longer read that meets it tells it
  // with the conversion's report instead.
  bool damageToldAtOpen_ = false;
};

}  // namespace mainform
