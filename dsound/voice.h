// One secondary buffer as the mixer sees it: its bytes, format, rate, gain and a 32.32
// fixed-point read position in frames. Knows nothing of locking, loss or COM references.
//
// Every field is guarded by the owning device's mutex; MixVoice runs with it held.
//
// A voice fades in over its first rampFrames output frames after a start, and a stop (by
// call, or at a one-shot end) leaves a tail that fades its last output to zero over as
// many frames, so a sound that starts or ends away from zero does not click. The tail
// reads no more of the buffer: the play cursor stops at once, as before.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace dsound {

inline constexpr int kPhaseFractionBits = 32;

// What a stopped voice still adds: its last output level, fading linearly to zero.
struct VoiceTail {
  std::int32_t left = 0;          // the level the fade starts from, per channel
  std::int32_t right = 0;
  std::uint32_t framesLeft = 0;   // output frames still to come; 0: silent
  std::uint32_t rampFrames = 0;   // the fade's whole length
};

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
  std::uint32_t rampFrames = 0;      // fade length in output frames; 0: none (set by the mixer)
  std::uint32_t fadeInFramesDone = 0;  // output frames mixed since the start, up to rampFrames
  std::int32_t lastLeft = 0;         // the voice's contribution to its latest mixed frame
  std::int32_t lastRight = 0;
  VoiceTail tail;                    // the fade after the latest stop

  std::uint32_t PlayFrame() const { return std::uint32_t(phase >> kPhaseFractionBits); }
};

// The 32.32 step that reads rateHz frames per outputRateHz output frames.
std::uint64_t PhaseStepFor(std::uint32_t rateHz, std::uint32_t outputRateHz);

// Play and Stop as the mixer sees them: a start from rest begins the fade-in; a stop of a
// playing voice begins its tail from the last level it was heard at.
void StartVoice(Voice& voice, bool looping);
void StopVoice(Voice& voice);

// Adds a tail's next frames (at most frameCount) to acc and moves it on.
void MixTail(VoiceTail& tail, std::int32_t* acc, std::size_t frameCount);

// Adds frameCount frames of voice, resampled by linear interpolation and scaled by its
// gain, to the interleaved stereo accumulator acc. Advances the phase; a looping voice
// wraps (its interpolation partner too), a one-shot voice stops at its end and rewinds to
// frame 0, its tail starting in the very next frame. A stopped voice adds only its tail.
// frameCount is at most kMaxPeriodFrames.
void MixVoice(Voice& voice, std::int32_t* acc, std::size_t frameCount);

}  // namespace dsound
