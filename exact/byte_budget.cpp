// The byte budget's arithmetic (see byte_budget.h).
#include "exact/byte_budget.h"

#include <algorithm>

namespace exact {

std::size_t StoredLevelsWithin(std::uint32_t maxBytes, int digiType) {
  // The lower clamp keeps bytes - 1 from wrapping: a budget of 0 counts as 1 and stores no level
  // in layout 0.
  const std::size_t bytes = std::clamp(maxBytes, MinBudgetBytes, MaxBudgetBytes);
  return std::clamp(digiType, 0, 1) == 1 ? bytes : 2 * (bytes - 1);
}

std::size_t UncutLevelsWithin(std::uint32_t maxBytes, int digiType) {
  return StoredLevelsWithin(maxBytes, digiType) + (std::clamp(digiType, 0, 1) == 0 ? 1 : 0);
}

std::uint64_t FramesForLevels(std::size_t levelCount, std::uint32_t fileRateHz,
                              std::uint32_t tvcRateHz) {
  if (fileRateHz == 0 || tvcRateHz == 0) return 0;
  // Multiplied before dividing, in 64 bits: 1000 levels at 44100 and 8000 Hz give 5512 frames.
  return std::uint64_t(levelCount) * fileRateHz / tvcRateHz;
}

}  // namespace exact
