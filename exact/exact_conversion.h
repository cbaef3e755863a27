// The exact conversion from a resampled sound to a digi image: quantise, lay out with the
// designed layout code, and measure the quality figures. The stages a caller may cache:
//   TExactPipeline (exact_pipeline.h) runs the stages before and keeps their results;
//   ConvertExact (here)               -> TExactResult     again on a gain change
// Every stage is a pure function of its inputs; any thread may call them on its own data.
#pragma once

#include <cstdint>
#include <optional>

#include "conversion/digi_layout.h"
#include "exact/byte_budget.h"
#include "exact/quantiser.h"
#include "exact/resampled_sound.h"

namespace exact {

struct TExactFigures {
  // The preview against the conditioned sound before the limiter, clipping and
  // quantisation (DC removed from both, over the samples the image holds), so what the gain
  // clips counts as the distortion it is; none for a silent sound. +infinity when they agree.
  std::optional<double> SnrDb;
  std::uint64_t ClippedCount = 0;  // of the samples the image holds, clipped by the gain
  // The decoded sound's largest |sample| in dB of full scale; none for digital silence.
  std::optional<double> SourcePeakDbfs;
  // The peak is of the part of the file that was read, not of the whole file.
  bool PeakOfReadPart = false;
  // The active part's RMS of the levelled sound before rounding (TQuantised), in dBFS.
  std::optional<double> ActiveRmsDbfs;
  bool RmsHeldByPeak = false;  // TQuantised::RmsHeldByPeak
};

struct TExactResult {
  conversion::TDigiImage Image;  // Truncated also when the decoded sound was cut
  TExactFigures Figures;
};

// The levels of sound laid out in no more than maxBytes bytes (clamped to
// MinBudgetBytes..MaxBudgetBytes); what does not fit is cut and the image Truncated.
TExactResult ConvertExact(const TResampledSound& sound, const TExactSettings& settings,
                          const conversion::TLayoutSettings& layout, std::uint32_t maxBytes = MaxBudgetBytes);

// The figures' peak becomes peak (largest |sample|, full scale 1), the whole file's: a
// caller that found it beyond what was read (a timeline's overview) says so.
void TakeFilePeak(TExactFigures& figures, double peak);

// The figures of an image laid out from quantised (exposed for tests).
TExactFigures MeasureQuality(const TQuantised& quantised, const conversion::TDigiImage& image,
                             double sourcePeak);

}  // namespace exact
