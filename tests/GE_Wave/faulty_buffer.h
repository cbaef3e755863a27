// A sound buffer that wraps a wave's real buffer and makes chosen calls fail with a given
// result, or throw. Lets the tests reach every failure text and the exception paths.
#pragma once

#include <map>
#include <stdexcept>
#include <utility>

#include "GE_Wave/GE_Wave.h"
#include "dsound/ref_counted.h"

namespace gewavetest {

// Puts a pass-through layer between a wave and its sound buffer, so that a test can make single
// calls go wrong. Each call named in BufferCall goes through Faulted, which throws, returns a
// stored result or forwards to the real buffer; SetFormat, GetStatus, Unlock and Restore go
// straight through. Wrap swaps the layer into a wave, Fail and Throw then arm a call, and the
// fault stays armed, however often it is met, until Heal clears them all.
enum class BufferCall { GetCurrentPosition, GetFrequency, Lock, Play, SetCurrentPosition,
                        SetVolume, SetFrequency, Stop };

class FaultyBuffer final : public dsound::RefCounted<dsound::IDirectSoundBuffer> {
 public:
  // Takes over the wave's buffer reference; the wave releases this wrapper as its own.
  static FaultyBuffer* Wrap(TGEWave& wave) {
    auto* faulty = new FaultyBuffer(std::move(wave.FBuffer));
    wave.FBuffer.reset(faulty);
    // A borrowed pointer: the wave holds the reference, so it is good only while the wave keeps
    // this buffer.
    return faulty;
  }

  // A second Fail for the same call replaces the first result. The result is returned as given, so
  // a success code here would report success without the real buffer having been called.
  void Fail(BufferCall call, dsound::HRESULT result) { failures_[call] = result; }
  void Throw(BufferCall call) { throws_[call] = true; }
  void Heal() {
    failures_.clear();
    throws_.clear();
  }

  dsound::HRESULT SetFormat(const dsound::WAVEFORMATEX* format) override {
    return inner_->SetFormat(format);
  }
  dsound::HRESULT GetCurrentPosition(dsound::DWORD* play, dsound::DWORD* write) override {
    return Faulted(BufferCall::GetCurrentPosition, [&] { return inner_->GetCurrentPosition(play, write); });
  }
  dsound::HRESULT GetFrequency(dsound::DWORD* rateHz) override {
    return Faulted(BufferCall::GetFrequency, [&] { return inner_->GetFrequency(rateHz); });
  }
  dsound::HRESULT GetStatus(dsound::DWORD* status) override { return inner_->GetStatus(status); }
  dsound::HRESULT Lock(dsound::DWORD offset, dsound::DWORD bytes, void** r1, dsound::DWORD* n1,
                       void** r2, dsound::DWORD* n2, dsound::DWORD flags) override {
    return Faulted(BufferCall::Lock, [&] { return inner_->Lock(offset, bytes, r1, n1, r2, n2, flags); });
  }
  // Has no fault of its own, so a region that a real Lock handed out can still be given back while
  // Lock is armed.
  dsound::HRESULT Unlock(void* r1, dsound::DWORD n1, void* r2, dsound::DWORD n2) override {
    return inner_->Unlock(r1, n1, r2, n2);
  }
  dsound::HRESULT Play(dsound::DWORD reserved, dsound::DWORD priority, dsound::DWORD flags) override {
    return Faulted(BufferCall::Play, [&] { return inner_->Play(reserved, priority, flags); });
  }
  dsound::HRESULT SetCurrentPosition(dsound::DWORD position) override {
    return Faulted(BufferCall::SetCurrentPosition, [&] { return inner_->SetCurrentPosition(position); });
  }
  dsound::HRESULT SetVolume(dsound::LONG volume) override {
    return Faulted(BufferCall::SetVolume, [&] { return inner_->SetVolume(volume); });
  }
  dsound::HRESULT SetFrequency(dsound::DWORD rateHz) override {
    return Faulted(BufferCall::SetFrequency, [&] { return inner_->SetFrequency(rateHz); });
  }
  dsound::HRESULT Stop() override {
    return Faulted(BufferCall::Stop, [&] { return inner_->Stop(); });
  }
  dsound::HRESULT Restore() override { return inner_->Restore(); }

 private:
  explicit FaultyBuffer(dsound::ComPtr<dsound::IDirectSoundBuffer> inner) : inner_(std::move(inner)) {}
  ~FaultyBuffer() override = default;

  template <class Forward>
  dsound::HRESULT Faulted(BufferCall call, Forward forward) {
    // Checked before failures_, so a call armed with both Fail and Throw throws.
    if (throws_.count(call)) throw std::runtime_error("injected fault");
    const auto failure = failures_.find(call);
    // On a stored result forward() is not run: the real buffer keeps its state, and output
    // arguments such as play or r1 stay unwritten.
    return failure != failures_.end() ? failure->second : forward();
  }

  dsound::ComPtr<dsound::IDirectSoundBuffer> inner_;
  std::map<BufferCall, dsound::HRESULT> failures_;
  std::map<BufferCall, bool> throws_;
};

}  // namespace gewavetest
