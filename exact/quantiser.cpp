// Conditioning and quantising (see quantiser.h).
#include "exact/quantiser.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "conversion/rate_rules.h"

namespace exact {
namespace {

constexpr std::uint32_t DitherSeed = 0x5EED;

double MeanOf(const std::vector<float>& samples) {
  double sum = 0;
  for (const float s : samples) sum += s;
  return samples.empty() ? 0 : sum / double(samples.size());
}

// Uniform in [-0.5, 0.5) from the top 24 bits of the standard-defined Mersenne twister.
double UniformHalf(std::mt19937& rng) { return double(rng() >> 8) / 16777216.0 - 0.5; }

}  // namespace

double NormalizingGain(const TResampledSound& sound) {
  const double mean = MeanOf(sound.Samples);
  double lowest = 0;
  double highest = 0;
  for (const float s : sound.Samples) {
    lowest = std::min(lowest, double(s) - mean);
    highest = std::max(highest, double(s) - mean);
  }
  double gain = HUGE_VAL;
  if (lowest < 0) gain = std::min(gain, LowestSteps / (lowest * StepsPerFullScale));
  if (highest > 0) gain = std::min(gain, HighestSteps / (highest * StepsPerFullScale));
  if (sound.SourceSwingPeak > 0) gain = std::min(gain, MaxNormalizingBoost / sound.SourceSwingPeak);
  return std::isfinite(gain) ? gain : 1.0;
}

TQuantised Quantise(const TResampledSound& sound, const TExactSettings& settings,
                    std::size_t maxSamples) {
  const double mean = MeanOf(sound.Samples);
  const double gain = (settings.Normalize ? NormalizingGain(sound) : 1.0) *
                      (1.0 + std::clamp(settings.GainStep, conversion::MinGainStep,
                                         conversion::MaxGainStep) / 10.0) *
                      StepsPerFullScale;
  std::mt19937 rng(DitherSeed);

  const std::size_t count = std::min(sound.Samples.size(), maxSamples);
  TQuantised out;
  out.Levels.resize(count);
  out.Conditioned.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    out.Conditioned[i] = static_cast<float>((double(sound.Samples[i]) - mean) * gain);
    const double steps = ClipSteps(out.Conditioned[i]);
    const double dithered = settings.Dither ? steps + UniformHalf(rng) + UniformHalf(rng) : steps;
    const double rounded =
        std::clamp(std::floor(dithered + 0.5), double(-SilenceLevel), double(15 - SilenceLevel));
    out.Levels[i] = static_cast<std::uint8_t>(SilenceLevel + int(rounded));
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
