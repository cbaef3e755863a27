/*
 * Checks how float samples become unsigned 8-bit view values and 16-bit PCM bytes, first against a
 * worked table, then against std::lround around the rounding edges. Each test passes one vector to
 * both functions and compares by index, so results must keep the input's order.
 */
#include "MainForm/decoded_rendering.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

using mainform::Pcm16BytesOf;
using mainform::ViewSamplesOf;

namespace {

// Low byte first; the cast makes the upper half negative: 0x01, 0x80 gives 0x8001, which is
// -32767.
std::int16_t Pcm16At(const std::vector<std::uint8_t>& bytes, std::size_t i) {
  return static_cast<std::int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
}

}  // namespace

TEST(DecodedRendering, RoundsHalfAwayFromZeroAndLimits) {
  struct Row {
    float sample;
    int view;   // 0..255
    int pcm16;  // -32768..32767
  };
  // For 0.5 the view is 127.5 + 63.75 = 191.25, so 191. Full scale is 32767, so -1 gives -32767
  // and -32768 needs a sample below -1.
  const Row rows[] = {
      {0.0f, 128, 0},          {1.0f, 255, 32767},      {-1.0f, 0, -32767},
      {0.5f, 191, 16384},      {-0.5f, 64, -16384},     // 16383.5: away from zero
      {0.25f, 159, 8192},      {-0.25f, 96, -8192},
      {2.0f, 255, 32767},      {-2.0f, 0, -32768},      {1e6f, 255, 32767},
      {-1e6f, 0, -32768},      {1e-30f, 128, 0},        {-1e-30f, 128, 0},
  };
  std::vector<float> samples;
  for (const Row& row : rows) samples.push_back(row.sample);
  const std::vector<std::uint8_t> view = ViewSamplesOf(samples);
  const std::vector<std::uint8_t> pcm = Pcm16BytesOf(samples);
  // Stops here on a wrong size, before the loop could index past the end.
  ASSERT_EQ(view.size(), samples.size());
  ASSERT_EQ(pcm.size(), 2 * samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i) {
    SCOPED_TRACE(rows[i].sample);
    EXPECT_EQ(view[i], rows[i].view);
    EXPECT_EQ(Pcm16At(pcm, i), rows[i].pcm16);
  }
}

// Every sample the two views can tell apart near each rounding edge gives what the rule
// with std::lround gives.
TEST(DecodedRendering, AgreesWithLroundAtEveryEdge) {
  std::vector<float> samples;
  for (int k = -32768; k <= 32767; ++k) {
    // Inverts both scalings to land on a half: k = 127 gives view edge 0, where 127.5 rounds to
    // 128.
    for (const double edge : {(k + 0.5) / 32767.0, (k + 0.5 - 127.5) / 127.5}) {
      float s = static_cast<float>(edge);
      for (int step = 0; step < 4; ++step) s = std::nextafter(s, -2.0f);
      // For edges within -2..2 this takes the edge and four neighbouring floats on each side.
      for (int step = 0; step < 9; ++step, s = std::nextafter(s, 2.0f)) samples.push_back(s);
    }
  }
  const std::vector<std::uint8_t> view = ViewSamplesOf(samples);
  const std::vector<std::uint8_t> pcm = Pcm16BytesOf(samples);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const double s = samples[i];
    // std::clamp needs one common type, hence the long bounds beside lround's long.
    const long viewRule = std::clamp(std::lround(127.5 + 127.5 * s), 0L, 255L);
    const long pcmRule = std::clamp(std::lround(32767.0 * s), -32768L, 32767L);
    ASSERT_EQ(view[i], viewRule) << samples[i];
    ASSERT_EQ(Pcm16At(pcm, i), pcmRule) << samples[i];
  }
}
