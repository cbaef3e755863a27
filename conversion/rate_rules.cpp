// The rate rules of the conversion controls (see rate_rules.h).
#include "conversion/rate_rules.h"

#include <algorithm>

namespace conversion {

std::uint32_t RateHzOf(int rateStep) {
  return TvcRatesHz[static_cast<std::size_t>(std::clamp(rateStep, MinRateStep, MaxRateStep))];
}

int RateStepFor(std::uint32_t samplesPerSec) {
  for (int step = MinRateStep; step <= MaxRateStep; ++step) {
    if (RateHzOf(step) == samplesPerSec) return step;
  }
  return DefaultRateStep;
}

std::optional<int> MultiplierFor(int rateStep, std::uint32_t samplesPerSec) {
  const std::uint64_t rateHz = RateHzOf(rateStep);
  for (int i = 1; i <= MaxSearchedMultiplier; ++i) {
    if (rateHz * i == samplesPerSec) return i;
  }
  return std::nullopt;
}

int ClampSkipFactor(int skipFactor) { return std::clamp(skipFactor, MinSkipFactor, MaxSkipFactor); }

}  // namespace conversion
