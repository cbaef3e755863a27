// The weighted quantiser's search (see weighted_quantiser.h).
#include "exact/weighted_quantiser.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <mutex>

#include "conversion/digi_layout.h"
#include "exact/error_weighting.h"
#include "exact/quantiser.h"

namespace exact {
namespace {

constexpr int K = WeightedCandidates;
constexpr int History = WeightingTaps - 1;
constexpr int LowestStep = -SilenceLevel;  // level 0
constexpr int HighestStep = conversion::HighestLevel - SilenceLevel;

// The filter for rateHz, made once per rate.
std::array<float, WeightingTaps> FilterFor(std::uint32_t rateHz) {
  static std::mutex mutex;
  static std::map<std::uint32_t, std::array<float, WeightingTaps>> made;
  const std::lock_guard lock(mutex);
  auto found = made.find(rateHz);
  if (found == made.end()) {
    const std::vector<double> taps = WeightingFilter(rateHz, WeightingFlatShare, WeightingTaps);
    std::array<float, WeightingTaps> filter{};
    for (int i = 0; i < WeightingTaps; ++i) filter[i] = float(taps[i] / taps[0]);
    found = made.emplace(rateHz, filter).first;
  }
  return found->second;
}

// The lowest of the K candidate steps of a target: the two levels around it and one more
// on each side, moved inside the levels at their ends.
int FirstCandidate(float target) {
  return std::clamp(static_cast<int>(std::floor(target)) - 1, LowestStep, HighestStep - (K - 1));
}

struct TSurvivors {
  std::array<double, K> cost;
  std::array<std::array<float, History>, K> errors;  // newest first
};

}  // namespace

std::vector<std::uint8_t> WeightedLevels(std::span<const float> targetSteps, std::uint32_t rateHz,
                                         bool noZeroPairs) {
  const std::size_t count = targetSteps.size();
  std::vector<std::uint8_t> levels(count);
  if (count == 0) return levels;
  const std::array<float, WeightingTaps> g = FilterFor(rateHz);

  // from[n * K + c]: the survivor state at n - 1 that candidate c at n continues.
  std::vector<std::uint8_t> from(count * K);
  std::vector<std::int8_t> first(count);
  constexpr double Unreachable = std::numeric_limits<double>::infinity();
  TSurvivors now{};
  TSurvivors next{};
  now.cost.fill(Unreachable);
  now.cost[0] = 0;  // one start, with no errors behind it
  int previousFirst = 0;

  for (std::size_t n = 0; n < count; ++n) {
    const float target = targetSteps[n];
    const int base = FirstCandidate(target);
    first[n] = static_cast<std::int8_t>(base);
    // Each survivor's weighted error at n before its own new error is added.
    std::array<float, K> predicted{};
    for (int s = 0; s < K; ++s) {
      float sum = 0;
      for (int t = 0; t < History; ++t) sum += g[t + 1] * now.errors[s][t];
      predicted[s] = sum;
    }
    // The second sample of a pair may not be level 0 after a first one at level 0.
    const bool pairEnd = noZeroPairs && n % 2 == 1;
    for (int c = 0; c < K; ++c) {
      const float error = float(base + c) - target;
      double best = Unreachable;
      int bestFrom = 0;
      for (int s = 0; s < K; ++s) {
        if (pairEnd && base + c == LowestStep && previousFirst + s == LowestStep) continue;
        const double y = predicted[s] + error;  // g[0] is 1
        const double cost = now.cost[s] + y * y;
        if (cost < best) {
          best = cost;
          bestFrom = s;
        }
      }
      from[n * K + std::size_t(c)] = static_cast<std::uint8_t>(bestFrom);
      next.cost[c] = best;
      next.errors[c][0] = error;
      std::copy_n(now.errors[bestFrom].begin(), History - 1, next.errors[c].begin() + 1);
    }
    // Costs only grow: taking the least keeps them small without changing any choice.
    const double least = *std::min_element(next.cost.begin(), next.cost.end());
    for (double& cost : next.cost) cost -= least;
    std::swap(now, next);
    previousFirst = base;
  }

  int state = int(std::min_element(now.cost.begin(), now.cost.end()) - now.cost.begin());
  for (std::size_t n = count; n-- > 0;) {
    levels[n] = static_cast<std::uint8_t>(SilenceLevel + first[n] + state);
    state = from[n * K + std::size_t(state)];
  }
  return levels;
}

}  // namespace exact
