// Resampling a decoded sound to a TVC rate with libsoxr's very-high-quality recipe, for any
// ratio, so pitch and duration are exact. The result is what a gain change re-quantises.
#pragma once

#include <cstdint>
#include <vector>

#include "exact/decoded_sound.h"

namespace exact {

struct TResampledSound {
  std::uint32_t RateHz = 0;     // the TVC rate
  std::vector<float> Samples;   // mono at RateHz, resampled after the decoded sound's mean was removed
  double SourcePeak = 0;        // largest |sample| of the decoded sound, full scale 1
  double SourceSwingPeak = 0;   // the same after its mean is removed: bounds normalisation
  bool Cut = false;             // the decoded sound was cut
};

// Resamples sound.Samples from sound.RateHz to tvcRateHz (> 0). Throws std::bad_alloc, or
// std::runtime_error when libsoxr cannot be loaded or refuses the rates. The input stays untouched, so a new
// rate resamples the same decoded sound again.
TResampledSound Resample(const TDecodedSound& sound, std::uint32_t tvcRateHz);

}  // namespace exact
