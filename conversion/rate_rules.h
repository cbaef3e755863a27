// The rate rules of the conversion controls: the ranges of the skip factor, the gain
// step and the rate step, the TVC playback rates, the rate step for a file's sample
// rate, and the skip-factor search. The window, the command line and the converter all
// take these limits from here.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

namespace conversion {

// The TVC playback rate of each RateStep, in Hz.
inline constexpr std::array<std::uint32_t, 4> TvcRatesHz{2000, 4000, 8000, 12000};
inline constexpr int MinRateStep = 0;
inline constexpr int MaxRateStep = static_cast<int>(TvcRatesHz.size()) - 1;
// The step of a file whose rate is none of the TVC rates (4000 Hz).
inline constexpr int DefaultRateStep = 1;
// SkipFactor: input samples averaged into one output sample.
inline constexpr int MinSkipFactor = 1;
inline constexpr int MaxSkipFactor = 11;
// GainStep k: the gain is 1 + k / 10.
inline constexpr int MinGainStep = 0;
inline constexpr int MaxGainStep = 40;
// The gain of step k (clamped to its range) in tenths, 10 + k: exact in integers.
constexpr int GainTenths(int gainStep) { return 10 + std::clamp(gainStep, MinGainStep, MaxGainStep); }
// The same gain as a factor, 1 + k / 10.
constexpr double GainFactor(int gainStep) { return GainTenths(gainStep) / 10.0; }
// The skip-factor search stops here, below MaxSkipFactor.
inline constexpr int MaxSearchedMultiplier = 9;

// 2000, 4000, 8000, 12000 Hz for steps 0..3 (a step outside is clamped).
std::uint32_t RateHzOf(int rateStep);
// 2000->0, 4000->1, 8000->2, 12000->3, anything else->1.
int RateStepFor(std::uint32_t samplesPerSec);
// The smallest i in 1..9 with rate(step) x i == samplesPerSec, if any.
std::optional<int> MultiplierFor(int rateStep, std::uint32_t samplesPerSec);
// The skip factor 1..11 whose effective rate samplesPerSec / S is nearest to rateHz (of
// two equally near, the smaller); 1 for a rate of 0.
int NearestSkipFactor(std::uint32_t rateHz, std::uint32_t samplesPerSec);
// A skip factor brought into 1..11.
int ClampSkipFactor(int skipFactor);

// The rate a sound of samplesPerSec has once each skipFactor samples become one.
double EffectiveRateHz(std::uint32_t samplesPerSec, int skipFactor);
// How much faster (> 0) or slower (< 0) the TVC plays that sound at rateHz, in percent;
// 0 for a rate of 0.
double SpeedChangePercent(std::uint32_t rateHz, std::uint32_t samplesPerSec, int skipFactor);
// True when the effective rate is more than 1% off rateHz: then the pitch and the length
// are heard to be wrong. False for a rate of 0.
bool PlaysOffSpeed(std::uint32_t rateHz, std::uint32_t samplesPerSec, int skipFactor);

}  // namespace conversion
