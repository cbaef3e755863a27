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

// The file rates decoded. A rate outside is refused when the file is opened, before any
// frame is decoded: no sound card or file format records above 768000 Hz, and below
// 1000 Hz a sound holds nothing the TVC could play; a header that claims such a rate
// (libsndfile reads an AIFF rate of 0 or 0.5 as 1 Hz, NaN or infinity as 67108864 Hz)
// would otherwise make the decode limit and the resampler's work grow without bound.
inline constexpr std::uint32_t MinFileRateHz = 1000;
inline constexpr std::uint32_t MaxFileRateHz = 768000;

// Resampler margin in output samples: frames decoded past the last level the layout stores,
// so that level still sees the real sound after it and the cut is seen.
inline constexpr std::uint64_t MarginLevels = 256;

// The frames of a file at fileRateHz that limit asks for: (UncutLevelsWithin + 1 +
// MarginLevels) levels' worth, rounded up. Never more than the defaults ask for, whatever
// limit holds (a TVC rate below the lowest, say). fileRateHz 0 asks for none.
std::uint64_t FramesToDecode(const TDecodeLimit& limit, std::uint32_t fileRateHz);

}  // namespace exact
