// One channel of interleaved stereo, as the mixer and the outputs deliver it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace testsupport {

// channel 0 is the left one, 1 the right one.
inline std::vector<std::int16_t> Channel(const std::vector<std::int16_t>& interleaved, int channel) {
  std::vector<std::int16_t> samples;
  samples.reserve(interleaved.size() / 2);
  for (std::size_t i = std::size_t(channel); i < interleaved.size(); i += 2) samples.push_back(interleaved[i]);
  return samples;
}

inline std::vector<std::int16_t> LeftChannel(const std::vector<std::int16_t>& interleaved) {
  return Channel(interleaved, 0);
}

}  // namespace testsupport
