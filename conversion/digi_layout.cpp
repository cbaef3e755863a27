// The digi layout: levels to DigiType 1 or DigiType 0 bytes; the preview is decoded from
// the bytes stored, so the two cannot drift apart.
#include "conversion/digi_layout.h"

#include <algorithm>
#include <array>

#include "conversion/conversion_texts.h"

namespace conversion {
namespace {

constexpr std::size_t MaxType0DataBytes = MaxDigiFileBytes - 1;  // room for the terminator
constexpr std::uint8_t Type1EndFlag = 0x40;
constexpr std::uint8_t ZeroPairSubstitute = 0x07;  // 0x00 is the terminator of a type 0 file

constexpr std::array<std::uint8_t, 16> PreviewOfLevel = [] {
  std::array<std::uint8_t, 16> t{};
  for (int n = 0; n < 16; ++n) t[n] = static_cast<std::uint8_t>(n < 8 ? 16 * n + 16 : 16 * n + 15);
  return t;
}();

std::uint8_t LevelAt(std::span<const std::uint8_t> levels, std::size_t i) {
  return std::min<std::uint8_t>(levels[i], 15);
}

void LayOutType1(std::span<const std::uint8_t> levels, int graphMode, bool forSave,
                 TDigiImage& image) {
  const std::size_t count = std::min<std::size_t>(levels.size(), MaxDigiFileBytes);
  image.Truncated = levels.size() > count;

  const int graphBits = forSave ? graphMode : 0;
  image.FDigiData.resize(count);
  image.FPreviewData.resize(count);
  std::uint8_t* digi = image.FDigiData.data();
  std::uint8_t* preview = image.FPreviewData.data();
  for (std::size_t j = 0; j < count; ++j) {
    const std::uint8_t level = LevelAt(levels, j);
    digi[j] = static_cast<std::uint8_t>(level * 4 + graphBits);
    preview[j] = PreviewOfLevel[level];
  }
  if (forSave && count > 0) image.FDigiData[count - 1] |= Type1EndFlag;

  image.FDigiSize = static_cast<std::uint16_t>(count);
  image.FPreviewSize = static_cast<std::uint32_t>(count);
}

void LayOutType0(std::span<const std::uint8_t> levels, bool forSave, TDigiImage& image) {
  const std::size_t pairCount = levels.size() / 2;  // a last lone level is dropped
  const std::size_t count = std::min(pairCount, MaxType0DataBytes);
  image.Truncated = pairCount > count;

  image.FDigiData.resize(count + (forSave ? 1 : 0));  // a file ends in the 0x00 terminator
  std::uint8_t* digi = image.FDigiData.data();
  // First level of a pair in the low nibble, second in the high one.
  for (std::size_t p = 0; p < count; ++p) {
    const std::uint8_t packed =
        static_cast<std::uint8_t>(LevelAt(levels, 2 * p) | LevelAt(levels, 2 * p + 1) << 4);
    digi[p] = packed == 0 ? ZeroPairSubstitute : packed;
  }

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

std::size_t MaxUncutLevels(int digiType) {
  return std::clamp(digiType, 0, 1) == 1 ? MaxDigiFileBytes : 2 * MaxType0DataBytes + 1;
}

TDigiImage LayOutLevels(std::span<const std::uint8_t> levels, const TLayoutSettings& settings) {
  TDigiImage image;
  if (std::clamp(settings.DigiType, 0, 1) == 1) {
    LayOutType1(levels, std::clamp(settings.GraphMode, 0, 2), settings.ForSave, image);
  } else {
    LayOutType0(levels, settings.ForSave, image);
  }
  return image;
}

std::uint8_t PreviewSampleForLevel(int level) { return PreviewOfLevel[std::clamp(level, 0, 15)]; }

std::string SizeLabelText(const TDigiImage& image) {
  std::string text = std::to_string(image.FDigiSize) + texts::Byte;
  if (image.Truncated) text += texts::TruncatedSuffix;
  return text;
}

}  // namespace conversion
