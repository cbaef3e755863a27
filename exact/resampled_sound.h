// A sound at a TVC rate, ready for quantising: the resampled samples and what the measure
// stage found in the sound they were made of. Plain data.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "exact/levelling.h"

namespace exact {

struct TResampledSound {
  std::uint32_t RateHz = 0;     // the TVC rate
  std::vector<float> Samples;   // mono at RateHz, resampled after the source's mean was removed
  double SourcePeak = 0;        // largest |sample| of the source, full scale 1
  double SourceSwingPeak = 0;   // the same after its mean is removed: bounds normalisation
  bool Truncated = false;       // the source goes on past what was resampled
  // MeasureLevels(Samples), measured once by the resample stage so a gain change need not;
  // none: Quantise measures. Whoever changes Samples afterwards resets it.
  std::optional<TLevelMeasure> Levels;
};

}  // namespace exact
