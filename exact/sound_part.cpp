// The part's arithmetic (see sound_part.h).
#include "exact/sound_part.h"

#include <algorithm>
#include <cmath>

namespace exact {
namespace {

std::uint64_t FrameAt(double seconds, std::uint32_t rateHz, std::uint64_t fileFrames) {
  if (!(seconds > 0)) return 0;  // NaN too
  const double frame = std::round(seconds * double(rateHz));
  // Compared before the cast, as converting a double too large for the integer is undefined.
  // Halves round up: 0.5 s at 11025 Hz is 5512.5, giving frame 5513.
  return frame >= double(fileFrames) ? fileFrames : static_cast<std::uint64_t>(frame);
}

}  // namespace

PartFault CheckPart(const TSoundPart& part, double durationSeconds) {
  // A start of 0 passes even when the sound's duration is 0.
  if (part.StartSeconds > 0 && part.StartSeconds >= durationSeconds) return PartFault::StartPastEnd;
  if (part.EndSeconds && *part.EndSeconds < part.StartSeconds) return PartFault::EndBeforeStart;
  return PartFault::None;
}

TPartFrames FramesOf(const TSoundPart& part, std::uint32_t rateHz, std::uint64_t fileFrames) {
  TPartFrames range;
  range.First = FrameAt(part.StartSeconds, rateHz, fileFrames);
  range.End = part.EndSeconds ? FrameAt(*part.EndSeconds, rateHz, fileFrames) : fileFrames;
  // An end before the start becomes an empty range at First.
  range.End = std::max(range.End, range.First);
  return range;
}

TFrameRange FrameRangeOf(const TSoundPart& part, std::uint32_t rateHz) {
  const TPartFrames frames = FramesOf(part, rateHz, UINT64_MAX);
  // With no end, the count is UINT64_MAX itself, not what remains after First.
  return {frames.First, part.EndSeconds ? frames.FrameCount() : UINT64_MAX};
}

}  // namespace exact
