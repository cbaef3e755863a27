// The active part's RMS (see active_rms.h).
#include "exact/active_rms.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace exact {

// Works in two passes, because the threshold hangs on the loudest block, which is known only once
// every block is measured. The kept blocks' energies are pooled over their sample counts, so a
// short last block weighs by its length.
double ActiveRms(std::span<const float> samples, std::uint32_t rateHz) {
  // At least 1, or the loop below would never advance: 40 Hz gives 0.8, cut to 0.
  const std::size_t blockSize = std::max<std::size_t>(1, std::size_t(ActiveBlockSeconds * rateHz));
  struct TBlock {
    double energy;
    std::size_t count;
  };
  std::vector<TBlock> blocks;
  blocks.reserve(samples.size() / blockSize + 1);
  double loudestMeanSquare = 0;
  for (std::size_t begin = 0; begin < samples.size(); begin += blockSize) {
    const std::size_t end = std::min(samples.size(), begin + blockSize);
    // Eight sums side by side, which the compiler may keep in one vector register.
    std::array<float, 8> sums{};
    std::size_t i = begin;
    for (; i + 8 <= end; i += 8)
      for (std::size_t lane = 0; lane < 8; ++lane) sums[lane] += samples[i + lane] * samples[i + lane];
    double energy = 0;
    for (; i < end; ++i) energy += double(samples[i]) * samples[i];
    for (const float sum : sums) energy += sum;
    blocks.push_back({energy, end - begin});
    loudestMeanSquare = std::max(loudestMeanSquare, energy / double(end - begin));
  }
  // Empty input ends here too, before the division by a zero count.
  if (loudestMeanSquare <= 0) return 0;
  // These are powers, so 40 dB is a factor of 10^-4.
  const double floor = loudestMeanSquare * std::pow(10.0, -ActiveRangeDb / 10);
  double energy = 0;
  std::size_t count = 0;
  for (const TBlock& block : blocks) {
    if (block.energy / double(block.count) < floor) continue;
    energy += block.energy;
    count += block.count;
  }
  return std::sqrt(energy / double(count));
}

}  // namespace exact
