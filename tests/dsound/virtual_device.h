// Test helpers: a device on a virtual output, and formats and byte images built in one
// line. Every playback here runs in virtual time.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "dsound/com_ptr.h"
#include "dsound/dsound.h"
#include "dsound/virtual_output.h"
#include "support/stereo.h"

namespace dsoundtest {

using namespace dsound;
using testsupport::LeftChannel;

inline WAVEFORMATEX PcmFormat(std::uint16_t channels, std::uint32_t rateHz, std::uint16_t bits) {
  WAVEFORMATEX format{};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = channels;
  format.nSamplesPerSec = rateHz;
  format.wBitsPerSample = bits;
  format.nBlockAlign = std::uint16_t(channels * bits / 8);
  format.nAvgBytesPerSec = format.nBlockAlign * rateHz;
  return format;
}

inline DSBUFFERDESC SecondaryDesc(const WAVEFORMATEX* format, DWORD sizeInBytes) {
  DSBUFFERDESC desc{};
  desc.dwSize = kDsBufferDescSize;
  desc.dwFlags = DSBCAPS_CTRLFREQUENCY | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME |
                 DSBCAPS_CTRLPOSITIONNOTIFY | DSBCAPS_GETCURRENTPOSITION2;
  desc.dwBufferBytes = sizeInBytes;
  desc.lpwfxFormat = format;
  return desc;
}

// Little-endian bytes of 16-bit samples.
inline std::vector<std::uint8_t> Bytes16(const std::vector<std::int16_t>& samples) {
  std::vector<std::uint8_t> bytes;
  for (std::int16_t s : samples) {
    bytes.push_back(std::uint8_t(std::uint16_t(s) & 0xFF));
    bytes.push_back(std::uint8_t(std::uint16_t(s) >> 8));
  }
  return bytes;
}

// A device whose output is a VirtualOutput this object can advance.
class VirtualDevice {
 public:
  // Without the start and stop fade unless rampFrames asks for it.
  explicit VirtualDevice(std::uint32_t periodFrames = kMaxPeriodFrames, std::uint32_t rampFrames = 0) {
    auto output = std::make_unique<VirtualOutput>(false, periodFrames, rampFrames);
    output_ = output.get();
    InstallVirtualOutput(std::move(output));
    const HRESULT hr = DirectSoundCreate(nullptr, OutPtr(device_), nullptr);
    UninstallVirtualOutput();
    EXPECT_EQ(hr, DS_OK);
  }

  IDirectSound* Device() const { return device_.get(); }
  VirtualOutput& Output() const { return *output_; }
  std::vector<std::int16_t> Advance(std::size_t frameCount) { return output_->Advance(frameCount); }

  // A secondary buffer holding bytes exactly (its size is bytes.size()).
  ComPtr<IDirectSoundBuffer> MakeBuffer(const WAVEFORMATEX& format, const std::vector<std::uint8_t>& bytes) {
    DSBUFFERDESC desc = SecondaryDesc(&format, DWORD(bytes.size()));
    ComPtr<IDirectSoundBuffer> buffer;
    EXPECT_EQ(device_->CreateSoundBuffer(&desc, OutPtr(buffer), nullptr), DS_OK);
    if (buffer) Write(buffer.get(), 0, bytes);
    return buffer;
  }

  static void Write(IDirectSoundBuffer* buffer, DWORD offsetBytes, const std::vector<std::uint8_t>& bytes) {
    void* p1 = nullptr;
    void* p2 = nullptr;
    DWORD n1 = 0;
    DWORD n2 = 0;
    ASSERT_EQ(buffer->Lock(offsetBytes, DWORD(bytes.size()), &p1, &n1, &p2, &n2, 0), DS_OK);
    std::memcpy(p1, bytes.data(), n1);
    if (n2 > 0) std::memcpy(p2, bytes.data() + n1, n2);
    ASSERT_EQ(buffer->Unlock(p1, n1, p2, n2), DS_OK);
  }

 private:
  VirtualOutput* output_ = nullptr;  // owned by the device
  ComPtr<IDirectSound> device_;
};

}  // namespace dsoundtest
