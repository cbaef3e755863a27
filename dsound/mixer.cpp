// Mixing in pieces of one period so the accumulator stays on the stack.
#include "dsound/mixer.h"

#include <algorithm>

#include "dsound/audio_output.h"

namespace dsound {

void Mixer::Add(Voice* voice) {
  // The voice takes the fade length in force now; a later SetRampFrames does not reach voices
  // already added.
  voice->rampFrames = rampFrames_;
  voices_.push_back(voice);
}

void Mixer::Remove(Voice* voice) {
  std::erase(voices_, voice);
  // StopVoice has to run before the tail is read, because it sets the tail from the last level
  // heard. A voice already stopped keeps what is left of its earlier fade.
  StopVoice(*voice);
  if (voice->tail.framesLeft > 0) tails_.push_back(voice->tail);
}

void Mixer::Mix(std::int16_t* interleaved, std::size_t frameCount) {
  std::int32_t acc[kMaxPeriodFrames * kOutputChannels];
  while (frameCount > 0) {
    const std::size_t pieceFrames = std::min<std::size_t>(frameCount, kMaxPeriodFrames);
    const std::size_t sampleCount = pieceFrames * kOutputChannels;
    std::fill_n(acc, sampleCount, 0);
    for (Voice* voice : voices_) MixVoice(*voice, acc, pieceFrames);
    for (VoiceTail& tail : tails_) MixTail(tail, acc, pieceFrames);
    std::erase_if(tails_, [](const VoiceTail& tail) { return tail.framesLeft == 0; });
    // Clamping only after the whole sum lets voices cancel: 30000 + 10000 - 15000 gives 25000
    // instead of clipping midway.
    for (std::size_t i = 0; i < sampleCount; ++i) {
      interleaved[i] = std::int16_t(std::clamp<std::int32_t>(acc[i], -32768, 32767));
    }
    interleaved += sampleCount;
    frameCount -= pieceFrames;
  }
}

}  // namespace dsound
