// The digi layout: levels to DigiType 1 or DigiType 0 bytes; the preview is decoded from
// the bytes stored, so the two cannot drift apart.
#include "conversion/digi_layout.h"

#include <algorithm>

#include "conversion/conversion_texts.h"

namespace conversion {
namespace {

constexpr std::size_t MaxType0DataBytes = MaxDigiFileBytes - 1;  // room for the terminator
constexpr std::uint8_t Type1EndFlag = 0x40;
constexpr std::uint8_t ZeroPairSubstitute = 0x07;  // 0x00 is the terminator of a type 0 file

// 16n+16 below level 8, 16n+15 from it; branch-free, so the loops below vectorise.
constexpr std::uint8_t PreviewOf(unsigned level) {
  return static_cast<std::uint8_t>(16 * level + 16 - (level >= 8 ? 1 : 0));
}

// Both layouts store in place: each byte is written where its levels were read or before.
void LayOutType1(std::vector<std::uint8_t>&& levels, int graphMode, bool forSave,
                 TDigiImage& image) {
  const std::size_t count = std::min<std::size_t>(levels.size(), MaxDigiFileBytes);
  image.Truncated = levels.size() > count;

  const int graphBits = forSave ? graphMode : 0;
  image.FDigiData = std::move(levels);
  image.FDigiData.resize(count);
  image.FPreviewData.resize(count);
  std::uint8_t* digi = image.FDigiData.data();
  std::uint8_t* preview = image.FPreviewData.data();
  // Two simple passes rather than one: each vectorises.
  for (std::size_t j = 0; j < count; ++j) {
    preview[j] = PreviewOf(std::min<std::uint8_t>(digi[j], HighestLevel));
  }
  for (std::size_t j = 0; j < count; ++j) {
    digi[j] = static_cast<std::uint8_t>(std::min<std::uint8_t>(digi[j], HighestLevel) * 4 + graphBits);
  }
  if (forSave && count > 0) image.FDigiData[count - 1] |= Type1EndFlag;

  image.FDigiSize = static_cast<std::uint16_t>(count);
  image.FPreviewSize = static_cast<std::uint32_t>(count);
}

void LayOutType0(std::vector<std::uint8_t>&& levels, bool forSave, TDigiImage& image) {
  const std::size_t pairCount = levels.size() / 2;  // a last lone level is dropped
  const std::size_t count = std::min(pairCount, MaxType0DataBytes);
  image.Truncated = pairCount > count;

  image.FDigiData = std::move(levels);
  std::uint8_t* digi = image.FDigiData.data();
  // First level of a pair in the low nibble, second in the high one.
  for (std::size_t j = 0; j < 2 * count; ++j) digi[j] = std::min<std::uint8_t>(digi[j], HighestLevel);
  for (std::size_t p = 0; p < count; ++p) {
    const unsigned packed = digi[2 * p] | digi[2 * p + 1] << 4;
    // Without a branch: (packed - 1) >> 8 is all ones only for 0.
    digi[p] = static_cast<std::uint8_t>(packed | (((packed - 1) >> 8) & ZeroPairSubstitute));
  }
  image.FDigiData.resize(count + (forSave ? 1 : 0));  // a file ends in the 0x00 terminator
  if (forSave) image.FDigiData[count] = 0x00;

  // The preview plays what the file holds, substitute included: low nibble first.
  image.FPreviewData.resize(2 * count);
  std::uint8_t* preview = image.FPreviewData.data();
  for (std::size_t p = 0; p < count; ++p) {
    preview[2 * p] = PreviewOf(digi[p] & 0x0F);
    preview[2 * p + 1] = PreviewOf(digi[p] >> 4);
  }

  image.FDigiSize = static_cast<std::uint16_t>(count);
  image.FPreviewSize = static_cast<std::uint32_t>(2 * count);
}

}  // namespace

std::size_t MaxUncutLevels(int digiType) {
  return std::clamp(digiType, 0, 1) == 1 ? MaxDigiFileBytes : 2 * MaxType0DataBytes + 1;
}

TDigiImage LayOutLevels(std::vector<std::uint8_t> levels, const TLayoutSettings& settings) {
  TDigiImage image;
  if (std::clamp(settings.DigiType, 0, 1) == 1) {
    LayOutType1(std::move(levels), std::clamp(settings.GraphMode, 0, 2), settings.ForSave, image);
  } else {
    LayOutType0(std::move(levels), settings.ForSave, image);
  }
  return image;
}

std::uint8_t PreviewSampleForLevel(int level) {
  return PreviewOf(static_cast<unsigned>(std::clamp(level, 0, HighestLevel)));
}

std::string SizeLabelText(const TDigiImage& image) {
  std::string text = std::to_string(image.FDigiSize) + texts::Byte;
  if (image.Truncated) text += texts::TruncatedSuffix;
  return text;
}

}  // namespace conversion
