// A virtual sound output for tests, benchmarks and the fuzzer: no device and no thread. The
// caller advances it by N frames and gets what the mixer produced, so playback runs in
// virtual time. Built into pelomir_dsound_testing, which the programs never link.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "dsound/audio_output.h"

namespace dsound {

class VirtualOutput final : public AudioOutput {
 public:
  // With failOpen, Open answers DSERR_NODRIVER (a machine without sound output). Voices
  // start and stop without a fade unless rampFrames says otherwise, so a test of the
  // resampling or the cursors sees the buffer's samples exactly.
  explicit VirtualOutput(bool failOpen = false, std::uint32_t periodFrames = kMaxPeriodFrames,
                         std::uint32_t rampFrames = 0);

  HRESULT Open(PullCallback pull) override;
  void Start() override;
  void Stop() override;
  void Close() override;
  std::uint32_t PeriodFrames() const override { return periodFrames_; }
  std::uint32_t VoiceRampFrames() const override { return rampFrames_; }
  // The device this output was made for (see InstallVirtualOutput).
  void AttachDevice(std::weak_ptr<DeviceState> device) { device_ = std::move(device); }

  // Pulls frameCount frames from the mixer (in pieces of at most a period) and returns
  // them as interleaved stereo; silence while not started.
  std::vector<std::int16_t> Advance(std::size_t frameCount);
  // The same into the caller's storage of frameCount * kOutputChannels samples.
  void AdvanceInto(std::int16_t* interleaved, std::size_t frameCount);
  // Marks every buffer of the attached device lost; Restore answers DSERR_BUFFERLOST
  // restoreFailures times before it succeeds. Nothing happens once the device is gone.
  void LoseBuffers(int restoreFailures = 0);

  bool IsOpen() const { return open_; }
  bool IsStarted() const { return started_; }

 private:
  bool failOpen_;
  std::uint32_t periodFrames_;
  std::uint32_t rampFrames_;
  bool open_ = false;
  bool started_ = false;
  PullCallback pull_;
  std::weak_ptr<DeviceState> device_;
};

// Installs a factory that moves this pre-made output into the next device, once; later
// DirectSoundCreate calls answer DSERR_NODRIVER until another output is installed, so a
// test never reaches the real device by accident. Usage:
//   auto out = std::make_unique<VirtualOutput>(); VirtualOutput* v = out.get();
//   InstallVirtualOutput(std::move(out));   // the next DirectSoundCreate takes it
void InstallVirtualOutput(std::unique_ptr<VirtualOutput> output);
// Puts the SDL2 default back.
void UninstallVirtualOutput();

}  // namespace dsound
