// The exact conversion's last stages and its quality figures (see exact_conversion.h).
#include "exact/exact_conversion.h"

#include <algorithm>
#include <cmath>

namespace exact {
namespace {

// The preview's 8-bit samples in steps: 16 preview units per level, 128 at level 7's top.
double PreviewSteps(std::uint8_t previewSample) { return (double(previewSample) - 128.0) / 16.0; }

}  // namespace

void TakeFilePeak(TExactFigures& figures, double peak) {
  figures.SourcePeakDbfs.reset();
  if (peak > 0) figures.SourcePeakDbfs = 20.0 * std::log10(peak);
  figures.PeakOfReadPart = false;
}

TExactFigures MeasureQuality(const TQuantised& quantised, const conversion::TDigiImage& image,
                             double sourcePeak) {
  TExactFigures figures;
  figures.ActiveRmsDbfs = quantised.ActiveRmsDbfs;
  figures.RmsHeldByPeak = quantised.RmsHeldByPeak;
  if (sourcePeak > 0) figures.SourcePeakDbfs = 20.0 * std::log10(sourcePeak);

  const std::size_t count = std::min<std::size_t>(image.FPreviewData.size(), quantised.Conditioned.size());
  double referenceMean = 0;
  double previewMean = 0;
  for (std::size_t i = 0; i < count; ++i) {
    referenceMean += quantised.Conditioned[i];
    previewMean += PreviewSteps(image.FPreviewData[i]);
    if (IsClipped(quantised.Conditioned[i])) ++figures.ClippedCount;
  }
  if (count == 0) return figures;
  referenceMean /= double(count);
  previewMean /= double(count);

  double signalEnergy = 0;
  double noiseEnergy = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const double reference = quantised.Conditioned[i] - referenceMean;
    const double error = PreviewSteps(image.FPreviewData[i]) - previewMean - reference;
    signalEnergy += reference * reference;
    noiseEnergy += error * error;
  }
  // Below a millionth of a step's energy per sample the sound is taken as silent.
  if (signalEnergy <= 1e-12 * double(count)) return figures;
  figures.SnrDb = noiseEnergy > 0 ? 10.0 * std::log10(signalEnergy / noiseEnergy) : HUGE_VAL;
  return figures;
}

TExactResult ConvertExact(const TResampledSound& sound, const TExactSettings& settings,
                          const conversion::TLayoutSettings& layout, std::uint32_t maxBytes) {
  // One level past what the output holds is enough to see the cut.
  const std::size_t uncut = UncutLevelsWithin(maxBytes, layout.DigiType);
  TQuantised quantised = Quantise(sound, settings, uncut + 1, std::clamp(layout.DigiType, 0, 1) == 0);
  const bool cutAtLimit = quantised.Levels.size() > uncut;
  if (cutAtLimit) quantised.Levels.resize(StoredLevelsWithin(maxBytes, layout.DigiType));
  TExactResult result;
  result.Image = conversion::LayOutLevels(std::move(quantised.Levels), layout);
  // A cut decode leaves sound unconverted even when the levels made from it fit.
  result.Image.Truncated = result.Image.Truncated || cutAtLimit || sound.Truncated;
  result.Figures = MeasureQuality(quantised, result.Image, sound.SourcePeak);
  result.Figures.PeakOfReadPart = sound.Truncated;
  return result;
}

}  // namespace exact
