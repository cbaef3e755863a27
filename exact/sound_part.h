// The part of a sound file to convert, in seconds of the file, and the frames it covers.
// Plain data and arithmetic: nothing is decoded here.
#pragma once

#include <cstdint>
#include <optional>

#include "exact/frame_range.h"

namespace exact {

struct TSoundPart {
  double StartSeconds = 0;
  std::optional<double> EndSeconds;  // none: to the end of the sound

  bool IsWhole() const { return StartSeconds <= 0 && !EndSeconds; }
};

// Frames [First, End) of a file.
struct TPartFrames {
  std::uint64_t First = 0;
  std::uint64_t End = 0;

  std::uint64_t FrameCount() const { return End > First ? End - First : 0; }
};

enum class PartFault {
  None,
  StartPastEnd,    // the start lies at or past the end of the sound
  EndBeforeStart,  // the end lies before the start
};

// What is wrong with part for a sound of durationSeconds. An end past the sound's end is
// no fault (the part ends with the sound); an end at the start is an empty part.
PartFault CheckPart(const TSoundPart& part, double durationSeconds);

// The frames part covers in a file of fileFrames frames at rateHz, clamped to the file
// (a fault gives an empty range). Times are rounded to the nearest frame.
TPartFrames FramesOf(const TSoundPart& part, std::uint32_t rateHz, std::uint64_t fileFrames);

// The frames part covers in a file at rateHz whose length is not known for sure (an
// estimate, or none): a part with no end, or one past the file's end, reads to the end.
TFrameRange FrameRangeOf(const TSoundPart& part, std::uint32_t rateHz);

}  // namespace exact
