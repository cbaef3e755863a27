// Buffer volume, in hundredths of a decibel (0 = unchanged, -10000 = silence), turned into
// the fixed-point gain the mixer multiplies by. No panning.
#pragma once

#include <cstdint>

#include "dsound/dsound.h"

namespace dsound {

// Gains are Q15: kUnityGainQ15 leaves a sample exactly as it is.
inline constexpr std::int32_t kUnityGainQ15 = 1 << 15;

// 10^(volume/2000) in Q15, rounded; DSBVOLUME_MIN and below give 0 (true silence), 0 and
// above give exactly kUnityGainQ15.
std::int32_t GainQ15FromHundredthsDb(LONG volumeHundredthsDb);

}  // namespace dsound
