// The primary buffer: SetFormat checks a format and keeps nothing, for the mix is always
// 44100 Hz 16-bit stereo. Restore succeeds; every other call is DSERR_INVALIDCALL.
#pragma once

#include "dsound/dsound.h"
#include "dsound/ref_counted.h"

namespace dsound {

class PrimaryBuffer final : public RefCounted<IDirectSoundBuffer> {
 public:
  PrimaryBuffer() = default;

  // DSERR_INVALIDPARAM for a null format, DSERR_BADFORMAT for one the layer cannot play.
  HRESULT SetFormat(const WAVEFORMATEX* format) override;
  HRESULT GetCurrentPosition(DWORD*, DWORD*) override { return DSERR_INVALIDCALL; }
  HRESULT GetFrequency(DWORD*) override { return DSERR_INVALIDCALL; }
  HRESULT GetStatus(DWORD*) override { return DSERR_INVALIDCALL; }
  HRESULT Lock(DWORD, DWORD, void**, DWORD*, void**, DWORD*, DWORD) override { return DSERR_INVALIDCALL; }
  HRESULT Unlock(void*, DWORD, void*, DWORD) override { return DSERR_INVALIDCALL; }
  HRESULT Play(DWORD, DWORD, DWORD) override { return DSERR_INVALIDCALL; }
  HRESULT SetCurrentPosition(DWORD) override { return DSERR_INVALIDCALL; }
  HRESULT SetVolume(LONG) override { return DSERR_INVALIDCALL; }
  HRESULT SetFrequency(DWORD) override { return DSERR_INVALIDCALL; }
  HRESULT Stop() override { return DSERR_INVALIDCALL; }
  HRESULT Restore() override { return DS_OK; }

 private:
  ~PrimaryBuffer() override = default;
};

}  // namespace dsound
