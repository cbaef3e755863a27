// The virtual output: pulls on the caller's thread, in pieces of one period.
#include "dsound/virtual_output.h"

#include <algorithm>
#include <mutex>

#include "dsound/device_state.h"
#include "dsound/sound_buffer.h"

namespace dsound {

// A period of 0 is raised to 1, since AdvanceInto would otherwise never move forward; one above
// kMaxPeriodFrames is cut to it.
VirtualOutput::VirtualOutput(bool failOpen, std::uint32_t periodFrames, std::uint32_t rampFrames)
    : failOpen_(failOpen),
      periodFrames_(std::clamp<std::uint32_t>(periodFrames, 1, kMaxPeriodFrames)),
      rampFrames_(rampFrames) {}

HRESULT VirtualOutput::Open(PullCallback pull) {
  if (failOpen_) return DSERR_NODRIVER;
  pull_ = std::move(pull);
  open_ = true;
  return DS_OK;
}

// Without a successful Open before it, Start has no effect.
void VirtualOutput::Start() { started_ = open_; }

void VirtualOutput::Stop() { started_ = false; }

void VirtualOutput::Close() {
  started_ = false;
  open_ = false;
  pull_ = nullptr;
  device_.reset();
}

std::vector<std::int16_t> VirtualOutput::Advance(std::size_t frameCount) {
  std::vector<std::int16_t> interleaved(frameCount * kOutputChannels);
  AdvanceInto(interleaved.data(), frameCount);
  return interleaved;
}

void VirtualOutput::AdvanceInto(std::int16_t* interleaved, std::size_t frameCount) {
  // Nothing is pulled here, so the voices and their cursors stand still while the output is
  // stopped.
  if (!started_ || !pull_) {
    std::fill_n(interleaved, frameCount * kOutputChannels, std::int16_t{0});
    return;
  }
  for (std::size_t done = 0; done < frameCount;) {
    // With a period of 512, 1200 frames are pulled as 512, 512 and 176.
    const std::size_t pieceFrames = std::min<std::size_t>(periodFrames_, frameCount - done);
    pull_(interleaved + done * kOutputChannels, pieceFrames);
    done += pieceFrames;
  }
}

void VirtualOutput::LoseBuffers(int restoreFailures) {
  // The strong reference keeps the device alive through the loop and, being declared before the
  // guard, until the mutex is unlocked. SoundBuffer's destructor removes its pointer from the list
  // under the same mutex.
  const std::shared_ptr<DeviceState> device = device_.lock();
  if (!device) return;
  std::lock_guard lock(device->mutex);
  for (SoundBuffer* buffer : device->buffers) buffer->MarkLost(restoreFailures);
}

namespace {

std::mutex& PendingMutex() {
  static std::mutex mutex;
  return mutex;
}

std::unique_ptr<VirtualOutput>& Pending() {
  static std::unique_ptr<VirtualOutput> pending;
  return pending;
}

// Hands out the installed output once; afterwards there is no output (DSERR_NODRIVER)
// until another one is installed, so a test never reaches the real device by accident.
std::unique_ptr<AudioOutput> TakePending(void*, std::weak_ptr<DeviceState> device) {
  std::lock_guard lock(PendingMutex());
  // Attached while the output is still held here; the move below leaves Pending() null.
  if (Pending()) Pending()->AttachDevice(std::move(device));
  return std::move(Pending());
}

}  // namespace

void InstallVirtualOutput(std::unique_ptr<VirtualOutput> output) {
  {
    std::lock_guard lock(PendingMutex());
    Pending() = std::move(output);
  }
  // The output is stored first, so the factory finds it as soon as it is set. PendingMutex is
  // already released for this call.
  SetAudioOutputFactory(&TakePending, nullptr);
}

void UninstallVirtualOutput() {
  {
    std::lock_guard lock(PendingMutex());
    // Drops an output that no device took; one already handed out is not touched.
    Pending().reset();
  }
  SetAudioOutputFactory(nullptr, nullptr);
}

}  // namespace dsound
