// Waves made from bytes in memory (TGEDirectSound::MakeWave): the buffer holds exactly the
// bytes, they play once at the wave's own rate, and no file or refill is involved.
#include <gtest/gtest.h>

#include "sound_fixture.h"

namespace gewavetest {
namespace {

class GEMemoryWave : public SoundTest {};

// 16-bit mono frames, little-endian, of a pattern that never repeats.
Bytes Pcm16(const std::vector<std::int16_t>& frames) {
  Bytes bytes;
  for (std::int16_t f : frames) {
    bytes.push_back(std::uint8_t(std::uint16_t(f) & 0xFF));
    bytes.push_back(std::uint8_t(std::uint16_t(f) >> 8));
  }
  return bytes;
}

std::vector<std::int16_t> PatternFrames(std::size_t count) {
  std::vector<std::int16_t> frames;
  for (const std::uint8_t b : PatternBytes(count)) frames.push_back(std::int16_t((int(b) - 128) * 200));
  return frames;
}

TEST_F(GEMemoryWave, HoldsTheBytesAndPlaysThemOnceAtItsOwnRate) {
  const std::vector<std::int16_t> frames = PatternFrames(3000);
  const Bytes bytes = Pcm16(frames);
  auto wave = device_->MakeWave(44100, 1, 16, bytes);
  ASSERT_TRUE(wave);
  EXPECT_TRUE(wave->FReady);
  EXPECT_TRUE(wave->FOK);
  EXPECT_EQ(wave->FStream, nullptr);
  EXPECT_EQ(wave->SamplesPerSec, 44100u);
  EXPECT_EQ(wave->BitsPerSample, 16u);
  EXPECT_EQ(wave->Channels(), 1u);
  EXPECT_EQ(wave->FBufferDesc.dwBufferBytes, bytes.size());
  EXPECT_EQ(BufferBytes(*wave), bytes);

  ASSERT_TRUE(wave->Prepare());
  wave->SetPosition(0);
  wave->Play();
  std::vector<std::int16_t> expected = frames;
  expected.resize(5000, 0);
  EXPECT_EQ(Mix(5000), expected);
  EXPECT_EQ(wave->FThread, nullptr);  // nothing to refill

  wave->SetPosition(0);  // a replay starts over without a file to seek in
  wave->Play();
  EXPECT_EQ(Mix(3000), frames);
}

TEST_F(GEMemoryWave, IsNotBoundByTheWholeLoadSizeOfAFileWave) {
  const Bytes bytes(300000, 200);  // more than a file wave loads whole
  auto wave = device_->MakeWave(8000, 1, 8, bytes);
  ASSERT_TRUE(wave && wave->FReady);
  EXPECT_EQ(wave->FBufferDesc.dwBufferBytes, 300000u);
  EXPECT_EQ(wave->FPlayFlags, 0u);
  ASSERT_TRUE(wave->Prepare());
  EXPECT_TRUE(wave->FFullyLoaded);
  EXPECT_EQ(wave->GetFrequency(), 8000u);
}

TEST_F(GEMemoryWave, AFormatTheDeviceRefusesGivesAWaveThatIsNotReady) {
  struct Row {
    const char* name;
    std::uint32_t rateHz;
    std::uint16_t channels;
    std::uint16_t bits;
    std::size_t bytes;
  };
  const Row rows[] = {{"24-bit", 44100, 1, 24, 300}, {"no channel", 44100, 0, 16, 300},
                      {"rate below the range", 50, 1, 16, 300}, {"no bytes", 44100, 1, 16, 0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto wave = device_->MakeWave(row.rateHz, row.channels, row.bits, Bytes(row.bytes, 1));
    ASSERT_TRUE(wave);
    EXPECT_FALSE(wave->FReady);
    EXPECT_FALSE(wave->Prepare());
    wave->Play();
    wave->SetPosition(0);
    EXPECT_EQ(Mix(100), std::vector<std::int16_t>(100, 0));
  }
}

TEST_F(GEMemoryWave, WithoutSoundOutputNoWaveIsMade) {
  MakeDevice(/*failOpen=*/true);
  EXPECT_EQ(device_->MakeWave(44100, 1, 16, Bytes(100, 0)), nullptr);
}

}  // namespace
}  // namespace gewavetest
