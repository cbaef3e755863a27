// How many frames of a file the exact path decodes: what the output can hold at a TVC rate
// in a layout within its output limit, plus the resampler's margin, so an hour-long file
// costs what a short one does.
#pragma once

#include <cstdint>

#include "exact/byte_budget.h"

namespace exact {

struct TDecodeLimit {
  // The defaults hold enough for every rate and layout (the lowest rate, two levels per
  // byte).
  std::uint32_t TvcRateHz = 2000;
  int DigiType = 0;
  // The output limit: the most bytes of digi data (MinBudgetBytes..MaxBudgetBytes; clamped).
  std::uint32_t MaxBytes = MaxBudgetBytes;
};

// Resampler margin in output samples: frames decoded past the last level the layout stores,
// so that level still sees the real sound after it and the cut is seen.
inline constexpr std::uint64_t MarginLevels = 256;

// The frames of a file at fileRateHz that limit asks for: (UncutLevelsWithin + 1 +
// MarginLevels) levels' worth, rounded up. fileRateHz 0 asks for none.
std::uint64_t FramesToDecode(const TDecodeLimit& limit, std::uint32_t fileRateHz);

}  // namespace exact
