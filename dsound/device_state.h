// What a device and its buffers share: the one mutex, the mixer and the list of live
// buffers. Buffers keep it alive, so a buffer released after its device is still safe.
// It does not own the output: the device does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

#include "dsound/mixer.h"

namespace dsound {

class SoundBuffer;

class DeviceState {
 public:
  // Guards everything below and every buffer's mixing state.
  std::mutex mutex;
  Mixer mixer;
  std::vector<SoundBuffer*> buffers;
  // Frames per output period: how far the mix runs ahead of the play cursor's reader.
  std::uint32_t periodFrames = 0;

  // The output's pull callback: mixes frameCount frames under the mutex.
  void Pull(std::int16_t* interleaved, std::size_t frameCount);
};

}  // namespace dsound
