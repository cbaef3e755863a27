// Fades (see fades.h).
#include "exact/fades.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace exact {

// Converts fade lengths to frames and fades both ends of a mono buffer in place around its mean.
// ApplyFades takes its lengths in frames, as FramesOfMilliseconds yields them: 10 ms at 44100 Hz
// is 441.
std::size_t FramesOfMilliseconds(int milliseconds, std::uint32_t rateHz) {
  if (milliseconds <= 0) return 0;
  return static_cast<std::size_t>(std::llround(double(milliseconds) * rateHz / 1000.0));
}

void ApplyFades(std::vector<float>& samples, std::size_t fadeInFrames, std::size_t fadeOutFrames) {
  const std::size_t count = samples.size();
  fadeInFrames = std::min(fadeInFrames, count);
  fadeOutFrames = std::min(fadeOutFrames, count);
  if (count == 0 || (fadeInFrames == 0 && fadeOutFrames == 0)) return;
  double sum = 0;
  for (const float s : samples) sum += s;
  // Taken before any sample changes, so both ends settle on the same level.
  const double mean = sum / double(count);
  // Weight 0 on the outermost sample, rising to just below 1 on the innermost one faded.
  const auto weight = [](std::size_t fromEdge, std::size_t fadeFrames) {
    // Four frames get weights 0, 0.146, 0.5 and 0.854; with zero frames the loops never call this.
    return 0.5 - 0.5 * std::cos(std::numbers::pi * double(fromEdge) / double(fadeFrames));
  };
  const auto fade = [&](std::size_t i, double w) {
    samples[i] = static_cast<float>(mean + (double(samples[i]) - mean) * w);
  };
  for (std::size_t i = 0; i < fadeInFrames; ++i) fade(i, weight(i, fadeInFrames));
  // Counts inwards from the last sample; where the fades overlap, both weights multiply.
  for (std::size_t i = 0; i < fadeOutFrames; ++i) fade(count - 1 - i, weight(i, fadeOutFrames));
}

}  // namespace exact
