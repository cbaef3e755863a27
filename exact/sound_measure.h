// Measuring a mono sound before it is resampled: its mean (the offset the resampler's feed
// removes, once) and its peaks (the quality line's peak level, and the bound on
// normalisation).
#pragma once

#include <span>

namespace exact {

struct TSoundMeasure {
  double Mean = 0;       // the DC offset
  double Peak = 0;       // largest |sample|, full scale 1
  double SwingPeak = 0;  // largest |sample - Mean|
  float Lowest = 0;      // the extremes themselves, as the levelling reaches each side
  float Highest = 0;
};

// The measures of samples; all 0 for none.
TSoundMeasure MeasureSound(std::span<const float> samples);

}  // namespace exact
