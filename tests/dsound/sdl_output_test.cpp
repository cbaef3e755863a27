// The real output path through SDL2, on SDL's hardware-free drivers: "dummy" opens and
// plays, an unknown driver is DSERR_NODRIVER, and "disk" captures the mix to a file.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "support/disk_capture.h"
#include "support/scratch_dir.h"
#include "support/stereo.h"
#include "virtual_device.h"

namespace {

using namespace dsoundtest;

// Sets the SDL driver variables for one test and clears them afterwards.
class SdlDriverEnvironment {
 public:
  explicit SdlDriverEnvironment(const char* driver) {
    UninstallVirtualOutput();
    setenv("SDL_AUDIODRIVER", driver, 1);
  }
  ~SdlDriverEnvironment() {
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    unsetenv("SDL_DISKAUDIODELAY");
  }
};

TEST(SdlOutput, OpensAndPlaysOnTheDummyDriver) {
  SdlDriverEnvironment environment("dummy");
  IDirectSound* raw = nullptr;
  ASSERT_EQ(DirectSoundCreate(nullptr, &raw, nullptr), DS_OK);
  ComPtr<IDirectSound> device(raw);
  const WAVEFORMATEX format = PcmFormat(1, 22050, 8);
  DSBUFFERDESC desc = SecondaryDesc(&format, 4410);
  IDirectSoundBuffer* rawBuffer = nullptr;
  ASSERT_EQ(device->CreateSoundBuffer(&desc, &rawBuffer, nullptr), DS_OK);
  ComPtr<IDirectSoundBuffer> buffer(rawBuffer);
  EXPECT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  EXPECT_EQ(buffer->Stop(), DS_OK);
}

TEST(SdlOutput, AnswersNoDriverWhenSdlHasNoAudioOutput) {
  SdlDriverEnvironment environment("no-such-driver");
  IDirectSound* raw = reinterpret_cast<IDirectSound*>(&raw);  // must be overwritten
  EXPECT_EQ(DirectSoundCreate(nullptr, &raw, nullptr), DSERR_NODRIVER);
  EXPECT_EQ(raw, nullptr);
  // The failed open left SDL as it was: the next device opens.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  ComPtr<IDirectSound> device;
  ASSERT_EQ(DirectSoundCreate(nullptr, OutPtr(device), nullptr), DS_OK);
}

TEST(SdlOutput, DiskDriverCapturesTheMixEndToEnd) {
  const testsupport::ScratchDir folder("sdl");
  const std::filesystem::path capture = folder.path() / "capture.raw";
  SdlDriverEnvironment environment("disk");
  setenv("SDL_DISKAUDIOFILE", capture.c_str(), 1);
  setenv("SDL_DISKAUDIODELAY", "0", 1);

  IDirectSound* raw = nullptr;
  const HRESULT hr = DirectSoundCreate(nullptr, &raw, nullptr);
  if (hr == DSERR_NODRIVER) GTEST_SKIP() << "SDL's disk audio driver cannot open here";
  ASSERT_EQ(hr, DS_OK);
  ComPtr<IDirectSound> device(raw);

  // 8-bit mono at the output rate: each byte comes out as one frame, on both channels,
  // after the fade-in of a start.
  std::vector<std::uint8_t> bytes;
  for (int i = 0; i < 3000; ++i) bytes.push_back(std::uint8_t(129 + i % 120));
  const WAVEFORMATEX format = PcmFormat(1, 44100, 8);
  DSBUFFERDESC desc = SecondaryDesc(&format, DWORD(bytes.size()));
  IDirectSoundBuffer* rawBuffer = nullptr;
  ASSERT_EQ(device->CreateSoundBuffer(&desc, &rawBuffer, nullptr), DS_OK);
  ComPtr<IDirectSoundBuffer> buffer(rawBuffer);
  VirtualDevice::Write(buffer.get(), 0, bytes);
  ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);

  std::vector<std::int16_t> expected;
  for (std::uint8_t b : bytes) {
    expected.push_back(std::int16_t((b - 128) << 8));
    expected.push_back(std::int16_t((b - 128) << 8));
  }
  const std::vector<std::int16_t> heard = testsupport::DiskCaptureReader(capture).WaitForSound(bytes.size());
  device.reset();
  buffer.reset();
  EXPECT_EQ(heard, testsupport::FadedIn(expected, kVoiceRampFrames));
}

}  // namespace
