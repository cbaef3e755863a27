#include "riff/wave_format.h"

#include <gtest/gtest.h>

#include "support/wav_builder.h"

using riff::DeclaredFormat;
using riff::UsableFormat;
using riff::WaveFormat;
using testsupport::Bytes;

// A 16-byte body cut to each length: the declared reading keeps every field the body
// still holds whole; the usable reading wants all of them.
TEST(WaveFormat, ReadsEachFieldTheBodyHoldsAndUsesOnlyAWholeBody) {
  Bytes body = testsupport::FmtBody(2, 22050, 16, 1);  // block align 4, 88200 bytes a second
  body.insert(body.end(), {2, 0, 0xAB, 0xCD});        // cbSize and extra bytes: not read
  const WaveFormat whole{1, 2, 22050, 88200, 4, 16};
  struct Row {
    std::size_t bodyBytes;
    WaveFormat declared;
    bool usable;
  };
  const Row rows[] = {
      {0, {}, false},
      {3, {1, 0, 0, 0, 0, 0}, false},
      {4, {1, 2, 0, 0, 0, 0}, false},
      {7, {1, 2, 0, 0, 0, 0}, false},
      {8, {1, 2, 22050, 0, 0, 0}, false},
      {12, {1, 2, 22050, 88200, 0, 0}, false},
      {14, {1, 2, 22050, 88200, 4, 0}, false},
      {15, {1, 2, 22050, 88200, 4, 0}, false},
      {16, whole, true},
      {20, whole, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.bodyBytes);
    const std::span<const std::uint8_t> cut(body.data(), row.bodyBytes);
    EXPECT_EQ(DeclaredFormat(cut), row.declared);
    EXPECT_EQ(UsableFormat(cut).has_value(), row.usable);
    if (row.usable) {
      EXPECT_EQ(*UsableFormat(cut), whole);
    }
  }
}
