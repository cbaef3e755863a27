// The one decoder of a WAV file's fmt body. Two readings, for two uses: a format that a
// reader can convert or play from, and what the body declares as far as it goes. Neither
// judges whether the format is playable, and neither reads past the body.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace riff {

// The fields of a WAVEFORMATEX that the system reads from the fmt body.
struct WaveFormat {
  std::uint16_t formatTag = 0;       // wFormatTag, 1 = PCM
  std::uint16_t channels = 0;        // nChannels
  std::uint32_t samplesPerSec = 0;   // nSamplesPerSec, frames per second
  std::uint32_t avgBytesPerSec = 0;  // nAvgBytesPerSec
  std::uint16_t blockAlign = 0;      // nBlockAlign, bytes per frame
  std::uint16_t bitsPerSample = 0;   // wBitsPerSample

  bool operator==(const WaveFormat&) const = default;
};

// The bytes of a whole PCM WAVEFORMATEX without cbSize.
inline constexpr std::uint32_t kMinFmtBodySize = 16;

// For converting or playing the samples: every field, from a body of at least 16 bytes;
// nothing from a shorter one.
std::optional<WaveFormat> UsableFormat(std::span<const std::uint8_t> fmtBody);

// For describing the file as it describes itself: each field the body holds, and 0 for
// each field it is too short for (a 14-byte body has a rate but no bit depth).
WaveFormat DeclaredFormat(std::span<const std::uint8_t> fmtBody);

}  // namespace riff
