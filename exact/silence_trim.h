// Silent edges of a mono sound: the leading and trailing stretches that resampling,
// conditioning and rounding would put on level 8 anyway, judged by the quantiser itself on
// the sound resampled to the TVC rate (sound above what that rate carries is silence there).
// It finds the edges; cutting them off is the caller's.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "exact/quantiser.h"

namespace exact {

// Sound kept before the first and after the last level that is not silence, so the
// resampler's filter still sees where the sound starts and ends.
inline constexpr int TrimMarginMilliseconds = 10;

struct TSilentEdges {
  std::size_t LeadingFrames = 0;   // frames to drop at the start
  std::size_t TrailingFrames = 0;  // frames to drop at the end
  bool SilentThroughout = false;   // no sample leaves level 8: nothing to drop
};

// The settings that judge silence: settings without dither, rounding each sample.
TExactSettings SilenceJudging(const TExactSettings& settings);

// The frames of samples (mono at fileRateHz) before its first and after its last level at
// tvcRateHz that settings would not round to 8, less TrimMarginMilliseconds at each end.
// Dither and the weighted search are left out of the judgement. A sound silent throughout
// has no silent edges: it is never trimmed to nothing.
TSilentEdges FindSilentEdges(const std::vector<float>& samples, std::uint32_t fileRateHz,
                             std::uint32_t tvcRateHz, const TExactSettings& settings);

}  // namespace exact
