// Levelling a resampled sound before the gain step: how far each side of it reaches, which
// way up it goes onto the asymmetric levels, and the factor that fills the levels. It
// neither clips nor rounds (quantiser.h does).
#pragma once

#include <cstdint>
#include <span>

namespace exact {

enum class TLevelling {
  Peak,  // the louder side's peak just reaches its end level: nothing clips
  Loud,  // the louder side's 99.7th percentile of half-wave peaks does, the rest goes into the soft limiter
  Off,   // the file's own level
};

// How far a DC-free sound reaches below and above zero, full scale 1 (both >= 0).
struct TSideReach {
  double below = 0;
  double above = 0;
};

// Per side, the 99.7th percentile of the peaks of the half-waves (the runs of samples on
// one side of mean), so a few spikes do not set the level.
TSideReach PercentileReach(std::span<const float> samples, double mean);
inline constexpr double ReachPercentile = 0.997;

// What levelling measures of a resampled sound, the same at every gain.
struct TLevelMeasure {
  double Mean = 0;
  TSideReach PeakReach;        // of the extremes, from the mean
  TSideReach PercentileReach;  // PercentileReach from the mean
};
TLevelMeasure MeasureLevels(std::span<const float> samples);

// There are 8 steps below level 8 and 7 above: a sound whose upper side reaches further is
// turned over, so its louder half-wave gets the side with more room.
inline bool ShouldTurnOver(const TSideReach& reach) { return reach.above > reach.below; }
inline TSideReach TurnedOver(const TSideReach& reach) { return {reach.above, reach.below}; }

// Normalisation raises the resampled sound at most this much beyond the source's own swing.
inline constexpr double MaxNormalizingBoost = 16;  // 24 dB

// The factor (on full scale 1) that takes each side's reach at most to its end level, the
// louder side exactly, but no more than MaxNormalizingBoost beyond sourceSwingPeak, so what
// the resampler removed (sound above the TVC rate's Nyquist frequency) is not raised back as
// noise. 1 for silence.
double FillingFactor(const TSideReach& reach, double sourceSwingPeak);

}  // namespace exact
