// A byte budget: the most bytes a ".bin" file may take, and the levels that fit in it.
// The designed limit (65535, the 16-bit byte count) is the default and the largest.
#pragma once

#include <cstddef>
#include <cstdint>

#include "conversion/digi_layout.h"

namespace exact {

inline constexpr std::uint32_t MinBudgetBytes = 1;
inline constexpr std::uint32_t MaxBudgetBytes = conversion::MaxDigiFileBytes;

// The longest level stream a file of at most maxBytes bytes (clamped to
// MinBudgetBytes..MaxBudgetBytes) stores uncut in layout digiType. DigiType 1: one level per
// byte. DigiType 0: two per byte beside the terminator byte, and an odd last level, which
// the layout drops anyway, does not count. maxBytes 65535 gives conversion::MaxUncutLevels.
std::size_t UncutLevelsWithin(std::uint32_t maxBytes, int digiType);

// The levels a file of at most maxBytes really stores: UncutLevelsWithin without a dropped
// odd level.
std::size_t StoredLevelsWithin(std::uint32_t maxBytes, int digiType);

// The frames of a file at fileRateHz that last as long as levelCount levels at tvcRateHz,
// rounded down (the sound never outlasts the levels). 0 when a rate is 0.
std::uint64_t FramesForLevels(std::size_t levelCount, std::uint32_t fileRateHz,
                              std::uint32_t tvcRateHz);

}  // namespace exact
