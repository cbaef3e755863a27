// Mixing in pieces of one period so the accumulator stays on the stack.
#include "dsound/mixer.h"

#include <algorithm>

#include "dsound/audio_output.h"

namespace dsound {

void Mixer::Add(Voice* voice) { voices_.push_back(voice); }

void Mixer::Remove(Voice* voice) { std::erase(voices_, voice); }

void Mixer::Mix(std::int16_t* interleaved, std::size_t frameCount) {
  std::int32_t acc[kMaxPeriodFrames * kOutputChannels];
  while (frameCount > 0) {
    const std::size_t pieceFrames = std::min<std::size_t>(frameCount, kMaxPeriodFrames);
    const std::size_t sampleCount = pieceFrames * kOutputChannels;
    std::fill_n(acc, sampleCount, 0);
    for (Voice* voice : voices_) MixVoice(*voice, acc, pieceFrames);
    for (std::size_t i = 0; i < sampleCount; ++i) {
      interleaved[i] = std::int16_t(std::clamp<std::int32_t>(acc[i], -32768, 32767));
    }
    interleaved += sampleCount;
    frameCount -= pieceFrames;
  }
}

}  // namespace dsound
