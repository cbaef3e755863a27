// Hundredths of a decibel to a Q15 linear gain.
#include "dsound/volume.h"

#include <cmath>

namespace dsound {

std::int32_t GainQ15FromHundredthsDb(LONG volumeHundredthsDb) {
  if (volumeHundredthsDb >= DSBVOLUME_MAX) return kUnityGainQ15;
  if (volumeHundredthsDb <= DSBVOLUME_MIN) return 0;
  const double linear = std::pow(10.0, double(volumeHundredthsDb) / 2000.0);
  return std::int32_t(std::lround(linear * kUnityGainQ15));
}

}  // namespace dsound
