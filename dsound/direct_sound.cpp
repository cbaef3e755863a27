// DirectSoundCreate, the output factory it uses, and the device's calls.
#include "dsound/direct_sound.h"

#include <algorithm>
#include <mutex>
#include <new>

#include "dsound/primary_buffer.h"
#include "dsound/sdl_output.h"
#include "dsound/sound_buffer.h"

namespace dsound {
namespace {

std::unique_ptr<AudioOutput> MakeDefaultOutput(void*, std::weak_ptr<DeviceState>) {
  return MakeSdlOutput();
}

// The mutex covers both fields, so a factory is never paired with the context of another one.
struct FactorySlot {
  std::mutex mutex;
  AudioOutputFactory factory = &MakeDefaultOutput;
  void* context = nullptr;
};

FactorySlot& Slot() {
  static FactorySlot slot;
  return slot;
}

// The factory runs with the slot's mutex held, so it must not call SetAudioOutputFactory or
// DirectSoundCreate itself. It gets the state as a weak_ptr, which alone doesn't keep the state
// alive.
std::unique_ptr<AudioOutput> MakeOutput(const std::shared_ptr<DeviceState>& device) {
  FactorySlot& slot = Slot();
  std::lock_guard lock(slot.mutex);
  return slot.factory(slot.context, device);
}

}  // namespace

// A null factory also drops the given context, since the default output takes none.
void SetAudioOutputFactory(AudioOutputFactory factory, void* context) {
  FactorySlot& slot = Slot();
  std::lock_guard lock(slot.mutex);
  slot.factory = factory != nullptr ? factory : &MakeDefaultOutput;
  slot.context = factory != nullptr ? context : nullptr;
}

HRESULT DirectSoundCreate(const GUID* deviceGuid, IDirectSound** directSound, void* outer) {
  if (directSound == nullptr) return DSERR_INVALIDPARAM;
  *directSound = nullptr;
  if (deviceGuid != nullptr || outer != nullptr) return DSERR_INVALIDPARAM;
  try {
    auto state = std::make_shared<DeviceState>();
    std::unique_ptr<AudioOutput> output = MakeOutput(state);
    if (output == nullptr) return DSERR_NODRIVER;
    // The callback holds its own reference to the state, so a pull can't outlive the mixer it
    // uses. The state doesn't own the output, so this makes no ownership cycle.
    if (FAILED(output->Open([state](std::int16_t* interleaved, std::size_t frameCount) {
          state->Pull(interleaved, frameCount);
        }))) {
      return DSERR_NODRIVER;
    }
    {
      std::lock_guard lock(state->mutex);
      // A period of 0 becomes 1 frame and one of 1024 becomes 512.
      state->periodFrames = std::clamp<std::uint32_t>(output->PeriodFrames(), 1, kMaxPeriodFrames);
      state->mixer.SetRampFrames(output->VoiceRampFrames());
    }
    // Started only after the period and the ramp are set, so playback begins with both in place.
    output->Start();
    *directSound = new DirectSoundDevice(std::move(state), std::move(output));
    return DS_OK;
  } catch (const std::bad_alloc&) {
    return DSERR_OUTOFMEMORY;
  }
}

DirectSoundDevice::DirectSoundDevice(std::shared_ptr<DeviceState> state,
                                     std::unique_ptr<AudioOutput> output)
    : state_(std::move(state)), output_(std::move(output)) {}

DirectSoundDevice::~DirectSoundDevice() {
  // Not under the mutex: closing waits for a running pull, which takes it.
  output_->Stop();
  output_->Close();
}

HRESULT DirectSoundDevice::SetCooperativeLevel(HWND window, DWORD level) {
  if (window == nullptr) return DSERR_INVALIDPARAM;
  // Levels 1 to 4 pass; 0 and 5 are refused. The level is checked but not stored.
  if (level < DSSCL_NORMAL || level > DSSCL_WRITEPRIMARY) return DSERR_INVALIDPARAM;
  return DS_OK;
}

HRESULT DirectSoundDevice::CreateSoundBuffer(const DSBUFFERDESC* desc, IDirectSoundBuffer** buffer,
                                             void* outer) {
  if (buffer == nullptr) return DSERR_INVALIDPARAM;
  *buffer = nullptr;
  // dwSize must be the constant 36, not sizeof(DSBUFFERDESC), which is 40 where pointers take 8
  // bytes.
  if (desc == nullptr || outer != nullptr || desc->dwSize != kDsBufferDescSize) return DSERR_INVALIDPARAM;
  if ((desc->dwFlags & DSBCAPS_PRIMARYBUFFER) != 0) {
    // A primary buffer is created without size or format; a format can only come later, through
    // SetFormat.
    if (desc->dwBufferBytes != 0 || desc->lpwfxFormat != nullptr) return DSERR_INVALIDPARAM;
    try {
      *buffer = new PrimaryBuffer();
    } catch (const std::bad_alloc&) {
      return DSERR_OUTOFMEMORY;
    }
    return DS_OK;
  }
  return SoundBuffer::Create(state_, *desc, buffer);
}

}  // namespace dsound
