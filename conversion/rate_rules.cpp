// The rate rules of the conversion controls (see rate_rules.h).
#include "conversion/rate_rules.h"

#include <algorithm>
#include <cmath>

namespace conversion {

std::uint32_t RateHzOf(int rateStep) {
  return TvcRatesHz[static_cast<std::size_t>(std::clamp(rateStep, MinRateStep, MaxRateStep))];
}

// Only an exact match selects a step; any other rate gives DefaultRateStep.
int RateStepFor(std::uint32_t samplesPerSec) {
  for (int step = MinRateStep; step <= MaxRateStep; ++step) {
    if (RateHzOf(step) == samplesPerSec) return step;
  }
  return DefaultRateStep;
}

std::optional<int> MultiplierFor(int rateStep, std::uint32_t samplesPerSec) {
  // 64 bits, so the product cannot wrap and match by accident.
  const std::uint64_t rateHz = RateHzOf(rateStep);
  for (int i = 1; i <= MaxSearchedMultiplier; ++i) {
    if (rateHz * i == samplesPerSec) return i;
  }
  return std::nullopt;
}

// For 8000 Hz from 44100, S = 5 gives 8820 (820 off) and S = 6 gives 7350 (650 off), so 6 wins.
int NearestSkipFactor(std::uint32_t rateHz, std::uint32_t samplesPerSec) {
  int nearest = MinSkipFactor;
  double nearestDistance = HUGE_VAL;
  for (int s = MinSkipFactor; s <= MaxSkipFactor; ++s) {
    const double distance = std::fabs(double(samplesPerSec) / s - double(rateHz));
    // Strictly less, so a tie keeps the smaller factor; with samplesPerSec 0 all tie and
    // MinSkipFactor stays.
    if (distance < nearestDistance) {
      nearest = s;
      nearestDistance = distance;
    }
  }
  return nearest;
}

// Also keeps the divisions below from dividing by zero.
int ClampSkipFactor(int skipFactor) { return std::clamp(skipFactor, MinSkipFactor, MaxSkipFactor); }

double EffectiveRateHz(std::uint32_t samplesPerSec, int skipFactor) {
  return double(samplesPerSec) / ClampSkipFactor(skipFactor);
}

// Positive means faster: 44100 with S = 6 is 7350 Hz, which played at 8000 gives about +8.8.
double SpeedChangePercent(std::uint32_t rateHz, std::uint32_t samplesPerSec, int skipFactor) {
  if (rateHz == 0 || samplesPerSec == 0) return 0;
  // The TVC plays each sample for 1 / rateHz seconds where the sound had 1 / effective rate.
  return (double(rateHz) / EffectiveRateHz(samplesPerSec, skipFactor) - 1) * 100;
}

bool PlaysOffSpeed(std::uint32_t rateHz, std::uint32_t samplesPerSec, int skipFactor) {
  if (rateHz == 0 || samplesPerSec == 0) return false;
  // |samplesPerSec / S - rateHz| > rateHz / 100, in integers so that exactly 1% is not more.
  const std::int64_t expected = std::int64_t(rateHz) * ClampSkipFactor(skipFactor);
  // Signed, as the sound may be slower than expected. At 8000 Hz and S = 1, 8080 gives 8000 >
  // 8000, false; 8081 gives true.
  const std::int64_t off = std::int64_t(samplesPerSec) - expected;
  return (off < 0 ? -off : off) * 100 > expected;
}

}  // namespace conversion
