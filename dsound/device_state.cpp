// The shared state's two entry points from the output side.
#include "dsound/device_state.h"

#include "dsound/sound_buffer.h"

namespace dsound {

void DeviceState::Pull(std::int16_t* interleaved, std::size_t frameCount) {
  std::lock_guard lock(mutex);
  mixer.Mix(interleaved, frameCount);
}

void DeviceState::LoseBuffers(int restoreFailures) {
  std::lock_guard lock(mutex);
  for (SoundBuffer* buffer : buffers) buffer->MarkLost(restoreFailures);
}

}  // namespace dsound
