// The weighted quantiser: a Viterbi search over the 16 levels for the sequence whose error,
// weighted 0.45 flat + 0.55 A-weighting (error_weighting.h), has the least energy. It moves
// rounding noise to where the ear and small speakers hear it least. Each sample may take
// one of the few levels around its target; each of those is a state whose survivor keeps
// its recent errors. Pure function, any thread.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace exact {

inline constexpr double WeightingFlatShare = 0.45;
inline constexpr int WeightingTaps = 10;
inline constexpr int WeightedCandidates = 4;  // levels tried per sample

// Levels 0..15 for targets in steps (level 8 + steps; targets within -8.5..+7.5 steps).
// With noZeroPairs, no pair of samples (counted from the first) are both level 0, as
// DigiType 0 requires; the search obeys it rather than mending afterwards. rateHz > 0.
// Throws only std::bad_alloc.
std::vector<std::uint8_t> WeightedLevels(std::span<const float> targetSteps, std::uint32_t rateHz,
                                         bool noZeroPairs);

}  // namespace exact
