// End to end through the real output path: a WAV file played by the sound unit on SDL's
// "disk" driver must arrive in the capture file byte for byte, after the fade-in of a
// start. No virtual output here.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "GE_Wave/GE_Wave.h"
#include "dsound/virtual_output.h"
#include "support/disk_capture.h"
#include "support/files.h"
#include "support/scratch_dir.h"
#include "support/stereo.h"
#include "support/wav_builder.h"

namespace {

namespace fs = std::filesystem;

class DiskDriver {
 public:
  explicit DiskDriver(const fs::path& capture) {
    dsound::UninstallVirtualOutput();
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", capture.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
  }
  ~DiskDriver() {
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    unsetenv("SDL_DISKAUDIODELAY");
  }
};

TEST(GEWaveDiskCapture, PlaysAFileThroughSdlIntoTheCaptureFile) {
  const testsupport::ScratchDir folder("disk");
  const fs::path wavPath = folder.path() / "tone.wav";
  const fs::path capture = folder.path() / "capture.raw";

  // 8-bit mono at the output rate: one mixed frame per data byte, never silent.
  testsupport::Bytes data;
  for (int i = 0; i < 4000; ++i) data.push_back(std::uint8_t(130 + (i * 7) % 100));
  testsupport::WriteBytes(wavPath, testsupport::CanonicalWav(data, 1, 44100, 8));

  DiskDriver driver(capture);
  auto device = std::make_unique<TGEDirectSound>(reinterpret_cast<dsound::HWND>(0x5EED), true);
  if (!device->FReady) GTEST_SKIP() << "SDL's disk audio driver cannot open here";
  std::unique_ptr<TGEWave> wave = device->LoadWave(wavPath.string(), false, true);
  ASSERT_TRUE(wave);
  ASSERT_TRUE(wave->Prepare());
  wave->SetPosition(0);
  wave->Play();
  ASSERT_TRUE(wave->FPlaying);

  // Both channels carry the mono sample, faded in over the mixer's ramp.
  std::vector<std::int16_t> expected;
  for (std::uint8_t b : data) expected.insert(expected.end(), 2, std::int16_t((b - 128) * 256));
  const std::vector<std::int16_t> heard = testsupport::DiskCaptureReader(capture).WaitForSound(data.size());
  wave.reset();
  device.reset();
  EXPECT_EQ(heard, testsupport::FadedIn(expected, dsound::kVoiceRampFrames));
}

}  // namespace
