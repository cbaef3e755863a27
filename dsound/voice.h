// One secondary buffer as the mixer sees it: its bytes, format, rate, gain and a 32.32
// fixed-point read position in frames. Knows nothing of locking, loss or COM references.
//
// Every field is guarded by the owning device's mutex; MixVoice runs with it held.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace dsound {

inline constexpr int kPhaseFractionBits = 32;

struct Voice {
  std::vector<std::uint8_t> bytes;   // the buffer's sample bytes, as written by Unlock
  std::uint16_t channels = 1;        // 1 or 2
  std::uint16_t bitsPerSample = 8;   // 8 (unsigned) or 16 (signed, little-endian)
  std::uint16_t blockAlignBytes = 1; // bytes per frame
  std::uint32_t frameCount = 0;      // whole frames in bytes; a trailing partial frame is never read
  std::uint32_t rateHz = 0;          // current playback frequency
  std::uint64_t phase = 0;           // read position in frames, 32.32 fixed point
  std::uint64_t phaseStep = 0;       // rateHz / output rate, 32.32 fixed point
  std::int32_t gainQ15 = 1 << 15;    // see volume.h
  bool playing = false;
  bool looping = false;

  std::uint32_t PlayFrame() const { return std::uint32_t(phase >> kPhaseFractionBits); }
};

// The 32.32 step that reads rateHz frames per outputRateHz output frames.
std::uint64_t PhaseStepFor(std::uint32_t rateHz, std::uint32_t outputRateHz);

// Adds frameCount frames of voice, resampled by linear interpolation and scaled by its
// gain, to the interleaved stereo accumulator acc. Advances the phase; a looping voice
// wraps (its interpolation partner too), a one-shot voice stops at its end and rewinds to
// frame 0. Does nothing for a voice that is not playing.
void MixVoice(Voice& voice, std::int32_t* acc, std::size_t frameCount);

}  // namespace dsound
