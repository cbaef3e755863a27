// The mix heard through a virtual output: exact values at the output rate, resampling,
// frequency changes, volume, saturation, looping and one-shot ends.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "virtual_device.h"

namespace {

using namespace dsoundtest;

// Interleaved stereo with the same value on both channels.
std::vector<std::int16_t> BothChannels(const std::vector<std::int16_t>& mono) {
  std::vector<std::int16_t> interleaved;
  for (std::int16_t s : mono) {
    interleaved.push_back(s);
    interleaved.push_back(s);
  }
  return interleaved;
}

std::size_t CountNonSilentFrames(const std::vector<std::int16_t>& interleaved) {
  std::size_t count = 0;
  for (std::size_t i = 0; i < interleaved.size(); i += 2) count += (interleaved[i] != 0 || interleaved[i + 1] != 0);
  return count;
}

TEST(Mixer, PlaysEightBitMonoAtTheOutputRateExactlyOneFramePerByte) {
  VirtualDevice device;
  std::vector<std::uint8_t> bytes;
  for (int i = 0; i < 300; ++i) bytes.push_back(std::uint8_t((i * 37 + 11) & 0xFF));
  auto buffer = device.MakeBuffer(PcmFormat(1, 44100, 8), bytes);
  ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);

  std::vector<std::int16_t> expected;
  for (std::uint8_t b : bytes) expected.push_back(std::int16_t((int(b) - 128) << 8));
  expected.resize(bytes.size() + 50, 0);  // then silence: the buffer has stopped
  EXPECT_EQ(device.Advance(bytes.size() + 50), BothChannels(expected));
}

TEST(Mixer, PassesSixteenBitStereoThroughUnchanged) {
  VirtualDevice device;
  const std::vector<std::int16_t> samples = {0, -1, 32767, -32768, 1234, -4321, -32768, 32767, 7, 8};
  auto buffer = device.MakeBuffer(PcmFormat(2, 44100, 16), Bytes16(samples));
  ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
  std::vector<std::int16_t> expected = samples;
  expected.resize(expected.size() + 4, 0);
  EXPECT_EQ(device.Advance(7), expected);
}

