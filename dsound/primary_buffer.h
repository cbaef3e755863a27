// The primary buffer: only SetFormat, which validates and records the format. The mix is
// always 44100 Hz 16-bit stereo, whatever is set; every other call is DSERR_INVALIDCALL.
#pragma once

#include <atomic>

#include "dsound/dsound.h"

namespace dsound {

class PrimaryBuffer final : public IDirectSoundBuffer {
 public:
  PrimaryBuffer() = default;

  ULONG AddRef() override;
  ULONG Release() override;

  // DSERR_INVALIDPARAM for a null format, DSERR_BADFORMAT for one the layer cannot play.
  HRESULT SetFormat(const WAVEFORMATEX* format) override;
  HRESULT GetCurrentPosition(DWORD*, DWORD*) override { return DSERR_INVALIDCALL; }
  HRESULT GetFrequency(DWORD*) override { return DSERR_INVALIDCALL; }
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

  std::atomic<ULONG> refCount_{1};
};

}  // namespace dsound
