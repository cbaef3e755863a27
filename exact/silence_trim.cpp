// Finding silent edges (see silence_trim.h).
#include "exact/silence_trim.h"

#include <algorithm>

#include "exact/fades.h"
#include "exact/sound_measure.h"

namespace exact {

TExactSettings SilenceJudging(const TExactSettings& settings) {
  TExactSettings judging = settings;
  judging.Dither = false;
  // Plain rounding says what is silence; the weighted search would cost far more at the
  // file's rate for the same edges.
  judging.Quantiser = TQuantiserKind::Round;
  return judging;
}

TSilentEdges FindSilentEdges(const std::vector<float>& samples, std::uint32_t rateHz,
                             const TExactSettings& settings) {
  // The sound as the quantiser sees it after resampling, but at its own rate: the same
  // DC removal, normalisation and gain decide what is silence.
  TResampledSound sound;
  sound.RateHz = rateHz;
  sound.Samples = samples;
  const TSoundMeasure measure = MeasureSound(samples);
  sound.SourcePeak = measure.Peak;
  sound.SourceSwingPeak = measure.SwingPeak;
  const std::vector<std::uint8_t> levels = Quantise(sound, SilenceJudging(settings)).Levels;

  const auto first = std::find_if(levels.begin(), levels.end(),
                                  [](std::uint8_t level) { return level != SilenceLevel; });
  if (first == levels.end()) return {0, 0, true};
  const auto last = std::find_if(levels.rbegin(), levels.rend(),
                                 [](std::uint8_t level) { return level != SilenceLevel; });
  const std::size_t margin = FramesOfMilliseconds(TrimMarginMilliseconds, rateHz);
  const std::size_t leading = std::size_t(first - levels.begin());
  const std::size_t trailing = std::size_t(last - levels.rbegin());
  return {leading > margin ? leading - margin : 0, trailing > margin ? trailing - margin : 0, false};
}

}  // namespace exact
