// One thread refills a playing buffer through Lock/Unlock while another advances the output:
// run under ThreadSanitizer this shows the layer free of data races; everywhere it checks
// that the mix only ever holds committed bytes.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

#include "virtual_device.h"

namespace {

using namespace dsoundtest;

constexpr int kRefills = 1500;
constexpr int kAdvances = 1500;
constexpr std::size_t kAdvanceFrames = 128;

TEST(LockStress, RefillingWhileTheOutputAdvancesMixesOnlyCommittedBytes) {
  VirtualDevice device(128);
  // Every byte ever written is 129..160, so every mixed sample is one of these values.
  auto buffer = device.MakeBuffer(PcmFormat(1, 44100, 8), std::vector<std::uint8_t>(4096, 129));
  // A silent second voice whose controls are churned at the same time.
  auto churned = device.MakeBuffer(PcmFormat(2, 22050, 16), std::vector<std::uint8_t>(4096, 0));
  ASSERT_EQ(buffer->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
  ASSERT_EQ(churned->Play(0, 0, DSBPLAY_LOOPING), DS_OK);

  std::atomic<int> failedCalls{0};
  std::thread writer([&] {
    for (int i = 0; i < kRefills; ++i) {
      void* p1 = nullptr;
      void* p2 = nullptr;
      DWORD n1 = 0;
      DWORD n2 = 0;
      if (FAILED(buffer->Lock(0, 512, &p1, &n1, &p2, &n2, DSBLOCK_FROMWRITECURSOR))) {
        ++failedCalls;
        continue;
      }
      const std::uint8_t value = std::uint8_t(129 + i % 32);
      std::memset(p1, value, n1);
      if (p2 != nullptr) std::memset(p2, value, n2);
      if (FAILED(buffer->Unlock(p1, n1, p2, n2))) ++failedCalls;
      DWORD playCursor = 0;
      if (FAILED(buffer->GetCurrentPosition(&playCursor, nullptr))) ++failedCalls;
      if (FAILED(churned->SetFrequency(DWORD(8000 + i)))) ++failedCalls;
      if (FAILED(churned->SetVolume(-(i % 3000)))) ++failedCalls;
      if (FAILED(churned->SetCurrentPosition(DWORD(i % 1024) * 4))) ++failedCalls;
    }
  });

  std::set<std::int16_t> heard;
  for (int i = 0; i < kAdvances; ++i) {
    for (std::int16_t s : device.Advance(kAdvanceFrames)) heard.insert(s);
  }
  writer.join();

  EXPECT_EQ(failedCalls.load(), 0);
  ASSERT_FALSE(heard.empty());
  EXPECT_GE(*heard.begin(), 1 << 8);
  EXPECT_LE(*heard.rbegin(), 32 << 8);
  for (std::int16_t s : heard) EXPECT_EQ(s % 256, 0) << s << " is not a committed byte";
}

}  // namespace
