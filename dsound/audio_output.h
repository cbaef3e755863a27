// The tiny interface between the mixer and a sound output: open, start, stop, close and
// a pull callback. Implementations: the SDL2 output, and the virtual output that only tests,
// benchmarks and the fuzzer link (pelomir_dsound_testing).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "dsound/dsound.h"

namespace dsound {

inline constexpr std::uint32_t kOutputRateHz = 44100;
inline constexpr std::uint32_t kOutputChannels = 2;
inline constexpr std::uint32_t kMaxPeriodFrames = 512;
// A voice fades in and out over 5 ms, too short to hear as a fade, long enough not to click.
inline constexpr std::uint32_t kVoiceRampFrames = kOutputRateHz * 5 / 1000;

// Fills frameCount frames of interleaved signed 16-bit stereo. Called on the output's
// own thread (SDL) or on the thread that advances a virtual output.
using PullCallback = std::function<void(std::int16_t* interleaved, std::size_t frameCount)>;

class AudioOutput {
 public:
  virtual ~AudioOutput() = default;
  // DS_OK, or DSERR_NODRIVER when there is no output device.
  virtual HRESULT Open(PullCallback pull) = 0;
  virtual void Start() = 0;
  virtual void Stop() = 0;
  virtual void Close() = 0;
  // The frames the mixer should run ahead of what is heard (the period).
  virtual std::uint32_t PeriodFrames() const = 0;
  // How many frames a voice's start and stop fade over (see voice.h).
  virtual std::uint32_t VoiceRampFrames() const { return kVoiceRampFrames; }
};

}  // namespace dsound
