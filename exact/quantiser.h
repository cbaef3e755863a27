// Conditioning and quantising a resampled sound to the 16 TVC levels: DC removal, turning
// the louder half-wave onto the side with more steps, levelling (levelling.h), gain, the
// soft limiter of the loud levellings, clipping, then plain rounding (silence on level 8,
// optionally with uniform dither) or the weighted search. It does not lay the levels out;
// conversion/digi_layout.h does.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "exact/levelling.h"
#include "exact/resampled_sound.h"

namespace exact {

enum class TQuantiserKind {
  Round,     // each sample to its nearest level
  Weighted,  // the level sequence with the least weighted error (weighted_quantiser.h)
};

struct TExactSettings {
  int GainStep = 0;                    // k, 0..40 (clamped): gain 1 + k/10 after levelling
  TLevelling Level = TLevelling::Peak;
  // Rounding only: uniform (RPDF) dither of +-1/2 level before rounding; fixed seed, repeatable.
  bool Dither = false;
  // Set: level so the active part's RMS (active_rms.h) is this many dB of full scale,
  // through the soft limiter, instead of Level.
  std::optional<double> MatchRmsDb;
  bool KeepPolarity = false;           // never turn the sound over
  TQuantiserKind Quantiser = TQuantiserKind::Round;

  bool operator==(const TExactSettings&) const = default;
};

// Levels are 8 + steps; one step is 1/8 of full scale, so the levels hold -8..+7 steps and
// rounding maps -8.5..+7.5 steps onto them: what lies beyond is clipped.
inline constexpr int SilenceLevel = 8;
inline constexpr double StepsPerFullScale = 8;
inline constexpr double LowestSteps = -8.5;
inline constexpr double HighestSteps = 7.5;

struct TQuantised {
  std::vector<std::uint8_t> Levels;  // 0..15, one per quantised sample
  // The same samples in steps after DC removal, turning over, levelling and gain, before
  // the soft limiter and clipping: IsClipped tells which the gain took too far. The
  // quality figures measure the levels against these.
  std::vector<float> Conditioned;
  bool TurnedOver = false;  // the sound was turned over (louder half-wave below level 8)
  // The active part's RMS of what was quantised (after the limiter and clipping), in dB
  // of full scale (8 steps); none for silence.
  std::optional<double> ActiveRmsDbfs;
  // MatchRmsDb could not be reached: its gain would have driven the sound's peaks beyond
  // what the loud levelling allows, or raised it more than MaxNormalizingBoost.
  bool RmsHeldByPeak = false;
};

// A normalised peak lands on its bound up to rounding in the float maths; that is no clip.
inline constexpr double ClipToleranceSteps = 1e-4;

// A conditioned sample the gain took beyond -8.5..+7.5 steps.
inline bool IsClipped(float conditionedSteps) {
  return conditionedSteps > HighestSteps + ClipToleranceSteps ||
         conditionedSteps < LowestSteps - ClipToleranceSteps;
}
// The conditioned sample clipped to -8.5..+7.5 steps.
inline double ClipSteps(double steps) { return std::clamp(steps, LowestSteps, HighestSteps); }

// Conditions and quantises the first maxSamples samples of sound (DC, the sides' reach and
// the level are measured on all of them). With noZeroPairs no pair of levels (counted from
// the first) are both level 0, as DigiType 0 needs. Throws only std::bad_alloc.
TQuantised Quantise(const TResampledSound& sound, const TExactSettings& settings,
                    std::size_t maxSamples = SIZE_MAX, bool noZeroPairs = false);

// DigiType 0 stores two level-0 samples side by side as 0x07 (0x00 ends the file), which
// plays as a jump to level 7. In each such pair (counted from the first level) this raises
// the sample that lies nearer level 1 to it instead: one step of error, not seven.
void AvoidZeroPairs(TQuantised& quantised);

}  // namespace exact
