// The decoded sound rendered for the view and the original wave (see decoded_rendering.h).
#include "MainForm/decoded_rendering.h"

#include <algorithm>
#include <cmath>

namespace mainform {

// Both passes round half away from zero as std::lround does, without a call per sample, so
// they vectorise: the value is limited first (a limited value rounds to the limited
// rounding), then moved half a unit away from zero and truncated. The products are exact in
// double, so the half added never rounds a value across an integer.

std::vector<std::uint8_t> ViewSamplesOf(std::span<const float> samples) {
  std::vector<std::uint8_t> out(samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const double value = std::clamp(127.5 + 127.5 * double(samples[i]), 0.0, 255.0);
    out[i] = static_cast<std::uint8_t>(static_cast<int>(value + 0.5));
  }
  return out;
}

std::vector<std::uint8_t> Pcm16BytesOf(std::span<const float> samples) {
  std::vector<std::uint8_t> out(samples.size() * 2);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const double value = std::clamp(32767.0 * double(samples[i]), -32768.0, 32767.0);
    const auto rounded = static_cast<std::uint16_t>(static_cast<std::int16_t>(
        static_cast<int>(value + std::copysign(0.5, value))));
    out[2 * i] = static_cast<std::uint8_t>(rounded & 0xFF);
    out[2 * i + 1] = static_cast<std::uint8_t>(rounded >> 8);
  }
  return out;
}

}  // namespace mainform
