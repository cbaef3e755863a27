// The decoded sound rendered for the view and the original wave (see decoded_rendering.h).
#include "MainForm/decoded_rendering.h"

#include <algorithm>
#include <cmath>

namespace mainform {

std::vector<std::uint8_t> ViewSamplesOf(std::span<const float> samples) {
  std::vector<std::uint8_t> out(samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i)
    out[i] = static_cast<std::uint8_t>(std::clamp(std::lround(127.5 + 127.5 * double(samples[i])), 0L, 255L));
  return out;
}

std::vector<std::uint8_t> Pcm16BytesOf(std::span<const float> samples) {
  std::vector<std::uint8_t> out(samples.size() * 2);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const auto value = static_cast<std::uint16_t>(
        static_cast<std::int16_t>(std::clamp(std::lround(32767.0 * double(samples[i])), -32768L, 32767L)));
    out[2 * i] = static_cast<std::uint8_t>(value & 0xFF);
    out[2 * i + 1] = static_cast<std::uint8_t>(value >> 8);
  }
  return out;
}

}  // namespace mainform
