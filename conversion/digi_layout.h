// The digi layout: a stream of 4-bit levels stored as DigiType 1 or DigiType 0 bytes, plus
// the preview decoded from those bytes. It knows nothing of where the levels came from, so
// the designed conversion and the exact one store their levels by the same code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace conversion {

inline constexpr std::uint32_t MaxDigiFileBytes = 65535;  // 16-bit byte count
// The TVC's 4-bit levels are 0..HighestLevel.
inline constexpr int HighestLevel = 15;

// How the levels are stored.
struct TLayoutSettings {
  int DigiType = 1;      // 0 = "2x4 bit / byte", 1 = "4 bit / byte + Graph. mode"; clamped
  int GraphMode = 2;     // 0..2, low two bits of DigiType 1 bytes in a file; clamped
  bool ForSave = false;  // true: the complete ".bin" image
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

// The longest level stream a layout stores without cutting: 65535 levels for DigiType 1;
// 131069 for DigiType 0 (65534 pairs beside the terminator; an odd last level is dropped
// in any stream, so it does not count as cut). A producer need never make more than this
// plus one level: that one more already marks the image Truncated.
std::size_t MaxUncutLevels(int digiType);

// Stores levels (0..15; a larger value is taken as 15) in playing order. DigiType 1: one
// level per byte, 4n + GraphMode in a file, bit 6 set on the last byte of a file. DigiType 0:
// two per byte, low nibble first, 0x00 stored as 0x07, a file ends in 0x00. Levels beyond
// MaxUncutLevels are cut and Truncated set. The levels' storage becomes FDigiData (move
// them in to spare a copy). Throws only std::bad_alloc.
TDigiImage LayOutLevels(std::vector<std::uint8_t> levels, const TLayoutSettings& settings);

// The 8-bit preview sample that renders level n (0..15, clamped): 16n+16 below 8, 16n+15 from 8.
std::uint8_t PreviewSampleForLevel(int level);

// "<FDigiSize> byte", or "<FDigiSize> byte (levágva)" when truncated.
std::string SizeLabelText(const TDigiImage& image);
// The memo line a save appends after its report when the image was truncated.
extern const char* const TruncationWarning;

}  // namespace conversion
