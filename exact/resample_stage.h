// The measure and resample stages on mono frames: the sound's mean and peaks, then the
// frames at the TVC rate with the mean removed on the way in and the levelling's measures
// taken, ready for Quantise. The pipeline runs them on the shaped part; silence trimming
// runs them to judge what would be silence.
#pragma once

#include <cstdint>
#include <span>

#include "exact/resampled_sound.h"

namespace exact {

// mono at fileRateHz measured and resampled to tvcRateHz (Truncated left false). Throws
// what Resample throws.
TResampledSound MeasureAndResample(std::span<const float> mono, std::uint32_t fileRateHz,
                                   std::uint32_t tvcRateHz);

}  // namespace exact
