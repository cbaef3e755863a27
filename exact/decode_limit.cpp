// The decode limit (see decode_limit.h).
#include "exact/decode_limit.h"

#include <algorithm>

#include "conversion/digi_layout.h"
#include "conversion/rate_rules.h"

namespace exact {

std::uint32_t TvcRateOf(const TDecodeLimit& limit, std::uint32_t fileRateHz) {
  return limit.RateFromFile ? conversion::RateHzOf(conversion::RateStepFor(fileRateHz))
                            : limit.TvcRateHz;
}

std::uint64_t FramesToDecode(const TDecodeLimit& limit, std::uint32_t fileRateHz) {
  const std::uint64_t tvcRateHz = std::max<std::uint32_t>(TvcRateOf(limit, fileRateHz), 1);
  const std::uint64_t levels = conversion::MaxUncutLevels(limit.DigiType) + 1 + MarginLevels;
  return (levels * fileRateHz + tvcRateHz - 1) / tvcRateHz;
}

}  // namespace exact
