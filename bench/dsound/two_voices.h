// The benchmark's fixed scene: a device on a virtual output playing two looping 8-bit mono
// voices, at 4000 Hz and 22050 Hz, with varied (not silent) bytes.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

#include "dsound/com_ptr.h"
#include "dsound/dsound.h"
#include "dsound/virtual_output.h"

namespace dsoundbench {

// Construction does all the setup: it creates the device on a fresh virtual output, then fills and
// starts both voices, so a caller only has to pull frames through Output(). A failed step throws,
// so no half-built scene is ever handed out.
class TwoVoices {
 public:
  TwoVoices() {
    auto output = std::make_unique<dsound::VirtualOutput>();
    // Taken before the move below, which leaves the unique_ptr null.
    output_ = output.get();
    dsound::InstallVirtualOutput(std::move(output));
    const dsound::HRESULT hr = dsound::DirectSoundCreate(nullptr, dsound::OutPtr(device_), nullptr);
    // Runs before the result is checked, so a failed creation does not leave the output installed.
    dsound::UninstallVirtualOutput();
    if (dsound::FAILED(hr)) throw std::runtime_error("DirectSoundCreate failed");
    // At one byte per frame both voices loop every 2 s: 8000 / 4000 and 44100 / 22050.
    voices_[0] = MakeVoice(4000, 8000);
    voices_[1] = MakeVoice(22050, 44100);
  }

  dsound::VirtualOutput& Output() { return *output_; }

 private:
  dsound::ComPtr<dsound::IDirectSoundBuffer> MakeVoice(std::uint32_t rateHz, std::uint32_t sizeInBytes) {
    dsound::WAVEFORMATEX format{};
    format.wFormatTag = dsound::WAVE_FORMAT_PCM;
    format.nChannels = 1;
    format.nSamplesPerSec = rateHz;
    format.nAvgBytesPerSec = rateHz;
    format.nBlockAlign = 1;
    format.wBitsPerSample = 8;
    dsound::DSBUFFERDESC desc{};
    desc.dwSize = dsound::kDsBufferDescSize;
    desc.dwBufferBytes = sizeInBytes;
    desc.lpwfxFormat = &format;
    dsound::ComPtr<dsound::IDirectSoundBuffer> buffer;
    if (dsound::FAILED(device_->CreateSoundBuffer(&desc, dsound::OutPtr(buffer), nullptr))) {
      throw std::runtime_error("CreateSoundBuffer");
    }
    void* region = nullptr;
    dsound::DWORD regionBytes = 0;
    if (dsound::FAILED(buffer->Lock(0, sizeInBytes, &region, &regionBytes, nullptr, nullptr, 0))) {
      throw std::runtime_error("Lock");
    }
    auto* bytes = static_cast<std::uint8_t*>(region);
    // The fixed seed gives the same bytes on every run. The product wraps modulo 2^32 and the top
    // byte is kept, as the low bits of such a generator repeat quickly; the first byte is 211.
    std::uint32_t noise = 12345;
    for (std::uint32_t i = 0; i < regionBytes; ++i) {
      noise = noise * 1103515245u + 12345u;
      bytes[i] = std::uint8_t(noise >> 24);
    }
    buffer->Unlock(region, regionBytes, nullptr, 0);
    // Looping keeps the voice sounding however many frames are pulled.
    buffer->Play(0, 0, dsound::DSBPLAY_LOOPING);
    return buffer;
  }

  dsound::VirtualOutput* output_ = nullptr;  // owned by the device
  dsound::ComPtr<dsound::IDirectSound> device_;
  dsound::ComPtr<dsound::IDirectSoundBuffer> voices_[2];  // released before the device
};

}  // namespace dsoundbench
