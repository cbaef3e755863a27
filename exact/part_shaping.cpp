// Shaping a part (see part_shaping.h).
#include "exact/part_shaping.h"

#include <algorithm>

#include "exact/fades.h"
#include "exact/silence_trim.h"

namespace exact {
namespace {

// The reads of one part: never past its end, and whether the part or the file has ended.
class PartReads {
 public:
  PartReads(const TMonoReader& read, const TPartFrame& frame)
      : read_(read),
        remaining_(frame.EndFrame ? (*frame.EndFrame > frame.FirstFrame ? *frame.EndFrame - frame.FirstFrame : 0)
                                  : UINT64_MAX) {}

  void More(std::uint64_t frameCount, std::vector<float>& mono) {
    const std::uint64_t asked = std::min(frameCount, remaining_);
    if (asked == 0) return;
    const std::size_t got = read_(static_cast<std::size_t>(asked), mono);
    remaining_ -= std::min<std::uint64_t>(got, remaining_);
    if (got < asked) fileEnded_ = true;
  }
  bool PartEnded() const { return fileEnded_ || remaining_ == 0; }
  bool FileEnded() const { return fileEnded_; }

 private:
  const TMonoReader& read_;
  std::uint64_t remaining_;
  bool fileEnded_ = false;
};

}  // namespace

TShapedPart ShapePart(const TMonoReader& read, const TPartFrame& frame, const TPartSettings& part,
                      const TExactSettings& settings) {
  TShapedPart shaped;
  shaped.FirstFrame = frame.FirstFrame;
  shaped.StoredLevels = StoredLevelsWithin(frame.MaxBytes, frame.DigiType);
  const std::uint64_t budgetFrames = FramesForLevels(UncutLevelsWithin(frame.MaxBytes, frame.DigiType),
                                                     frame.FileRateHz, frame.TvcRateHz);
  std::vector<float>& mono = shaped.Samples;
  PartReads reads(read, frame);
  // One frame past the budget tells whether it cuts.
  reads.More(budgetFrames + 1, mono);

  std::size_t leading = 0;
  std::size_t trailing = 0;
  if (part.TrimSilence) {
    // Leading silence does not count against the budget: read on until the sound after
    // it fills the budget. Silence already judged is let go of, so memory stays bounded.
    TSilentEdges edges = FindSilentEdges(mono, frame.FileRateHz, frame.TvcRateHz, settings);
    while (!reads.PartEnded()) {
      const std::size_t silent = edges.SilentThroughout ? mono.size() : edges.LeadingFrames;
      if (mono.size() - silent > budgetFrames) break;
      // A part silent so far keeps its last budget's worth, in case it stays silent.
      const std::size_t drop = edges.SilentThroughout
                                   ? mono.size() - std::min<std::size_t>(mono.size(), budgetFrames + 1)
                                   : silent;
      mono.erase(mono.begin(), mono.begin() + static_cast<std::ptrdiff_t>(drop));
      shaped.FirstFrame += drop;
      shaped.TrimmedFrames += drop;
      const std::size_t keptSilence = edges.SilentThroughout ? mono.size() : 0;
      reads.More(keptSilence + budgetFrames + 1 - mono.size(), mono);
      edges = FindSilentEdges(mono, frame.FileRateHz, frame.TvcRateHz, settings);
    }
    leading = edges.LeadingFrames;
    // A trailing silence is the part's only where the part was read to its end.
    if (reads.PartEnded()) trailing = std::min(edges.TrailingFrames, mono.size() - leading);
  }
  mono.erase(mono.end() - static_cast<std::ptrdiff_t>(trailing), mono.end());
  mono.erase(mono.begin(), mono.begin() + static_cast<std::ptrdiff_t>(leading));
  shaped.FirstFrame += leading;
  shaped.TrimmedFrames += leading + trailing;
  if (mono.size() > budgetFrames) {
    mono.resize(static_cast<std::size_t>(budgetFrames));
    shaped.BudgetCut = true;
  }

  const bool endsWithFile = !shaped.BudgetCut && trailing == 0 && reads.PartEnded() &&
                            (reads.FileEnded() || !frame.EndFrame || *frame.EndFrame >= frame.FileFrames);
  const std::size_t edgeFade = FramesOfMilliseconds(EdgeFadeMilliseconds, frame.FileRateHz);
  const auto asked = [&](int milliseconds) {
    return FramesOfMilliseconds(std::clamp(milliseconds, MinFadeMilliseconds, MaxFadeMilliseconds),
                                frame.FileRateHz);
  };
  const std::size_t fadeIn = std::max(asked(part.FadeInMilliseconds), shaped.FirstFrame > 0 ? edgeFade : 0);
  const std::size_t fadeOut = std::max(asked(part.FadeOutMilliseconds), endsWithFile ? 0 : edgeFade);
  ApplyFades(mono, fadeIn, fadeOut);
  return shaped;
}

}  // namespace exact
