// The rate rules of the conversion controls: TVC playback rates, the rate step for a
// file's sample rate, and the skip-factor search.
#pragma once

#include <cstdint>
#include <optional>

namespace conversion {

inline constexpr int MinRateStep = 0;
inline constexpr int MaxRateStep = 3;
inline constexpr int MinSkipFactor = 1;
inline constexpr int MaxSkipFactor = 11;
inline constexpr int MaxSearchedMultiplier = 9;

// 2000, 4000, 8000, 12000 Hz for steps 0..3 (a step outside is clamped).
std::uint32_t RateHzOf(int rateStep);
// 2000->0, 4000->1, 8000->2, 12000->3, anything else->1.
int RateStepFor(std::uint32_t samplesPerSec);
// The smallest i in 1..9 with rate(step) x i == samplesPerSec, if any.
std::optional<int> MultiplierFor(int rateStep, std::uint32_t samplesPerSec);
// A skip factor brought into 1..11.
int ClampSkipFactor(int skipFactor);

}  // namespace conversion
