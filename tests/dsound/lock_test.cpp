// Lock and Unlock as acquire and commit: the regions handed out, the pointers refused, and
// what the mixer hears before and after the commit.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "virtual_device.h"

namespace {

using namespace dsoundtest;

// Checks the contract between Lock and Unlock on small 8-bit mono buffers at the output rate,
// where one byte is one frame and byte b is heard as (b - 128) * 256. LockRange makes one Lock
// call and returns its result code and both regions in a Locked. The tests compare the region
// bytes or write through the pointers, pass them to Unlock, and listen with HeardFromStart or
// Advance to learn what was committed. A buffer holds one lock at a time, so a second Lock is
// refused until an Unlock has succeeded.
struct Locked {
  HRESULT hr = 0;
  std::uint8_t* p1 = nullptr;
  DWORD n1 = 0;
  std::uint8_t* p2 = nullptr;
  DWORD n2 = 0;
};

// Returns the result code unchecked so that refusals can be tested too. The pointers mean
// something only when hr is DS_OK, so callers check that first.
Locked LockRange(IDirectSoundBuffer* buffer, DWORD offsetBytes, DWORD bytes, DWORD flags = 0) {
  Locked l;
  void* p1 = nullptr;
  void* p2 = reinterpret_cast<void*>(&l);  // must be overwritten
  l.hr = buffer->Lock(offsetBytes, bytes, &p1, &l.n1, &p2, &l.n2, flags);
  l.p1 = static_cast<std::uint8_t*>(p1);
  l.p2 = static_cast<std::uint8_t*>(p2);
  return l;
}

// Byte i holds 128 + i, so a value tells its own offset and is heard as i * 256. Past 128 bytes
// the values would wrap to 0; the tests use at most 64.
std::vector<std::uint8_t> Ramp(std::size_t count) {
  std::vector<std::uint8_t> bytes;
  for (std::size_t i = 0; i < count; ++i) bytes.push_back(std::uint8_t(128 + i));
  return bytes;
}

// Rewinds before playing and stops afterwards, so it can be called repeatedly on one buffer and
// hears the same offsets each time. It also works while a lock is open. The left channel is enough
// because a mono buffer sounds the same on both.
std::vector<std::int16_t> HeardFromStart(VirtualDevice& device, IDirectSoundBuffer* buffer, std::size_t frames) {
  EXPECT_EQ(buffer->SetCurrentPosition(0), DS_OK);
  EXPECT_EQ(buffer->Play(0, 0, 0), DS_OK);
  const auto heard = LeftChannel(device.Advance(frames));
  EXPECT_EQ(buffer->Stop(), DS_OK);
  return heard;
}

TEST(Lock, HandsOutOneRegionOrTwoWhenTheRangeWraps) {
  struct Row {
    const char* name;
    DWORD offsetBytes;
    DWORD bytes;
    std::vector<std::uint8_t> first;
    std::vector<std::uint8_t> second;
  };
  // With 8 bytes in the buffer, offset 6 and length 4 leave 2 bytes before the end, so the other 2
  // come from offset 0 as the second region. A range that ends exactly at byte 8 does not wrap and
  // has no second region.
  const Row rows[] = {
      {"inside the buffer", 2, 4, {130, 131, 132, 133}, {}},
      {"up to the end exactly", 4, 4, {132, 133, 134, 135}, {}},
      {"past the end", 6, 4, {134, 135}, {128, 129}},
      {"the whole buffer from the middle", 5, 8, {133, 134, 135}, {128, 129, 130, 131, 132}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    VirtualDevice device;
    auto buffer = device.MakeBuffer(PcmFormat(1, 44100, 8), Ramp(8));
    const Locked l = LockRange(buffer.get(), row.offsetBytes, row.bytes);
    ASSERT_EQ(l.hr, DS_OK);
    // The regions show what the buffer holds now.
    EXPECT_EQ(std::vector<std::uint8_t>(l.p1, l.p1 + l.n1), row.first);
    EXPECT_EQ(l.n2, row.second.size());
    if (row.second.empty()) {
      EXPECT_EQ(l.p2, nullptr);
    } else {
      EXPECT_EQ(std::vector<std::uint8_t>(l.p2, l.p2 + l.n2), row.second);
    }
    EXPECT_EQ(buffer->Unlock(l.p1, l.n1, l.p2, l.n2), DS_OK);
  }
}

TEST(Lock, CommitsOnlyAtUnlockAndOnlyTheBytesGivenBack) {
  VirtualDevice device;
  auto buffer = device.MakeBuffer(PcmFormat(1, 44100, 8), Ramp(8));
  const Locked l = LockRange(buffer.get(), 6, 4);
  ASSERT_EQ(l.hr, DS_OK);
  // The first region is offsets 6 and 7, the second offsets 0 and 1. 228 would be heard as 25600
  // and 28 as -25600, both far from the ramp's values.
  std::memset(l.p1, 228, l.n1);
  std::memset(l.p2, 28, l.n2);
  // Written but not committed: the mixer still plays the old bytes.
  EXPECT_EQ(HeardFromStart(device, buffer.get(), 8),
            (std::vector<std::int16_t>{0, 256, 512, 768, 1024, 1280, 1536, 1792}));
  // Giving back one byte of the second region commits just that one.
  ASSERT_EQ(buffer->Unlock(l.p1, l.n1, l.p2, 1), DS_OK);
  // Offset 0 now gives -25600, while offset 1 keeps its old 256 even though 28 was written to its
  // region. Offsets 6 and 7 were given back in full.
  EXPECT_EQ(HeardFromStart(device, buffer.get(), 8),
            (std::vector<std::int16_t>{-25600, 256, 512, 768, 1024, 1280, 25600, 25600}));
}

TEST(Lock, RefusesPointersAndLengthsItDidNotHandOut) {
  VirtualDevice device;
  auto buffer = device.MakeBuffer(PcmFormat(1, 44100, 8), Ramp(8));
  // The range wraps, so both regions exist and are 2 bytes long, which the rows below vary.
  const Locked l = LockRange(buffer.get(), 6, 4);
  ASSERT_EQ(l.hr, DS_OK);
  std::uint8_t elsewhere[4] = {};
  struct Row {
    const char* name;
    void* p1;
    DWORD n1;
    void* p2;
    DWORD n2;
  };
  // Lengths may be shorter than handed out, but not longer, and each pointer must come back in its
  // own place.
  const Row rows[] = {
      {"a foreign first pointer", elsewhere, 2, l.p2, 2},
      {"the regions swapped", l.p2, 2, l.p1, 2},
      {"a first region longer than handed out", l.p1, 3, l.p2, 2},
      {"a second region longer than handed out", l.p1, 2, l.p2, 3},
      {"a length without a second pointer", l.p1, 2, nullptr, 2},
      {"a foreign second pointer", l.p1, 2, elsewhere, 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(buffer->Unlock(row.p1, row.n1, row.p2, row.n2), DSERR_INVALIDPARAM);
  }
  // A refused Unlock leaves the lock open: a second Lock is refused, the right Unlock works.
  EXPECT_EQ(LockRange(buffer.get(), 0, 4).hr, DSERR_INVALIDCALL);
  EXPECT_EQ(buffer->Unlock(l.p1, l.n1, l.p2, l.n2), DS_OK);
  // The lock is closed by now, so even the right pointers get DSERR_INVALIDCALL, not the
  // DSERR_INVALIDPARAM of a mismatch.
  EXPECT_EQ(buffer->Unlock(l.p1, l.n1, l.p2, l.n2), DSERR_INVALIDCALL);
  EXPECT_EQ(LockRange(buffer.get(), 0, 4).hr, DS_OK);
}

TEST(Lock, EndsAtTheBufferEndWhenNoSecondRegionIsWanted) {
  VirtualDevice device;
  auto buffer = device.MakeBuffer(PcmFormat(1, 44100, 8), Ramp(8));
  void* p1 = nullptr;
  DWORD n1 = 0;
  // With nowhere to report a wrapped part, the 4 bytes asked for are cut to the 2 before the end,
  // and the call still succeeds.
  ASSERT_EQ(buffer->Lock(6, 4, &p1, &n1, nullptr, nullptr, 0), DS_OK);
  EXPECT_EQ(n1, 2u);
  EXPECT_EQ(buffer->Unlock(p1, n1, nullptr, 0), DS_OK);
}

TEST(Lock, FlagsLockTheWholeBufferOrFromTheWriteCursor) {
  VirtualDevice device(16);
  auto buffer = device.MakeBuffer(PcmFormat(1, 44100, 8), Ramp(64));
  {
    SCOPED_TRACE("entire buffer, offset and size ignored");
    const Locked l = LockRange(buffer.get(), 10, 1, DSBLOCK_ENTIREBUFFER);
    ASSERT_EQ(l.hr, DS_OK);
    // The size of 1 gives way to all 64 bytes, but the region still starts at offset 10, where the
    // ramp holds 128 + 10 = 138.
    EXPECT_EQ(l.n1 + l.n2, 64u);
    EXPECT_EQ(l.p1[0], 138);
    EXPECT_EQ(buffer->Unlock(l.p1, l.n1, l.p2, l.n2), DS_OK);
  }
  {
    SCOPED_TRACE("from the write cursor, offset ignored");
    ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    device.Advance(40);
    DWORD writeCursor = 0;
    ASSERT_EQ(buffer->GetCurrentPosition(nullptr, &writeCursor), DS_OK);
    // The play cursor is at 40 and the write cursor leads it by one period of 16 frames, here 16
    // bytes: 56.
    EXPECT_EQ(writeCursor, 56u);
    const Locked l = LockRange(buffer.get(), 0, 16, DSBLOCK_FROMWRITECURSOR);
    ASSERT_EQ(l.hr, DS_OK);
    // From 56 there are 8 bytes up to the end at 64, and the other 8 of the 16 wrap to the start.
    EXPECT_EQ(l.n1, 8u);
    EXPECT_EQ(l.p1[0], 128 + 56);
    EXPECT_EQ(l.n2, 8u);
    EXPECT_EQ(buffer->Unlock(l.p1, l.n1, l.p2, l.n2), DS_OK);
  }
}

TEST(Lock, WritesAheadOfThePlayCursorAreHeardWhenReached) {
  // The period is half of the 32-byte buffer, so after one period the write cursor has wrapped to
  // 0, just where the refill starts.
  VirtualDevice device(16);
  auto buffer = device.MakeBuffer(PcmFormat(1, 44100, 8), std::vector<std::uint8_t>(32, 128));
  ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  EXPECT_EQ(LeftChannel(device.Advance(16)), std::vector<std::int16_t>(16, 0));
  // The first half has been played: refill it while the second half sounds.
  VirtualDevice::Write(buffer.get(), 0, std::vector<std::uint8_t>(16, 129));
  EXPECT_EQ(LeftChannel(device.Advance(16)), std::vector<std::int16_t>(16, 0));
  // The loop has come round to offset 0 and plays the refill: (129 - 128) * 256 = 256.
  EXPECT_EQ(LeftChannel(device.Advance(16)), std::vector<std::int16_t>(16, 256));
}

}  // namespace
