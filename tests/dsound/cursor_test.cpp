// Play and write cursors: where they stand after N mixed frames, how Stop, Play and
// SetCurrentPosition move them.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "virtual_device.h"

namespace {

using namespace dsoundtest;

struct Cursors {
  DWORD playBytes = 0xFFFFFFFF;
  DWORD writeBytes = 0xFFFFFFFF;
  bool operator==(const Cursors&) const = default;
};

Cursors CursorsOf(IDirectSoundBuffer* buffer) {
  Cursors c;
  EXPECT_EQ(buffer->GetCurrentPosition(&c.playBytes, &c.writeBytes), DS_OK);
  return c;
}

void PrintTo(const Cursors& c, std::ostream* os) { *os << "{play " << c.playBytes << ", write " << c.writeBytes << "}"; }

TEST(Cursors, FollowTheMixedFramesInTheBuffersOwnBytes) {
  struct Row {
    const char* name;
    WAVEFORMATEX format;
    DWORD sizeInBytes;
    std::uint32_t periodFrames;
    std::size_t advanceFrames;
    Cursors expected;
  };
  const Row rows[] = {
      // Write cursor: one period of 512 output frames ahead, in the buffer's frames.
      {"16-bit stereo at the output rate", PcmFormat(2, 44100, 16), 40000, 512, 100, {400, 2448}},
      {"8-bit mono at half rate", PcmFormat(1, 22050, 8), 10000, 512, 100, {50, 306}},
      {"a shorter period leads less", PcmFormat(1, 22050, 8), 10000, 128, 100, {50, 114}},
      // 450 frames read 40.8 frames; ceil(512 * 4000 / 44100) = 47 frames ahead.
      {"8-bit mono at 4000 Hz", PcmFormat(1, 4000, 8), 10000, 512, 450, {40, 87}},
      {"the write cursor wraps at the buffer's end", PcmFormat(2, 44100, 16), 4000, 512, 800, {3200, 1248}},
      {"a looping play cursor wraps too", PcmFormat(2, 44100, 16), 4000, 512, 1100, {400, 2448}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    VirtualDevice device(row.periodFrames);
    auto buffer = device.MakeBuffer(row.format, std::vector<std::uint8_t>(row.sizeInBytes, 128));
    ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    device.Advance(row.advanceFrames);
    EXPECT_EQ(CursorsOf(buffer.get()), row.expected);
  }
}

TEST(Cursors, StopKeepsThePlayCursorAndPlayResumesThere) {
  VirtualDevice device;
  std::vector<std::uint8_t> bytes;
  for (int i = 0; i < 64; ++i) bytes.push_back(std::uint8_t(128 + i));
  auto buffer = device.MakeBuffer(PcmFormat(1, 44100, 8), bytes);
  ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
  device.Advance(10);
  ASSERT_EQ(buffer->Stop(), DS_OK);
  // A stopped buffer has nothing queued: both cursors stand at the stop.
  EXPECT_EQ(CursorsOf(buffer.get()), (Cursors{10, 10}));
  EXPECT_EQ(device.Advance(5), std::vector<std::int16_t>(10, 0));
  EXPECT_EQ(CursorsOf(buffer.get()).playBytes, 10u);
  ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
  EXPECT_EQ(LeftChannel(device.Advance(3)), (std::vector<std::int16_t>{10 << 8, 11 << 8, 12 << 8}));
  EXPECT_EQ(CursorsOf(buffer.get()).playBytes, 13u);
}

TEST(Cursors, SetCurrentPositionMovesToTheStartOfAFrame) {
  VirtualDevice device;
  // Frame n of this 16-bit stereo buffer holds n on the left, -n on the right.
  std::vector<std::int16_t> samples;
  for (int n = 0; n < 20; ++n) {
    samples.push_back(std::int16_t(n));
    samples.push_back(std::int16_t(-n));
  }
  auto buffer = device.MakeBuffer(PcmFormat(2, 44100, 16), Bytes16(samples));
  ASSERT_EQ(buffer->SetCurrentPosition(23), DS_OK);  // inside frame 5
  EXPECT_EQ(CursorsOf(buffer.get()).playBytes, 20u);
  ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
  EXPECT_EQ(device.Advance(2), (std::vector<std::int16_t>{5, -5, 6, -6}));
  // Moving while playing takes effect at the next mixed frame.
  ASSERT_EQ(buffer->SetCurrentPosition(4 * 18), DS_OK);
  EXPECT_EQ(device.Advance(3), (std::vector<std::int16_t>{18, -18, 19, -19, 0, 0}));
  EXPECT_EQ(CursorsOf(buffer.get()).playBytes, 0u) << "a one-shot buffer rewinds at its end";
}

TEST(Cursors, FrequencyChangesTheRateTheCursorMovesAt) {
  VirtualDevice device;
  auto buffer = device.MakeBuffer(PcmFormat(1, 44100, 8), std::vector<std::uint8_t>(10000, 128));
  ASSERT_EQ(buffer->SetFrequency(11025), DS_OK);
  ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
  device.Advance(400);
  EXPECT_EQ(CursorsOf(buffer.get()).playBytes, 100u);
  ASSERT_EQ(buffer->SetFrequency(88200), DS_OK);
  device.Advance(400);
  EXPECT_EQ(CursorsOf(buffer.get()).playBytes, 900u);
}

// GetStatus says whether the buffer plays now: a one-shot that reached its end does not.
TEST(Cursors, StatusFollowsPlayStopTheOneShotEndAndLoss) {
  const auto statusOf = [](IDirectSoundBuffer* buffer) {
    DWORD status = 0xFFFFFFFF;
    EXPECT_EQ(buffer->GetStatus(&status), DS_OK);
    return status;
  };
  VirtualDevice device;
  auto buffer = device.MakeBuffer(PcmFormat(1, 44100, 8), std::vector<std::uint8_t>(10, 200));
  EXPECT_EQ(statusOf(buffer.get()), 0u);
  ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
  EXPECT_EQ(statusOf(buffer.get()), DSBSTATUS_PLAYING);
  device.Advance(9);
  EXPECT_EQ(statusOf(buffer.get()), DSBSTATUS_PLAYING);
  device.Advance(1);
  EXPECT_EQ(statusOf(buffer.get()), 0u);  // its last frame was mixed

  ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  device.Advance(25);
  EXPECT_EQ(statusOf(buffer.get()), DSBSTATUS_PLAYING | DSBSTATUS_LOOPING);
  ASSERT_EQ(buffer->Stop(), DS_OK);
  EXPECT_EQ(statusOf(buffer.get()), 0u);

  ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
  device.Output().LoseBuffers();
  EXPECT_EQ(statusOf(buffer.get()), DSBSTATUS_BUFFERLOST);
  EXPECT_EQ(buffer->GetStatus(nullptr), DSERR_INVALIDPARAM);
}

}  // namespace
