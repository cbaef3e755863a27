// The decoded sound of the exact path as the window shows and plays it: unsigned 8-bit
// samples for the upper view, and 16-bit PCM bytes for the original wave. Full scale is
// -1..1; louder samples are clipped.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace mainform {

// 127.5 + 127.5 x sample, rounded half away from zero and limited to 0..255: silence is 128.
std::vector<std::uint8_t> ViewSamplesOf(std::span<const float> samples);

// 32767 x sample, rounded half away from zero and limited to -32768..32767, little-endian,
// two bytes a sample.
std::vector<std::uint8_t> Pcm16BytesOf(std::span<const float> samples);

}  // namespace mainform
