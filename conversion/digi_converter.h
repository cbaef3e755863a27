// The digi converter: 8-bit samples to 4-bit levels (group mean, gain, high nibble), stored
// by the digi layout in one of the two TVC byte layouts with the preview decoded from them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "conversion/digi_layout.h"

namespace conversion {

// The control values a conversion reads.
struct TConvertSettings {
  std::uint32_t SkipFactor = 1;  // S, 1..11: input bytes per output sample
  int DigiType = 1;              // 0 = "2x4 bit / byte", 1 = "4 bit / byte + Graph. mode"
  int GraphMode = 2;             // 0..2, low two bits of DigiType 1 bytes in a file
  int GainStep = 0;              // k, 0..40: gain 1 + k/10
  bool ForSave = false;          // true: the complete ".bin" image
};

// One conversion. Every group of SkipFactor samples gives one level: floor of the group
// mean, gain, high nibble. DigiType 1 stores one level per byte (4n + GraphMode in a file),
// DigiType 0 two per byte (low nibble first, 0x00 stored as 0x07). At most 65535 file
// bytes are described (type 0: 65534 data bytes + terminator); the rest is cut and
// Truncated set. Settings outside their ranges are clamped. Throws only std::bad_alloc.
TDigiImage Convert(std::span<const std::uint8_t> samples, const TConvertSettings& settings);

// The levels of Convert before they are laid out: one per whole group of skipFactor samples
// (floor of the group mean, gain, high nibble), at most maxLevels of them. skipFactor and
// gainStep are clamped as in Convert.
std::vector<std::uint8_t> GroupLevels(std::span<const std::uint8_t> samples,
                                      std::uint32_t skipFactor, int gainStep,
                                      std::size_t maxLevels);

// The gain 1 + gainStep/10 applied to value around 128, limited to 1..255: exact, in
// integers, halves rounded to even (doubles round some exact halves the wrong way).
// gainStep is clamped to 0..40.
std::uint8_t ApplyGain(std::uint8_t value, int gainStep);

}  // namespace conversion
