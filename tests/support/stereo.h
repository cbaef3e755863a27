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

// interleaved stereo as a voice that starts with it is heard: its first rampFrames frames
// at the mixer's fade-in gain, (i + 1) / (rampFrames + 1) of full scale in 15-bit steps.
inline std::vector<std::int16_t> FadedIn(std::vector<std::int16_t> interleaved, std::uint32_t rampFrames) {
  for (std::size_t frame = 0; frame < rampFrames && 2 * frame < interleaved.size(); ++frame) {
    const std::int32_t gainQ15 = std::int32_t((std::int64_t(1) << 15) * std::int64_t(frame + 1) / (rampFrames + 1));
    for (std::size_t i = 2 * frame; i < 2 * frame + 2 && i < interleaved.size(); ++i)
      interleaved[i] = std::int16_t((std::int32_t(interleaved[i]) * gainQ15) >> 15);
  }
  return interleaved;
}

}  // namespace testsupport
