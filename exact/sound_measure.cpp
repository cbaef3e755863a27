// Measuring a sound (see sound_measure.h).
#include "exact/sound_measure.h"

#include <algorithm>
#include <cmath>

namespace exact {

TSoundMeasure MeasureSound(std::span<const float> samples) {
  if (samples.empty()) return {};
  double sum = 0;
  float lowest = samples.front();
  float highest = samples.front();
  for (const float s : samples) {
    sum += s;
    lowest = std::min(lowest, s);
    highest = std::max(highest, s);
  }
  TSoundMeasure measure;
  measure.Mean = sum / double(samples.size());
  measure.Peak = std::max(std::fabs(double(lowest)), std::fabs(double(highest)));
  // The extremes stay the extremes once the mean is removed.
  measure.SwingPeak = std::max(std::fabs(double(lowest) - measure.Mean), std::fabs(double(highest) - measure.Mean));
  measure.Lowest = lowest;
  measure.Highest = highest;
  return measure;
}

}  // namespace exact
