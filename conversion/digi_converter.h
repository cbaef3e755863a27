// The digi converter: 8-bit samples to 4-bit levels in one of the two TVC byte layouts,
// plus the preview samples decoded from the very bytes that were produced.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace conversion {

inline constexpr std::uint32_t MaxDigiFileBytes = 65535;  // 16-bit byte count

// The control values a conversion reads.
struct TConvertSettings {
  std::uint32_t SkipFactor = 1;  // S, 1..11: input bytes per output sample
  int DigiType = 1;              // 0 = "2x4 bit / byte", 1 = "4 bit / byte + Graph. mode"
  int GraphMode = 2;             // 0..2, low two bits of DigiType 1 bytes in a file
  int GainStep = 0;              // k, 0..40: gain 1 + k/10
  bool ForSave = false;          // true: the complete ".bin" image
};

struct TDigiImage {
  // ForSave: the whole ".bin" file (end flag or terminator included). Preview: the
  // same bytes without GraphMode bits, end flag or terminator.
  std::vector<std::uint8_t> FDigiData;
  std::vector<std::uint8_t> FPreviewData;  // FPreviewSize 8-bit samples
  std::uint16_t FDigiSize = 0;             // digi data bytes, terminator not counted
  std::uint32_t FPreviewSize = 0;          // FDigiSize (type 1) or 2 x FDigiSize (type 0)
  bool Truncated = false;                  // the input held more than 65535 file bytes' worth
};

// One conversion. Every group of SkipFactor samples gives one level: floor of the group
// mean, gain, high nibble. DigiType 1 stores one level per byte (4n + GraphMode in a file),
// DigiType 0 two per byte (low nibble first, 0x00 stored as 0x07). At most 65535 file
// bytes are described (type 0: 65534 data bytes + terminator); the rest is cut and
// Truncated set. Settings outside their ranges are clamped. Throws only std::bad_alloc.
TDigiImage Convert(std::span<const std::uint8_t> samples, const TConvertSettings& settings);

// The gain 1 + gainStep/10 applied to value around 128, limited to 1..255: exact, in
// integers, halves rounded to even (doubles round some exact halves the wrong way).
// gainStep is clamped to 0..40.
std::uint8_t ApplyGain(std::uint8_t value, int gainStep);
// The 8-bit preview sample that renders level n (0..15, clamped): 16n+16 below 8, 16n+15 from 8.
std::uint8_t PreviewSampleForLevel(int level);

// "<FDigiSize> byte", or "<FDigiSize> byte (levágva)" when truncated.
std::string SizeLabelText(const TDigiImage& image);
// The memo line a save appends after its report when the image was truncated.
extern const char* const TruncationWarning;

}  // namespace conversion
