// The shared state's entry point from the output side.
#include "dsound/device_state.h"

namespace dsound {

void DeviceState::Pull(std::int16_t* interleaved, std::size_t frameCount) {
  std::lock_guard lock(mutex);
  mixer.Mix(interleaved, frameCount);
}

}  // namespace dsound
