// The preview as a WAV image: 8-bit mono PCM behind the canonical 44-byte header.
// Builds bytes in memory only; writing them is the caller's business.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace cli {

inline constexpr std::uint32_t kPreviewHeaderBytes = 44;

// RIFF "WAVE", a 16-byte PCM fmt chunk (1 channel, rateHz, 8 bit), then the data chunk
// holding samples. An odd data chunk gets the RIFF pad byte, which its size leaves out.
std::vector<std::uint8_t> PreviewWavBytes(std::span<const std::uint8_t> samples,
                                          std::uint32_t rateHz);

}  // namespace cli
