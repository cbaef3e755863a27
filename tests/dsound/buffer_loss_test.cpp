// Lost buffers and Restore, and a device made without a usable output.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "virtual_device.h"

namespace {

using namespace dsoundtest;

// Drives buffers and devices over a virtual output that a test can make fail. The BufferLoss tests
// call LoseBuffers on the output, then follow the buffers through Lock, Play and Restore, judging
// them by return codes, by the samples Advance returns and by the locked bytes. The
// DirectSoundCreate tests put an output or a factory in place before they create a device. That
// setting lives outside the device, so each of them clears it again before it ends.
TEST(BufferLoss, StopsTheBufferAndRefusesLockAndPlayUntilRestored) {
  VirtualDevice device;
  auto buffer = device.MakeBuffer(PcmFormat(1, 44100, 8), std::vector<std::uint8_t>(100, 192));
  ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  // An unsigned 8-bit sample b is mixed as (b - 128) * 256, so 192 gives 64 * 256 = 16384.
  EXPECT_EQ(LeftChannel(device.Advance(4)), std::vector<std::int16_t>(4, 16384));

  // The argument is how many Restore calls must fail before one succeeds.
  device.Output().LoseBuffers(2);
  EXPECT_EQ(LeftChannel(device.Advance(4)), std::vector<std::int16_t>(4, 0)) << "a lost buffer stops";
  void* p1 = nullptr;
  void* p2 = nullptr;
  DWORD n1 = 0;
  DWORD n2 = 0;
  EXPECT_EQ(buffer->Lock(0, 10, &p1, &n1, &p2, &n2, 0), DSERR_BUFFERLOST);
  EXPECT_EQ(buffer->Play(0, 0, 0), DSERR_BUFFERLOST);
  // Other calls still answer.
  DWORD rateHz = 0;
  EXPECT_EQ(buffer->GetFrequency(&rateHz), DS_OK);
  EXPECT_EQ(buffer->SetVolume(-100), DS_OK);

  // These two calls use up the two failures asked for. The refused Play does not count as one, so
  // the third Restore succeeds, and a fourth on a buffer that is no longer lost succeeds as well.
  EXPECT_EQ(buffer->Restore(), DSERR_BUFFERLOST);
  EXPECT_EQ(buffer->Restore(), DSERR_BUFFERLOST);
  EXPECT_EQ(buffer->Play(0, 0, 0), DSERR_BUFFERLOST);
  EXPECT_EQ(buffer->Restore(), DS_OK);
  EXPECT_EQ(buffer->Restore(), DS_OK);

  // Usable again, but its contents are gone until it is written anew.
  ASSERT_EQ(buffer->SetVolume(0), DS_OK);
  ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  // Silence in 8 bits is the byte 128. Had the buffer been cleared to zero bytes, this would read
  // -32768.
  EXPECT_EQ(LeftChannel(device.Advance(4)), std::vector<std::int16_t>(4, 0));
  // (64 - 128) * 256 = -16384, exact only because the volume was put back to 0 after the -100 set
  // while the buffer was lost.
  VirtualDevice::Write(buffer.get(), 0, std::vector<std::uint8_t>(100, 64));
  EXPECT_EQ(LeftChannel(device.Advance(4)), std::vector<std::int16_t>(4, -16384));
}

TEST(BufferLoss, RestoreSucceedsAtOnceWhenNoFailureIsAsked) {
  VirtualDevice device;
  auto first = device.MakeBuffer(PcmFormat(1, 22050, 8), std::vector<std::uint8_t>(64, 128));
  auto second = device.MakeBuffer(PcmFormat(2, 44100, 16), std::vector<std::uint8_t>(64, 0));
  device.Output().LoseBuffers();
  // Each buffer needs its own Restore: the second still refuses Play after the first has been
  // restored.
  for (IDirectSoundBuffer* buffer : {first.get(), second.get()}) {
    EXPECT_EQ(buffer->Play(0, 0, 0), DSERR_BUFFERLOST) << "every buffer of the device is lost";
    EXPECT_EQ(buffer->Restore(), DS_OK);
    EXPECT_EQ(buffer->Play(0, 0, 0), DS_OK);
  }
}

TEST(BufferLoss, SixteenBitContentsBecomeZeroSilence) {
  VirtualDevice device;
  auto buffer = device.MakeBuffer(PcmFormat(1, 44100, 16), Bytes16({1000, 2000, 3000, 4000}));
  device.Output().LoseBuffers();
  ASSERT_EQ(buffer->Restore(), DS_OK);
  void* p1 = nullptr;
  DWORD n1 = 0;
  ASSERT_EQ(buffer->Lock(0, 8, &p1, &n1, nullptr, nullptr, 0), DS_OK);
  const auto* bytes = static_cast<const std::uint8_t*>(p1);
  // The bytes are compared raw because silence depends on the format: 0 at 16 bits, where an 8-bit
  // buffer would hold 128.
  EXPECT_EQ(std::vector<std::uint8_t>(bytes, bytes + n1), std::vector<std::uint8_t>(8, 0));
  // A length of 0 gives no bytes back, as the region was only read.
  EXPECT_EQ(buffer->Unlock(p1, 0, nullptr, 0), DS_OK);
}

TEST(DirectSoundCreate, AnswersNoDriverWhenTheOutputCannotOpen) {
  InstallVirtualOutput(std::make_unique<VirtualOutput>(/*failOpen=*/true));
  IDirectSound* device = reinterpret_cast<IDirectSound*>(&device);  // must be overwritten
  EXPECT_EQ(DirectSoundCreate(nullptr, &device, nullptr), DSERR_NODRIVER);
  EXPECT_EQ(device, nullptr);
  UninstallVirtualOutput();
}

TEST(DirectSoundCreate, AnswersNoDriverOnceTheInstalledOutputIsTaken) {
  auto output = std::make_unique<VirtualOutput>();
  // The raw pointer is taken before the move hands ownership away. It stays usable because keep
  // holds the device that took the output.
  VirtualOutput* virtualOutput = output.get();
  InstallVirtualOutput(std::move(output));
  IDirectSound* first = nullptr;
  ASSERT_EQ(DirectSoundCreate(nullptr, &first, nullptr), DS_OK);
  ComPtr<IDirectSound> keep(first);
  EXPECT_TRUE(virtualOutput->IsOpen());
  EXPECT_TRUE(virtualOutput->IsStarted());
  IDirectSound* second = nullptr;
  // An installed output serves one device. The first create took it, so none is left here,
  // although nothing has been uninstalled yet.
  EXPECT_EQ(DirectSoundCreate(nullptr, &second, nullptr), DSERR_NODRIVER);
  EXPECT_EQ(second, nullptr);
  UninstallVirtualOutput();
}

// A factory that records how often it was asked and makes outputs through context.
struct CountingFactory {
  int calls = 0;
  bool failOpen = false;
  // Static, so that it can be passed as a plain function pointer. Its state arrives through
  // context, which must therefore point to a living CountingFactory.
  static std::unique_ptr<AudioOutput> Make(void* context, std::weak_ptr<DeviceState>) {
    auto* self = static_cast<CountingFactory*>(context);
    ++self->calls;
    return std::make_unique<VirtualOutput>(self->failOpen);
  }
};

TEST(DirectSoundCreate, MakesItsOutputThroughTheInstalledFactory) {
  CountingFactory factory;
  SetAudioOutputFactory(&CountingFactory::Make, &factory);
  IDirectSound* device = nullptr;
  EXPECT_EQ(DirectSoundCreate(nullptr, &device, nullptr), DS_OK);
  ComPtr<IDirectSound> keep(device);
  // Make reads the flag on each call, so this affects the next device and not the one already
  // made.
  factory.failOpen = true;
  IDirectSound* refused = nullptr;
  EXPECT_EQ(DirectSoundCreate(nullptr, &refused, nullptr), DSERR_NODRIVER);
  EXPECT_EQ(refused, nullptr);
  // The refused create counts too: the factory was asked and its output then failed to open.
  EXPECT_EQ(factory.calls, 2);
  // The factory is a local, so it must be unset before the test returns, or a later create would
  // call Make with a dangling context.
  SetAudioOutputFactory(nullptr, nullptr);
}

TEST(DirectSoundCreate, KeepsTheOutputUntilTheLastRelease) {
  auto output = std::make_unique<VirtualOutput>();
  VirtualOutput* virtualOutput = output.get();
  InstallVirtualOutput(std::move(output));
  IDirectSound* device = nullptr;
  ASSERT_EQ(DirectSoundCreate(nullptr, &device, nullptr), DS_OK);
  // Uninstalling does not touch an output already taken; it is still started further down.
  UninstallVirtualOutput();
  EXPECT_EQ(device->AddRef(), 2u);
  EXPECT_EQ(device->Release(), 1u);
  EXPECT_TRUE(virtualOutput->IsStarted());
  // A buffer may outlive its device; it is then simply no longer heard.
  const WAVEFORMATEX format = PcmFormat(1, 44100, 8);
  DSBUFFERDESC desc = SecondaryDesc(&format, 16);
  IDirectSoundBuffer* raw = nullptr;
  ASSERT_EQ(device->CreateSoundBuffer(&desc, &raw, nullptr), DS_OK);
  ComPtr<IDirectSoundBuffer> buffer(raw);
  // This drops the last reference, so virtualOutput is not read from here on.
  EXPECT_EQ(device->Release(), 0u);
  EXPECT_EQ(buffer->Play(0, 0, 0), DS_OK);
  EXPECT_EQ(buffer->Stop(), DS_OK);
}

}  // namespace
