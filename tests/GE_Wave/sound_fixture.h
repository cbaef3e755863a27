// The common ground of the sound unit's tests: a device on a virtual output, a virtual
// scheduler, WAV files written into a private temp folder, and readers of what a buffer
// holds and what the output mixed.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "GE_Wave/GE_Wave.h"
#include "dsound/virtual_output.h"
#include "support/files.h"
#include "support/scratch_dir.h"
#include "support/stereo.h"
#include "support/wav_builder.h"
#include "virtual_scheduler.h"

namespace gewavetest {

using testsupport::Bytes;
using testsupport::LeftChannel;

// Bytes that never repeat a short pattern, so a byte out of place or played twice shows.
inline Bytes PatternBytes(std::size_t count, std::uint32_t seed = 1) {
  Bytes bytes(count);
  std::uint32_t state = seed;
  for (auto& b : bytes) {
    state = state * 1664525u + 1013904223u;
    b = std::uint8_t(state >> 24);
  }
  return bytes;
}

// What the mixer makes of an 8-bit sample at full volume, 1:1 rate.
inline std::int16_t Level8(std::uint8_t sample) { return std::int16_t((int(sample) - 128) * 256); }

class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override { MakeDevice(false); }
  void TearDown() override {
    device_.reset();
    dsound::UninstallVirtualOutput();
  }

  // Replaces the device with one on a fresh virtual output.
  void MakeDevice(bool failOpen) {
    device_.reset();
    auto out = std::make_unique<dsound::VirtualOutput>(failOpen);
    output_ = out.get();
    dsound::InstallVirtualOutput(std::move(out));
    device_ = std::make_unique<TGEDirectSound>(kWindow, true);
  }

  // Any non-null handle stands for the window; the layer only refuses null.
  inline static const dsound::HWND kWindow = reinterpret_cast<dsound::HWND>(0x5EED);

  std::string WriteFile(const std::string& name, const Bytes& bytes) {
    const std::filesystem::path path = folder_ / name;
    testsupport::WriteBytes(path, bytes);
    return path.string();
  }

  std::string WriteWav(const std::string& name, const Bytes& data, std::uint16_t channels,
                       std::uint32_t rateHz, std::uint16_t bits) {
    return WriteFile(name, testsupport::CanonicalWav(data, channels, rateHz, bits));
  }

  std::unique_ptr<TGEWave> Load(const std::string& path, bool loop, bool loadWhole) {
    return device_->LoadWave(path, loop, loadWhole);
  }

  // The whole buffer as it stands (a lock hands out the current bytes).
  static Bytes BufferBytes(TGEWave& wave) {
    void* region1 = nullptr;
    void* region2 = nullptr;
    dsound::DWORD bytes1 = 0;
    dsound::DWORD bytes2 = 0;
    const dsound::DWORD size = wave.FBufferDesc.dwBufferBytes;
    EXPECT_EQ(wave.FBuffer->Lock(0, size, &region1, &bytes1, &region2, &bytes2, 0), dsound::DS_OK);
    Bytes copy(static_cast<std::uint8_t*>(region1), static_cast<std::uint8_t*>(region1) + bytes1);
    wave.FBuffer->Unlock(region1, bytes1, region2, bytes2);
    return copy;
  }

  // Mixed output, left channel only (every test sound here is mono).
  std::vector<std::int16_t> Mix(std::size_t frameCount) {
    return LeftChannel(output_->Advance(frameCount));
  }

  // Declared first: outlives the device and every wave of a test.
  VirtualScheduler scheduler_;
  testsupport::ScratchDir scratch_{"gewave"};
  const std::filesystem::path folder_ = scratch_.path();
  dsound::VirtualOutput* output_ = nullptr;  // owned by the device
  std::unique_ptr<TGEDirectSound> device_;
};

}  // namespace gewavetest
