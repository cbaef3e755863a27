// The mix heard through a virtual output: exact values at the output rate, resampling,
// frequency changes, volume, saturation, looping and one-shot ends, and the fade of a
// voice's start and stop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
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

// The largest change from one frame to the next on either channel, starting from silence.
int LargestStep(const std::vector<std::int16_t>& interleaved) {
  int largest = 0;
  for (std::size_t i = 0; i < interleaved.size(); ++i) {
    const int before = i >= 2 ? interleaved[i - 2] : 0;
    largest = std::max(largest, std::abs(interleaved[i] - before));
  }
  return largest;
}

TEST(Mixer, FadesAVoiceInFromSilenceAndOutToSilenceWithinTheRamp) {
  constexpr std::uint32_t ramp = kVoiceRampFrames;
  // 200 and 60 are +18432 and -17408 at 16 bits: a start and an end far from zero.
  const std::vector<std::uint8_t> mono(2000, 200);
  const std::vector<std::uint8_t> shortMono(50, 60);
  struct Row {
    const char* name;
    WAVEFORMATEX format;
    std::vector<std::uint8_t> bytes;
    int level;    // the samples' largest level
    int reached;  // the largest level heard
    // What happens between the start and the end of the listening: plays to its end, or
    // is stopped or released by the caller after 1000 frames.
    std::function<void(VirtualDevice&, ComPtr<IDirectSoundBuffer>&, std::vector<std::int16_t>&)> stop;
  };
  std::vector<std::int16_t> stereoSamples;
  for (int i = 0; i < 1500; ++i) stereoSamples.insert(stereoSamples.end(), {std::int16_t(20000), std::int16_t(-9000)});
  const auto playsToItsEnd = [](VirtualDevice&, ComPtr<IDirectSoundBuffer>&, std::vector<std::int16_t>&) {};
  const auto stoppedAt1000 = [](VirtualDevice& device, ComPtr<IDirectSoundBuffer>& buffer,
                                std::vector<std::int16_t>& heard) {
    heard = device.Advance(1000);
    ASSERT_EQ(buffer->Stop(), DS_OK);
  };
  const auto releasedAt1000 = [](VirtualDevice& device, ComPtr<IDirectSoundBuffer>& buffer,
                                 std::vector<std::int16_t>& heard) {
    heard = device.Advance(1000);
    buffer.reset();
  };
  const Row rows[] = {
      {"8-bit mono played to its end", PcmFormat(1, 44100, 8), mono, 18432, 18432, playsToItsEnd},
      {"8-bit mono stopped while it plays", PcmFormat(1, 44100, 8), mono, 18432, 18432, stoppedAt1000},
      {"8-bit mono released while it plays", PcmFormat(1, 44100, 8), mono, 18432, 18432, releasedAt1000},
      {"a voice shorter than the ramp ends from the level it reached", PcmFormat(1, 44100, 8), shortMono, 17408,
       17408 * 50 / int(ramp + 1), playsToItsEnd},
      {"16-bit stereo, each channel its own level", PcmFormat(2, 44100, 16), Bytes16(stereoSamples), 20000,
       20000, stoppedAt1000},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    VirtualDevice device(kMaxPeriodFrames, ramp);
    auto buffer = device.MakeBuffer(row.format, row.bytes);
    ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
    std::vector<std::int16_t> heard;
    row.stop(device, buffer, heard);
    const std::vector<std::int16_t> rest = device.Advance(2100);
    heard.insert(heard.end(), rest.begin(), rest.end());

    // The first frame starts near silence and the fade reaches the voice's level.
    EXPECT_LE(std::abs(heard[0]), row.level / int(ramp) + 1);
    const int loudest = std::abs(*std::max_element(heard.begin(), heard.end(), [](std::int16_t a, std::int16_t b) {
      return std::abs(a) < std::abs(b);
    }));
    EXPECT_GE(loudest, row.reached - row.level / int(ramp) - 1);
    // No frame jumps: every step is at most one ramp step of the level.
    EXPECT_LE(LargestStep(heard), row.level / int(ramp) + 2);
    // Silence again within the ramp after the last frame heard at full level, then for good.
    std::size_t lastFull = 0;
    for (std::size_t frame = 0; frame < heard.size() / 2; ++frame)
      if (std::abs(heard[2 * frame]) >= loudest - row.level / int(ramp) - 1) lastFull = frame;
    for (std::size_t frame = lastFull + ramp + 1; frame < heard.size() / 2; ++frame) {
      ASSERT_EQ(heard[2 * frame], 0) << "frame " << frame;
      ASSERT_EQ(heard[2 * frame + 1], 0) << "frame " << frame;
    }
  }
}

TEST(Mixer, RampLeavesThePlayCursorAndTheBytesAsWithout) {
  // The tail after a stop reads nothing more: the cursor stays where the stop left it.
  VirtualDevice device(kMaxPeriodFrames, kVoiceRampFrames);
  const std::vector<std::uint8_t> bytes(3000, 90);
  auto buffer = device.MakeBuffer(PcmFormat(1, 44100, 8), bytes);
  ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
  device.Advance(1000);
  ASSERT_EQ(buffer->Stop(), DS_OK);
  DWORD atStop = 0;
  ASSERT_EQ(buffer->GetCurrentPosition(&atStop, nullptr), DS_OK);
  EXPECT_EQ(atStop, 1000u);
  device.Advance(1000);
  DWORD afterTail = 0;
  ASSERT_EQ(buffer->GetCurrentPosition(&afterTail, nullptr), DS_OK);
  EXPECT_EQ(afterTail, atStop);
  void* region = nullptr;
  DWORD regionBytes = 0;
  ASSERT_EQ(buffer->Lock(0, 0, &region, &regionBytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER), DS_OK);
  EXPECT_EQ(std::vector<std::uint8_t>(static_cast<std::uint8_t*>(region),
                                      static_cast<std::uint8_t*>(region) + regionBytes),
            bytes);
  ASSERT_EQ(buffer->Unlock(region, regionBytes, nullptr, 0), DS_OK);
}

TEST(Mixer, RestartDuringATailFadesTheNewStartOverTheOldEnd) {
  // A click on play while the sound plays: stop, rewind, play. The tail of the stopped
  // sound and the fade-in of the new start overlap; neither jumps.
  VirtualDevice device(kMaxPeriodFrames, kVoiceRampFrames);
  auto buffer = device.MakeBuffer(PcmFormat(1, 44100, 8), std::vector<std::uint8_t>(3000, 220));
  ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
  std::vector<std::int16_t> heard = device.Advance(700);
  for (int restart = 0; restart < 3; ++restart) {
    ASSERT_EQ(buffer->Stop(), DS_OK);
    ASSERT_EQ(buffer->SetCurrentPosition(0), DS_OK);
    ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
    const std::vector<std::int16_t> more = device.Advance(restart == 2 ? 4000 : 100);
    heard.insert(heard.end(), more.begin(), more.end());
  }
  const int level = (220 - 128) << 8;
  EXPECT_LE(LargestStep(heard), 2 * (level / int(kVoiceRampFrames) + 2));
  EXPECT_EQ(heard.back(), 0);
}

}  // namespace
