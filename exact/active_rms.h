// The loudness of a sound's active part: the RMS over its 20 ms blocks whose own RMS lies
// within 40 dB of the loudest block's, so pauses and fade-out tails do not lower it.
#pragma once

#include <cstdint>
#include <span>

namespace exact {

inline constexpr double ActiveBlockSeconds = 0.02;
inline constexpr double ActiveRangeDb = 40;

// In the samples' own unit; 0 for silence. rateHz (> 0) sets the block length.
double ActiveRms(std::span<const float> samples, std::uint32_t rateHz);

}  // namespace exact
