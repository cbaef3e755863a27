// Conditioning and quantising (see quantiser.h).
#include "exact/quantiser.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "conversion/digi_layout.h"
#include "conversion/rate_rules.h"

namespace exact {
namespace {

constexpr std::uint32_t DitherSeed = 0x5EED;

// The mean of samples and how far they reach below and above it, in one pass.
struct TExtent {
  double mean = 0;
  double lowest = 0;   // <= 0
  double highest = 0;  // >= 0
};

TExtent ExtentOf(const std::vector<float>& samples) {
  if (samples.empty()) return {};
  double sum = 0;
  float lowest = samples.front();
  float highest = samples.front();
  for (const float s : samples) {
    sum += s;
    lowest = std::min(lowest, s);
    highest = std::max(highest, s);
  }
  const double mean = sum / double(samples.size());
  // Subtracting the mean keeps the order of the samples, so their extremes stay extremes.
  return {mean, std::min(0.0, double(lowest) - mean), std::max(0.0, double(highest) - mean)};
}

// The normalising factor: the louder side of the DC-free resampled sound just reaches its
// end level (the levels are not symmetric: the louder side decides), but at most
// MaxNormalizingBoost beyond the source's own swing, so that what the resampler removed
// (sound above the TVC rate's Nyquist frequency) is not raised back as noise. 1 for silence.
double NormalizingGainFor(const TExtent& extent, double sourceSwingPeak) {
  double gain = HUGE_VAL;
  if (extent.lowest < 0) gain = std::min(gain, LowestSteps / (extent.lowest * StepsPerFullScale));
  if (extent.highest > 0) gain = std::min(gain, HighestSteps / (extent.highest * StepsPerFullScale));
  if (sourceSwingPeak > 0) gain = std::min(gain, MaxNormalizingBoost / sourceSwingPeak);
  return std::isfinite(gain) ? gain : 1.0;
}

// Uniform in [-0.5, 0.5) from the top 24 bits of the standard-defined Mersenne twister.
double UniformHalf(std::mt19937& rng) { return double(rng() >> 8) / 16777216.0 - 0.5; }

}  // namespace

TQuantised Quantise(const TResampledSound& sound, const TExactSettings& settings,
                    std::size_t maxSamples) {
  const TExtent extent = ExtentOf(sound.Samples);
  const double mean = extent.mean;
  const double gain = (settings.Normalize ? NormalizingGainFor(extent, sound.SourceSwingPeak) : 1.0) *
                      conversion::GainFactor(settings.GainStep) * StepsPerFullScale;

  const std::size_t count = std::min(sound.Samples.size(), maxSamples);
  TQuantised out;
  out.Levels.resize(count);
  out.Conditioned.resize(count);
  for (std::size_t i = 0; i < count; ++i)
    out.Conditioned[i] = static_cast<float>((double(sound.Samples[i]) - mean) * gain);
  // Half up: the steps lie above -10, so with the offset truncation is the floor, and the
  // plain pass has no call into libm and vectorises.
  const auto levelOf = [](double steps) {
    return static_cast<std::uint8_t>(
        SilenceLevel + std::clamp(static_cast<int>(steps + 16.5) - 16, -SilenceLevel,
                                   conversion::HighestLevel - SilenceLevel));
  };
  if (!settings.Dither) {
    for (std::size_t i = 0; i < count; ++i) out.Levels[i] = levelOf(ClipSteps(out.Conditioned[i]));
  } else {
    std::mt19937 rng(DitherSeed);
    for (std::size_t i = 0; i < count; ++i)
      out.Levels[i] = levelOf(ClipSteps(out.Conditioned[i]) + UniformHalf(rng) + UniformHalf(rng));
  }
  return out;
}

void AvoidZeroPairs(TQuantised& quantised) {
  std::vector<std::uint8_t>& levels = quantised.Levels;
  for (std::size_t i = 0; i + 1 < levels.size(); i += 2) {
    if (levels[i] != 0 || levels[i + 1] != 0) continue;
    const bool firstIsNearer = quantised.Conditioned[i] >= quantised.Conditioned[i + 1];
    levels[firstIsNearer ? i : i + 1] = 1;
  }
}

}  // namespace exact
