// The digi converter: one level stream (group mean, gain, high nibble) laid out as
// DigiType 1 or DigiType 0 bytes; the preview is decoded from those bytes.
#include "conversion/digi_converter.h"

#include <algorithm>
#include <array>

#include "conversion/conversion_texts.h"
#include "conversion/rate_rules.h"

namespace conversion {
namespace {

constexpr std::size_t MaxType0DataBytes = MaxDigiFileBytes - 1;  // room for the terminator
constexpr std::uint8_t Type1EndFlag = 0x40;
constexpr std::uint8_t ZeroPairSubstitute = 0x07;  // 0x00 is the terminator of a type 0 file

struct Clamped {
  std::uint32_t skip;
  int digiType;
  int graphMode;
  int gainStep;
  bool forSave;
};

Clamped ClampSettings(const TConvertSettings& s) {
  return {std::clamp<std::uint32_t>(s.SkipFactor, MinSkipFactor, MaxSkipFactor),
          std::clamp(s.DigiType, 0, 1), std::clamp(s.GraphMode, 0, 2),
          std::clamp(s.GainStep, MinGainStep, MaxGainStep), s.ForSave};
}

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

constexpr std::array<std::uint8_t, 16> PreviewOfLevel = [] {
  std::array<std::uint8_t, 16> t{};
  for (int n = 0; n < 16; ++n) t[n] = static_cast<std::uint8_t>(n < 8 ? 16 * n + 16 : 16 * n + 15);
  return t;
}();

void ConvertType1(std::span<const std::uint8_t> samples, const Clamped& s, TDigiImage& image) {
  const std::size_t groupCount = samples.size() / s.skip;
  const std::size_t count = std::min<std::size_t>(groupCount, MaxDigiFileBytes);
  image.Truncated = groupCount > count;

  // The byte and the preview sample of every group sum, straight from the table.
  const std::vector<std::uint8_t> levelOfSum = LevelOfSumTable(s.skip, s.gainStep);
  const int graphBits = s.forSave ? s.graphMode : 0;
  std::vector<std::uint8_t> byteOfSum(levelOfSum.size());
  std::vector<std::uint8_t> previewOfSum(levelOfSum.size());
  for (std::size_t i = 0; i < levelOfSum.size(); ++i) {
    byteOfSum[i] = static_cast<std::uint8_t>(levelOfSum[i] * 4 + graphBits);
    previewOfSum[i] = PreviewOfLevel[levelOfSum[i]];
  }

  image.FDigiData.resize(count);
  image.FPreviewData.resize(count);
  std::uint8_t* digi = image.FDigiData.data();
  std::uint8_t* preview = image.FPreviewData.data();
  ForEachGroup(samples.data(), s.skip, count, [&](std::size_t j, unsigned sum) {
    digi[j] = byteOfSum[sum];
    preview[j] = previewOfSum[sum];
  });
  if (s.forSave && count > 0) image.FDigiData[count - 1] |= Type1EndFlag;

  image.FDigiSize = static_cast<std::uint16_t>(count);
  image.FPreviewSize = static_cast<std::uint32_t>(count);
}

void ConvertType0(std::span<const std::uint8_t> samples, const Clamped& s, TDigiImage& image) {
  const std::size_t pairCount = samples.size() / s.skip / 2;  // a last lone level is dropped
  const std::size_t count = std::min(pairCount, MaxType0DataBytes);
  image.Truncated = pairCount > count;

  const std::vector<std::uint8_t> levelOfSum = LevelOfSumTable(s.skip, s.gainStep);
  image.FDigiData.resize(count + (s.forSave ? 1 : 0));  // a file ends in the 0x00 terminator
  std::uint8_t* digi = image.FDigiData.data();
  // Groups come in pairs: first level in the low nibble, second in the high one.
  std::uint8_t low = 0;
  ForEachGroup(samples.data(), s.skip, 2 * count, [&](std::size_t j, unsigned sum) {
    const std::uint8_t level = levelOfSum[sum];
    if (j % 2 == 0) {
      low = level;
    } else {
      const std::uint8_t packed = static_cast<std::uint8_t>(low | level << 4);
      digi[j / 2] = packed == 0 ? ZeroPairSubstitute : packed;
    }
  });

  // The preview plays what the file holds, substitute included: low nibble first.
  image.FPreviewData.resize(2 * count);
  std::uint8_t* preview = image.FPreviewData.data();
  for (std::size_t p = 0; p < count; ++p) {
    preview[2 * p] = PreviewOfLevel[digi[p] & 0x0F];
    preview[2 * p + 1] = PreviewOfLevel[digi[p] >> 4];
  }

  image.FDigiSize = static_cast<std::uint16_t>(count);
  image.FPreviewSize = static_cast<std::uint32_t>(2 * count);
}

}  // namespace

std::uint8_t ApplyGain(std::uint8_t value, int gainStep) {
  const int k = std::clamp(gainStep, MinGainStep, MaxGainStep);
  if (k == 0 || value == 128) return value;
  // In tenths: the distance from 128 times g = (10 + k) / 10 is exact in integers.
  const int distanceTenths = (value > 128 ? value - 128 : 128 - value) * (10 + k);
  const int tenths = value > 128 ? std::min(1280 + distanceTenths, 2550)
                                 : 1280 - std::min(distanceTenths, 1270);
  return static_cast<std::uint8_t>(RoundTenthsHalfEven(tenths));
}

std::uint8_t PreviewSampleForLevel(int level) { return PreviewOfLevel[std::clamp(level, 0, 15)]; }

TDigiImage Convert(std::span<const std::uint8_t> samples, const TConvertSettings& settings) {
  const Clamped s = ClampSettings(settings);
  TDigiImage image;
  if (s.digiType == 1) {
    ConvertType1(samples, s, image);
  } else {
    ConvertType0(samples, s, image);
  }
  return image;
}

std::string SizeLabelText(const TDigiImage& image) {
  std::string text = std::to_string(image.FDigiSize) + texts::Byte;
  if (image.Truncated) text += texts::TruncatedSuffix;
  return text;
}

}  // namespace conversion
