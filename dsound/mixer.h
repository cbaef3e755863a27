// The software mixer: sums the playing voices into 44100 Hz signed 16-bit stereo, in 32-bit
// accumulators saturated once per sample. Holds no lock itself: the device's mutex guards it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "dsound/voice.h"

namespace dsound {

class Mixer {
 public:
  // The fade of every voice added from now on, in output frames (0: none).
  void SetRampFrames(std::uint32_t rampFrames) { rampFrames_ = rampFrames; }

  // The voices stay owned by their buffers; a voice must be removed before it dies. A
  // voice removed while it plays or fades still fades out: the mixer keeps its tail.
  void Add(Voice* voice);
  void Remove(Voice* voice);

  // Writes frameCount interleaved stereo frames (silence when nothing plays).
  void Mix(std::int16_t* interleaved, std::size_t frameCount);

 private:
  std::vector<Voice*> voices_;
  std::vector<VoiceTail> tails_;  // of voices removed before their fade ended
  std::uint32_t rampFrames_ = 0;
};

}  // namespace dsound
