// Mixing interleaved frames down to mono: each frame becomes the mean of its channels. A
// float file may hold any value: a NaN or infinite sample is counted and read as silence,
// and a mean is kept within a range that no later sum can overflow.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace exact {

inline constexpr float MaxMonoMagnitude = 1e6f;

// Writes interleaved.size() / channels mono samples to mono (which holds as many) and
// returns how many samples of interleaved were NaN or infinite. Without branches per
// sample, so the loop vectorises.
std::uint64_t MixDown(std::span<const float> interleaved, int channels, float* mono);

}  // namespace exact
