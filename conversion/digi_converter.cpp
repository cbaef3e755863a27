// The digi converter: one level stream (group mean, gain, high nibble), handed to the
// digi layout.
#include "conversion/digi_converter.h"

#include <algorithm>

#include "conversion/rate_rules.h"

namespace conversion {
namespace {

// value tenths / 10 rounded to the nearest integer, halves to the even neighbour.
int RoundTenthsHalfEven(int tenths) {
  int q = tenths / 10;
  const int rem = tenths % 10;
  if (rem > 5 || (rem == 5 && q % 2 != 0)) ++q;
  return q;
}

// Level (0..15) of every possible group sum, for one skip factor and gain: the inner
// loop then does only integer adds and one lookup per group.
std::vector<std::uint8_t> LevelOfSumTable(std::uint32_t skip, int gainStep) {
  std::vector<std::uint8_t> table(255 * skip + 1);
  for (std::uint32_t sum = 0; sum < table.size(); ++sum) {
    table[sum] = ApplyGain(static_cast<std::uint8_t>(sum / skip), gainStep) >> 4;
  }
  return table;
}

// Sums consecutive groups of Skip bytes; Skip known at compile time so the inner sum
// unrolls. Calls emit(groupIndex, sum) for groups 0..groupCount-1.
template <std::uint32_t Skip, typename Emit>
void ForEachGroupFixed(const std::uint8_t* in, std::size_t groupCount, Emit&& emit) {
  for (std::size_t j = 0; j < groupCount; ++j, in += Skip) {
    unsigned sum = 0;
    for (std::uint32_t i = 0; i < Skip; ++i) sum += in[i];
    emit(j, sum);
  }
}

static_assert(MaxSkipFactor == 11, "ForEachGroup has one case per skip factor");

template <typename Emit>
void ForEachGroup(const std::uint8_t* in, std::uint32_t skip, std::size_t groupCount, Emit&& emit) {
  switch (skip) {
    case 1: return ForEachGroupFixed<1>(in, groupCount, emit);
    case 2: return ForEachGroupFixed<2>(in, groupCount, emit);
    case 3: return ForEachGroupFixed<3>(in, groupCount, emit);
    case 4: return ForEachGroupFixed<4>(in, groupCount, emit);
    case 5: return ForEachGroupFixed<5>(in, groupCount, emit);
    case 6: return ForEachGroupFixed<6>(in, groupCount, emit);
    case 7: return ForEachGroupFixed<7>(in, groupCount, emit);
    case 8: return ForEachGroupFixed<8>(in, groupCount, emit);
    case 9: return ForEachGroupFixed<9>(in, groupCount, emit);
    case 10: return ForEachGroupFixed<10>(in, groupCount, emit);
    default: return ForEachGroupFixed<11>(in, groupCount, emit);
  }
}

}  // namespace

std::uint8_t ApplyGain(std::uint8_t value, int gainStep) {
  const int gainTenths = GainTenths(gainStep);
  if (gainTenths == 10 || value == 128) return value;
  // In tenths: the distance from 128 times the gain is exact in integers.
  const int distanceTenths = (value > 128 ? value - 128 : 128 - value) * gainTenths;
  const int tenths = value > 128 ? std::min(1280 + distanceTenths, 2550)
                                 : 1280 - std::min(distanceTenths, 1270);
  return static_cast<std::uint8_t>(RoundTenthsHalfEven(tenths));
}

std::vector<std::uint8_t> GroupLevels(std::span<const std::uint8_t> samples,
                                      std::uint32_t skipFactor, int gainStep,
                                      std::size_t maxLevels) {
  const std::uint32_t skip = std::clamp<std::uint32_t>(skipFactor, MinSkipFactor, MaxSkipFactor);
  const std::size_t count = std::min(samples.size() / skip, maxLevels);
  const std::vector<std::uint8_t> levelOfSum =
      LevelOfSumTable(skip, std::clamp(gainStep, MinGainStep, MaxGainStep));
  std::vector<std::uint8_t> levels(count);
  std::uint8_t* out = levels.data();
  ForEachGroup(samples.data(), skip, count, [&](std::size_t j, unsigned sum) {
    out[j] = levelOfSum[sum];
  });
  return levels;
}

TDigiImage Convert(std::span<const std::uint8_t> samples, const TConvertSettings& settings) {
  const TLayoutSettings layout{settings.DigiType, settings.GraphMode, settings.ForSave};
  // One level past what the layout stores is enough for it to see the cut.
  return LayOutLevels(GroupLevels(samples, settings.SkipFactor, settings.GainStep,
                                  MaxUncutLevels(layout.DigiType) + 1),
                      layout);
}

}  // namespace conversion
