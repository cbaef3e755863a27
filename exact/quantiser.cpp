// Conditioning and quantising (see quantiser.h).
#include "exact/quantiser.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "conversion/digi_layout.h"
#include "conversion/rate_rules.h"
#include "exact/active_rms.h"
#include "exact/soft_limiter.h"
#include "exact/weighted_quantiser.h"

namespace exact {
namespace {

constexpr std::uint32_t DitherSeed = 0x5EED;
// Just under half a level, so a target within 1/512 level of silence stays on level 8.
constexpr double DitherReach = 0.5 - 1.0 / 512;
// The match is reached when the active RMS is this near the one asked for.
constexpr double MatchToleranceDb = 0.01;
constexpr int MatchRounds = 8;
// MatchRmsDb counts as held when the active RMS stays more than this below it.
constexpr double HeldMarginDb = 0.05;

double Dbfs(double rmsSteps) { return 20.0 * std::log10(rmsSteps / StepsPerFullScale); }

// What the levels aim at: the conditioned steps through the limiter when it is on, clipped.
void TargetsOf(const std::vector<float>& conditioned, bool limit, std::vector<float>& targets) {
  targets.resize(conditioned.size());
  if (!limit) {
    // In floats, so the pass vectorises: the bounds are exact in both.
    for (std::size_t i = 0; i < conditioned.size(); ++i)
      targets[i] = std::clamp(conditioned[i], float(LowestSteps), float(HighestSteps));
    return;
  }
  // Within the knee the limiter passes a sample as it is: the clamp's vectorised pass gives
  // its target, and only the few samples that may lie beyond the knee take the limiter.
  // The thresholds lie a little inside the knee, so no sample beyond it is missed.
  const float above = float(LimiterKnee * HighestSteps) * 0.999f;
  const float below = float(LimiterKnee * LowestSteps) * 0.999f;
  TargetsOf(conditioned, false, targets);
  for (std::size_t i = 0; i < conditioned.size(); ++i) {
    const float steps = conditioned[i];
    if (steps > above || steps < below) targets[i] = float(ClipSteps(SoftLimit(steps)));
  }
}

// The levelling factor that gives the active part an RMS of targetDbfs through the soft
// limiter, at most cap; held tells whether the cap kept it short.
double MatchingFactor(const std::vector<float>& samples, double mean, double sign, std::uint32_t rateHz,
                      double targetDbfs, double cap, bool& held) {
  held = false;
  std::vector<float> steps(samples.size());
  std::vector<float> targets;
  const auto activeDbfsAt = [&](double factor) {
    const double scale = factor * StepsPerFullScale * sign;
    for (std::size_t i = 0; i < samples.size(); ++i) steps[i] = float((double(samples[i]) - mean) * scale);
    TargetsOf(steps, true, targets);
    return Dbfs(ActiveRms(targets, rateHz));
  };
  // Unlimited, the active RMS is proportional to the factor: start there.
  const auto dcFree = [&] {
    std::vector<float> v(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i) v[i] = float(double(samples[i]) - mean);
    return v;
  }();
  const double rms = ActiveRms(dcFree, rateHz);
  if (rms <= 0) return 1.0;
  double factor = std::pow(10.0, targetDbfs / 20) / rms;
  double reached = 0;
  for (int round = 0; round < MatchRounds; ++round) {
    const bool capped = factor >= cap;
    factor = std::min(factor, cap);
    reached = activeDbfsAt(factor);
    const double shortDb = targetDbfs - reached;
    if (std::abs(shortDb) < MatchToleranceDb || (capped && shortDb > 0)) break;
    factor *= std::pow(10.0, shortDb / 20);
  }
  held = reached < targetDbfs - HeldMarginDb;
  return factor;
}

// Nearest level, half up: the steps lie above -10, so with the offset truncation is the
// floor, and the plain pass has no call into libm and vectorises.
std::uint8_t LevelOf(double steps) {
  return static_cast<std::uint8_t>(
      SilenceLevel + std::clamp(static_cast<int>(steps + 16.5) - 16, -SilenceLevel,
                                 conversion::HighestLevel - SilenceLevel));
}

// Uniform in [-DitherReach, DitherReach) from the top 24 bits of the standard-defined Mersenne twister.
double UniformDither(std::mt19937& rng) { return (double(rng() >> 8) / 16777216.0 - 0.5) * 2 * DitherReach; }

}  // namespace

TQuantised Quantise(const TResampledSound& sound, const TExactSettings& settings, std::size_t maxSamples,
                    bool noZeroPairs) {
  const TLevelMeasure measure = sound.Levels ? *sound.Levels : MeasureLevels(sound.Samples);
  const double mean = measure.Mean;
  const bool limited = settings.MatchRmsDb || settings.Level == TLevelling::Loud;
  TSideReach reach = limited ? measure.PercentileReach : measure.PeakReach;
  TQuantised out;
  out.TurnedOver = !settings.KeepPolarity && ShouldTurnOver(reach);
  if (out.TurnedOver) reach = TurnedOver(reach);
  const double sign = out.TurnedOver ? -1.0 : 1.0;

  double level = 1.0;
  if (settings.MatchRmsDb) {
    level = MatchingFactor(sound.Samples, mean, sign, sound.RateHz, *settings.MatchRmsDb,
                           FillingFactor(reach, sound.SourceSwingPeak), out.RmsHeldByPeak);
  } else if (settings.Level != TLevelling::Off) {
    level = FillingFactor(reach, sound.SourceSwingPeak);
  }
  const double scale =
      level * conversion::GainFactor(settings.GainStep) *
      StepsPerFullScale * sign;

  const std::size_t count = std::min(sound.Samples.size(), maxSamples);
  out.Conditioned.resize(count);
  for (std::size_t i = 0; i < count; ++i)
    out.Conditioned[i] = static_cast<float>((double(sound.Samples[i]) - mean) * scale);
  std::vector<float> targets;
  TargetsOf(out.Conditioned, limited, targets);
  if (const double rms = ActiveRms(targets, sound.RateHz ? sound.RateHz : 1); rms > 0)
    out.ActiveRmsDbfs = Dbfs(rms);

  const bool weighted = settings.Quantiser == TQuantiserKind::Weighted && sound.RateHz > 0;
  if (settings.Dither && !weighted) {
    std::mt19937 rng(DitherSeed);
    for (float& target : targets) target = float(target + UniformDither(rng));
  }
  if (weighted) {
    out.Levels = WeightedLevels(targets, sound.RateHz, noZeroPairs);
  } else {
    out.Levels.resize(count);
    for (std::size_t i = 0; i < count; ++i) out.Levels[i] = LevelOf(targets[i]);
    if (noZeroPairs) AvoidZeroPairs(out);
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
