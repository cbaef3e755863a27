// The exact path's decode limit (see decode_limit.h).
#include "exact/decode_limit.h"

#include <algorithm>

namespace exact {

namespace {

std::uint64_t FramesFor(const TDecodeLimit& limit, std::uint32_t fileRateHz) {
  // A TVC rate of 0 counts as 1, which avoids dividing by zero.
  const std::uint64_t tvcRateHz = std::max<std::uint32_t>(limit.TvcRateHz, 1);
  const std::uint64_t levels = UncutLevelsWithin(limit.MaxBytes, limit.DigiType) + 1 + MarginLevels;
  return (levels * fileRateHz + tvcRateHz - 1) / tvcRateHz;
}

}  // namespace

std::uint64_t FramesToDecode(const TDecodeLimit& limit, std::uint32_t fileRateHz) {
  // The defaults cap the result: at 44100 Hz they ask for 131326 levels' worth, 2895739 frames,
  // even if limit has a TVC rate of 1.
  return std::min(FramesFor(limit, fileRateHz), FramesFor(TDecodeLimit{}, fileRateHz));
}

}  // namespace exact
