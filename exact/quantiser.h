// Conditioning and quantising a resampled sound to the 16 TVC levels: DC removal,
// normalisation, gain with clipping, mid-tread rounding (silence on level 8), optional TPDF
// dither. It does not lay the levels out; conversion/digi_layout.h does.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "exact/resampler.h"

namespace exact {

struct TExactSettings {
  int GainStep = 0;        // k, 0..40 (clamped): gain 1 + k/10 after normalisation
  bool Normalize = true;   // scale so the louder side just reaches its end level (0 or 15)
  bool Dither = false;     // TPDF dither of +-1 level before rounding; fixed seed, repeatable
};

// Levels are 8 + steps; one step is 1/8 of full scale, so the levels hold -8..+7 steps and
// rounding maps -8.5..+7.5 steps onto them: what lies beyond is clipped.
inline constexpr int SilenceLevel = 8;
inline constexpr double StepsPerFullScale = 8;
inline constexpr double LowestSteps = -8.5;
inline constexpr double HighestSteps = 7.5;
// Normalisation raises the resampled sound at most this much beyond the source's own swing.
inline constexpr double MaxNormalizingBoost = 16;  // 24 dB

struct TQuantised {
  std::vector<std::uint8_t> Levels;  // 0..15, one per quantised sample
  // The same samples in steps after DC removal, normalisation and gain, before clipping to
  // -8.5..+7.5 steps and rounding: IsClipped and ClipSteps tell what clipping made of them.
  std::vector<float> Conditioned;
};

// A normalised peak lands on its bound up to rounding in the float maths; that is no clip.
inline constexpr double ClipToleranceSteps = 1e-4;

// A conditioned sample the gain took beyond -8.5..+7.5 steps.
inline bool IsClipped(float conditionedSteps) {
  return conditionedSteps > HighestSteps + ClipToleranceSteps ||
         conditionedSteps < LowestSteps - ClipToleranceSteps;
}
// The conditioned sample clipped to -8.5..+7.5 steps.
inline double ClipSteps(float conditionedSteps) {
  return std::clamp(double(conditionedSteps), LowestSteps, HighestSteps);
}

// Conditions and rounds the first maxSamples samples of sound (DC and normalisation are
// measured on all of them). Throws only std::bad_alloc.
TQuantised Quantise(const TResampledSound& sound, const TExactSettings& settings,
                    std::size_t maxSamples = SIZE_MAX);

// DigiType 0 stores two level-0 samples side by side as 0x07 (0x00 ends the file), which
// plays as a jump to level 7. In each such pair (counted from the first level) this raises
// the sample that lies nearer level 1 to it instead: one step of error, not seven.
void AvoidZeroPairs(TQuantised& quantised);

}  // namespace exact
