// The device object behind DirectSoundCreate: owns the opened output and the shared state
// its buffers mix into. Knows cooperative levels only as values to check.
#pragma once

#include <memory>

#include "dsound/audio_output.h"
#include "dsound/device_state.h"
#include "dsound/dsound.h"
#include "dsound/ref_counted.h"

namespace dsound {

class DirectSoundDevice final : public RefCounted<IDirectSound> {
 public:
  // Takes an output that is already open and started.
  DirectSoundDevice(std::shared_ptr<DeviceState> state, std::unique_ptr<AudioOutput> output);

  HRESULT SetCooperativeLevel(HWND window, DWORD level) override;
  HRESULT CreateSoundBuffer(const DSBUFFERDESC* desc, IDirectSoundBuffer** buffer, void* outer) override;
  HRESULT Compact() override { return DS_OK; }

 private:
  // Stops and closes the output; buffers still held keep mixing state but are heard no more.
  ~DirectSoundDevice() override;

  std::shared_ptr<DeviceState> state_;
  std::unique_ptr<AudioOutput> output_;
};

}  // namespace dsound
