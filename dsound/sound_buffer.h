// A secondary sound buffer: its bytes, cursors, rate, volume, loss state and the
// acquire/commit pair Lock/Unlock. Mixing itself is in voice.h; no 3D, pan or notifications.
//
// Threads and cursors: the play cursor (the voice's phase) is moved only by the mixer, on
// the output's thread (SDL's audio thread, or whoever advances a virtual output), and by
// Play/Stop/SetCurrentPosition on the caller's thread; both under the device mutex. The
// write cursor is derived from the play cursor and never stored. Lock copies the locked
// range into a staging block and hands that out, so the caller writes it without the mutex
// while the mixer keeps reading the buffer; Unlock copies the staging block back under the
// mutex. One lock may be open at a time; the regions belong to the thread that locked.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "dsound/device_state.h"
#include "dsound/dsound.h"
#include "dsound/ref_counted.h"
#include "dsound/voice.h"

namespace dsound {

class SoundBuffer final : public RefCounted<IDirectSoundBuffer> {
 public:
  // Validates desc (a secondary buffer) and makes the buffer, silent and stopped at
  // frame 0: DSERR_INVALIDPARAM, DSERR_BADFORMAT or DSERR_OUTOFMEMORY on failure.
  static HRESULT Create(const std::shared_ptr<DeviceState>& device, const DSBUFFERDESC& desc,
                        IDirectSoundBuffer** buffer);

  HRESULT SetFormat(const WAVEFORMATEX* format) override;
  HRESULT GetCurrentPosition(DWORD* playCursorBytes, DWORD* writeCursorBytes) override;
  HRESULT GetFrequency(DWORD* frequencyHz) override;
  HRESULT GetStatus(DWORD* status) override;
  HRESULT Lock(DWORD offsetBytes, DWORD bytes, void** region1, DWORD* region1Bytes,
               void** region2, DWORD* region2Bytes, DWORD flags) override;
  HRESULT Unlock(void* region1, DWORD region1Bytes, void* region2, DWORD region2Bytes) override;
  HRESULT Play(DWORD reserved, DWORD priority, DWORD flags) override;
  HRESULT SetCurrentPosition(DWORD playCursorBytes) override;
  HRESULT SetVolume(LONG volumeHundredthsDb) override;
  HRESULT SetFrequency(DWORD frequencyHz) override;
  HRESULT Stop() override;
  HRESULT Restore() override;

  // The device lost its buffers (only the virtual output of tests makes it happen). With
  // the device's mutex held: the buffer stops, its bytes become silence,
  // and Lock and Play answer DSERR_BUFFERLOST until Restore has failed restoreFailures
  // times and then succeeded.
  void MarkLost(int restoreFailures);

 private:
  SoundBuffer(std::shared_ptr<DeviceState> device, const WAVEFORMATEX& format, DWORD sizeInBytes);
  ~SoundBuffer() override;

  std::uint8_t SilenceByte() const;
  DWORD WriteCursorBytesLocked() const;

  std::shared_ptr<DeviceState> device_;
  const DWORD sizeInBytes_;
  const DWORD formatRateHz_;

  // Guarded by device_->mutex.
  Voice voice_;
  bool lost_ = false;
  int restoreFailuresLeft_ = 0;
  bool lockOpen_ = false;
  DWORD lockOffsetBytes_ = 0;
  std::uint8_t* handedOut1_ = nullptr;
  DWORD handedOut1Bytes_ = 0;
  std::uint8_t* handedOut2_ = nullptr;
  DWORD handedOut2Bytes_ = 0;
  // Written by the locking thread between Lock and Unlock; resized only by Lock.
  std::vector<std::uint8_t> staging_;
};

}  // namespace dsound
