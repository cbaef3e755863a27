// Levelling (see levelling.h).
#include "exact/levelling.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "exact/quantiser.h"
#include "exact/sound_measure.h"

namespace exact {
namespace {

// The value at fraction p of the sorted peaks (0 when there are none); reorders peaks.
double PercentileOf(std::vector<float>& peaks, double p) {
  if (peaks.empty()) return 0;
  const auto at = static_cast<std::size_t>(std::ceil(p * double(peaks.size()))) - 1;
  const auto nth = peaks.begin() + std::ptrdiff_t(std::min(at, peaks.size() - 1));
  std::nth_element(peaks.begin(), nth, peaks.end());
  return *nth;
}

}  // namespace

TSideReach PercentileReach(std::span<const float> samples, double mean) {
  std::vector<float> below;
  std::vector<float> above;
  const float centre = float(mean);
  float peak = 0;  // of the current half-wave, signed
  for (const float s : samples) {
    const float v = s - centre;
    // A sign change ends the half-wave (zero belongs to either).
    if (v * peak < 0) {
      (peak < 0 ? below : above).push_back(std::abs(peak));
      peak = 0;
    }
    peak = std::abs(v) > std::abs(peak) ? v : peak;
  }
  if (peak != 0) (peak < 0 ? below : above).push_back(std::abs(peak));
  return {PercentileOf(below, ReachPercentile), PercentileOf(above, ReachPercentile)};
}

TLevelMeasure MeasureLevels(std::span<const float> samples) {
  if (samples.empty()) return {};
  const TSoundMeasure sound = MeasureSound(samples);
  TLevelMeasure measure;
  measure.Mean = sound.Mean;
  // Subtracting the mean keeps the order of the samples, so their extremes stay extremes.
  measure.PeakReach = {std::max(0.0, measure.Mean - double(sound.Lowest)),
                       std::max(0.0, double(sound.Highest) - measure.Mean)};
  measure.PercentileReach = PercentileReach(samples, measure.Mean);
  return measure;
}

double FillingFactor(const TSideReach& reach, double sourceSwingPeak) {
  double factor = HUGE_VAL;
  if (reach.below > 0) factor = std::min(factor, -LowestSteps / (reach.below * StepsPerFullScale));
  if (reach.above > 0) factor = std::min(factor, HighestSteps / (reach.above * StepsPerFullScale));
  if (sourceSwingPeak > 0) factor = std::min(factor, MaxNormalizingBoost / sourceSwingPeak);
  return std::isfinite(factor) ? factor : 1.0;
}

}  // namespace exact
