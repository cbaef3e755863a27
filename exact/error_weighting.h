// How much an error at each frequency counts: the A-weighting curve, blended with a flat
// share, as a short minimum-phase FIR filter at a given rate. The weighted quantiser
// minimises the energy of its errors through this filter. Pure functions, any thread.
#pragma once

#include <cstdint>
#include <vector>

namespace exact {

// The A-weighting curve's gain at frequencyHz, 1 at 1000 Hz.
double AWeightingGain(double frequencyHz);

// The weighting whose power at f is flatShare + (1 - flatShare) * AWeightingGain(f)^2, up
// to rateHz / 2, as the first `taps` coefficients of its minimum-phase impulse response
// (where such a filter keeps most of its energy). flatShare in 0..1; rateHz > 0.
std::vector<double> WeightingFilter(std::uint32_t rateHz, double flatShare, int taps);

}  // namespace exact
