// The soft limiter of the loud levellings: steps within 0.8 of the way to either end level
// pass unchanged, beyond that a tanh knee bends them towards the clip bounds (-8.5 and
// +7.5 steps), which they never pass. Slope and value are continuous at the knee.
#pragma once

#include <cmath>

#include "exact/quantiser.h"

namespace exact {

inline constexpr double LimiterKnee = 0.8;  // of the way from silence to either bound

// tanh of x >= 0 from a table (within 1e-5), as a gain change takes the whole sound
// through the limiter. Any thread.
double TableTanh(double x);

inline double SoftLimit(double steps) {
  const double bound = steps < 0 ? -LowestSteps : HighestSteps;
  const double knee = LimiterKnee * bound;
  const double reach = std::abs(steps);
  if (reach <= knee) return steps;
  const double room = bound - knee;
  return std::copysign(knee + room * TableTanh((reach - knee) / room), steps);
}

}  // namespace exact
