/*
 * Checks how LayOutLevels turns 4-bit levels into the digi bytes and the preview bytes for both
 * digi types, and where it starts to cut. A table pins the exact bytes of short inputs, then
 * streams at and just past MaxUncutLevels pin the limit.
 */
#include "conversion/digi_layout.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using conversion::LayOutLevels;
using conversion::MaxUncutLevels;
using conversion::TLayoutSettings;

namespace {

using Bytes = std::vector<std::uint8_t>;

}  // namespace

TEST(DigiLayout, StoresLevelsInEitherLayout) {
  struct Row {
    const char* name;
    Bytes levels;
    TLayoutSettings settings;
    Bytes digi;
    Bytes preview;
  };
  // Type 1 with mode 2: level 8 gives 8*4+2 = 0x22, and the last level 7 gives 0x1E plus the end
  // flag 0x40 = 0x5E. Type 0 packs 1 and 3 as 0x31. The lone 5 is missing from the preview too.
  const Row rows[] = {
      {"type 1 file: 4n + graphics mode, end flag on the last", {8, 15, 0, 7},
       {1, 2, true}, {0x22, 0x3E, 0x02, 0x5E}, {0x8F, 0xFF, 0x10, 0x80}},
      {"type 1 preview: no mode bits, no end flag", {8, 15, 0, 7}, {1, 2, false},
       {0x20, 0x3C, 0x00, 0x1C}, {0x8F, 0xFF, 0x10, 0x80}},
      {"type 0 file: low nibble first, 0x00 pair as 0x07, terminator, odd level dropped",
       {1, 3, 0, 0, 8, 8, 5}, {0, 2, true}, {0x31, 0x07, 0x88, 0x00},
       {0x20, 0x40, 0x80, 0x10, 0x8F, 0x8F}},
      {"a level above 15 is stored as 15", {200}, {1, 0, false}, {0x3C}, {0xFF}},
      {"no levels, type 1 file", {}, {1, 2, true}, {}, {}},
      {"no levels, type 0 file: the terminator alone", {}, {0, 2, true}, {0x00}, {}},
      {"one lone level, type 0 file: dropped, the terminator alone", {9}, {0, 2, true}, {0x00}, {}},
      {"type 0 levels above 15 are stored as 15", {16, 255}, {0, 2, false}, {0xFF}, {0xFF, 0xFF}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const conversion::TDigiImage image = LayOutLevels(row.levels, row.settings);
    EXPECT_EQ(image.FDigiData, row.digi);
    EXPECT_EQ(image.FPreviewData, row.preview);
    EXPECT_EQ(image.FPreviewSize, row.preview.size());
    EXPECT_FALSE(image.Truncated);
  }
}

TEST(DigiLayout, CutsOnlyBeyondTheLongestUncutStream) {
  for (int digiType : {0, 1}) {
    SCOPED_TRACE(digiType);
    const std::size_t longest = MaxUncutLevels(digiType);
    const TLayoutSettings settings{digiType, 2, true};
    const conversion::TDigiImage whole = LayOutLevels(Bytes(longest, 9), settings);
    const conversion::TDigiImage cut = LayOutLevels(Bytes(longest + 1, 9), settings);
    EXPECT_FALSE(whole.Truncated);
    EXPECT_TRUE(cut.Truncated);
    EXPECT_EQ(whole.FDigiData.size(), conversion::MaxDigiFileBytes);
    // One level too many changes nothing but the Truncated flag: the cut stream still closes like
    // a whole one.
    EXPECT_EQ(cut.FDigiData, whole.FDigiData);
  }
}
