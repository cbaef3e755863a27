// Finding silent edges (see silence_trim.h).
#include "exact/silence_trim.h"

#include <algorithm>

#include "exact/fades.h"
#include "exact/resample_stage.h"

namespace exact {

TExactSettings SilenceJudging(const TExactSettings& settings) {
  TExactSettings judging = settings;
  judging.Dither = false;
  // Plain rounding says what is silence; the weighted search would cost far more at the
  // file's rate for the same edges.
  judging.Quantiser = TQuantiserKind::Round;
  return judging;
}

TSilentEdges FindSilentEdges(const std::vector<float>& samples, std::uint32_t fileRateHz,
                             std::uint32_t tvcRateHz, const TExactSettings& settings) {
  if (samples.empty() || fileRateHz == 0 || tvcRateHz == 0) return {0, 0, true};
  // The sound as the quantiser sees it: resampled as the conversion resamples it, so what
  // the TVC rate cannot carry is silence here too, with the same DC removal, levelling and
  // gain.
  const std::vector<std::uint8_t> levels =
      Quantise(MeasureAndResample(samples, fileRateHz, tvcRateHz), SilenceJudging(settings)).Levels;
  const auto first = std::find_if(levels.begin(), levels.end(),
                                  [](std::uint8_t level) { return level != SilenceLevel; });
  if (first == levels.end()) return {0, 0, true};
  const auto last = std::find_if(levels.rbegin(), levels.rend(),
                                 [](std::uint8_t level) { return level != SilenceLevel; });
  // Levels back to frames of the file, rounded toward keeping the sound.
  const std::uint64_t firstFrame = std::uint64_t(first - levels.begin()) * fileRateHz / tvcRateHz;
  const std::uint64_t levelsToLast = std::uint64_t(levels.rend() - last);
  const std::uint64_t endFrame =
      std::min<std::uint64_t>(samples.size(), (levelsToLast * fileRateHz + tvcRateHz - 1) / tvcRateHz);
  const std::size_t margin = FramesOfMilliseconds(TrimMarginMilliseconds, fileRateHz);
  const std::size_t leading = static_cast<std::size_t>(firstFrame);
  const std::size_t trailing = samples.size() - static_cast<std::size_t>(endFrame);
  return {leading > margin ? leading - margin : 0, trailing > margin ? trailing - margin : 0, false};
}

}  // namespace exact