TEST(Mixer, ReadsAHalfRateBufferWithInterpolatedMidpoints) {
  // 128, 192, 64, 255 are 0, 16384, -16384 and 32512 at 16 bits.
  const std::vector<std::uint8_t> bytes = {128, 192, 64, 255};
  struct Row {
    const char* name;
    DWORD playFlags;
    std::vector<std::int16_t> left;
  };
  const Row rows[] = {
      {"one-shot holds its last frame, then stops", 0,
       {0, 8192, 16384, 0, -16384, 8064, 32512, 32512, 0, 0}},
      {"looping interpolates towards the first frame", DSBPLAY_LOOPING,
       {0, 8192, 16384, 0, -16384, 8064, 32512, 16256, 0, 8192}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    VirtualDevice device;
    auto buffer = device.MakeBuffer(PcmFormat(1, 22050, 8), bytes);
    ASSERT_EQ(buffer->Play(0, 0, row.playFlags), DS_OK);
    EXPECT_EQ(device.Advance(row.left.size()), BothChannels(row.left));
  }
}

TEST(Mixer, ChangesHowLongAOneShotBufferLastsWithItsFrequency) {
  struct Row {
    const char* name;
    DWORD frequencyHz;
    std::size_t framesHeard;
  };
  const Row rows[] = {
      {"the format's own rate", 44100, 1000},
      {"double rate halves it", 88200, 500},
      {"half rate doubles it", 22050, 2000},
      {"DSBFREQUENCY_ORIGINAL goes back to the format's rate", DSBFREQUENCY_ORIGINAL, 1000},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    VirtualDevice device;
    auto buffer = device.MakeBuffer(PcmFormat(1, 44100, 8), std::vector<std::uint8_t>(1000, 200));
    ASSERT_EQ(buffer->SetFrequency(12345), DS_OK);
    ASSERT_EQ(buffer->SetFrequency(row.frequencyHz), DS_OK);
    ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
    const auto heard = device.Advance(3000);
    EXPECT_EQ(CountNonSilentFrames(heard), row.framesHeard);
    // Every frame heard is the full value: no gaps, no ramp.
    EXPECT_EQ(heard[2 * (row.framesHeard - 1)], (200 - 128) << 8);
    EXPECT_EQ(heard[2 * row.framesHeard], 0);
  }
}

TEST(Mixer, ScalesByTheVolumeInHundredthsOfADecibel) {
  const std::int16_t loud = 20000;
  struct Row {
    const char* name;
    LONG volume;
    double gain;
  };
  const Row rows[] = {
      {"0 dB is unity", 0, 1.0},
      {"-6 dB is about half", -600, 0.501187},
      {"-20 dB is a tenth", -2000, 0.1},
      {"-100 dB is silence", DSBVOLUME_MIN, 0.0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    VirtualDevice device;
    auto buffer = device.MakeBuffer(PcmFormat(1, 44100, 16), Bytes16(std::vector<std::int16_t>(8, loud)));
    ASSERT_EQ(buffer->SetVolume(row.volume), DS_OK);
    ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
    const auto heard = device.Advance(8);
    const int expected = int(std::lround(loud * row.gain));
    const int tolerance = row.gain == 1.0 || row.gain == 0.0 ? 0 : 1;  // unity and silence are exact
    for (std::int16_t s : heard) EXPECT_NEAR(s, expected, tolerance);
  }
}

TEST(Mixer, SaturatesTheSumOfTwoLoudVoices) {
  VirtualDevice device;
  const std::vector<std::int16_t> high = {30000, -30000, 20000, -20000};
  auto first = device.MakeBuffer(PcmFormat(2, 44100, 16), Bytes16(high));
  auto second = device.MakeBuffer(PcmFormat(2, 44100, 16), Bytes16(high));
  ASSERT_EQ(first->Play(0, 0, 0), DS_OK);
  ASSERT_EQ(second->Play(0, 0, 0), DS_OK);
  EXPECT_EQ(device.Advance(3), (std::vector<std::int16_t>{32767, -32768, 32767, -32768, 0, 0}));
}

TEST(Mixer, SumsVoicesOfDifferentFormats) {
  VirtualDevice device;
  auto mono8 = device.MakeBuffer(PcmFormat(1, 44100, 8), {138, 118, 128, 128});  // 2560, -2560, 0, 0
  auto stereo16 = device.MakeBuffer(PcmFormat(2, 44100, 16), Bytes16({100, -100, 200, -200}));
  ASSERT_EQ(mono8->Play(0, 0, 0), DS_OK);
  ASSERT_EQ(stereo16->Play(0, 0, 0), DS_OK);
  EXPECT_EQ(device.Advance(3), (std::vector<std::int16_t>{2660, 2460, -2360, -2760, 0, 0}));
}

TEST(Mixer, WrapsALoopingBufferAndStopsAOneShotOne) {
  const std::vector<std::uint8_t> bytes = {129, 130, 131, 132};
  {
    SCOPED_TRACE("looping");
    VirtualDevice device;
    auto buffer = device.MakeBuffer(PcmFormat(1, 44100, 8), bytes);
    ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    EXPECT_EQ(device.Advance(9), BothChannels({256, 512, 768, 1024, 256, 512, 768, 1024, 256}));
  }
  {
    SCOPED_TRACE("one-shot");
    VirtualDevice device;
    auto buffer = device.MakeBuffer(PcmFormat(1, 44100, 8), bytes);
    ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
    EXPECT_EQ(device.Advance(6), BothChannels({256, 512, 768, 1024, 0, 0}));
    DWORD playCursor = 99;
    ASSERT_EQ(buffer->GetCurrentPosition(&playCursor, nullptr), DS_OK);
    EXPECT_EQ(playCursor, 0u);
    // Played again, it plays anew from the start.
    ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
    EXPECT_EQ(device.Advance(5), BothChannels({256, 512, 768, 1024, 0}));
  }
}

TEST(Mixer, KeepsALoopingBufferShorterThanOneStepInRange) {
  // 200000 Hz reads 4.5 frames of this 4-frame buffer per output frame.
  VirtualDevice device;
  auto buffer = device.MakeBuffer(PcmFormat(1, 44100, 8), {128, 128, 128, 128});
  ASSERT_EQ(buffer->SetFrequency(DSBFREQUENCY_MAX), DS_OK);
  ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  device.Advance(1000);
  DWORD playCursor = 99;
  ASSERT_EQ(buffer->GetCurrentPosition(&playCursor, nullptr), DS_OK);
  EXPECT_LT(playCursor, 4u);
  // 1000 * 200000 / 44100 = 4535.1 frames read, and 4535 mod 4 = 3.
  EXPECT_EQ(playCursor, 3u);
}

}  // namespace
