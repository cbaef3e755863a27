/*
 * Pins down, mostly byte for byte, how Convert turns unsigned 8-bit samples into digi data and a
 * matching preview. Samples are averaged in groups of S, spread around the midpoint 128 by gain
 * step k, reduced to 16 levels and packed one (type 1) or two (type 0) to a byte. Tables of worked
 * examples fix absolute values; the tests on random input compare two conversions or decode the
 * digi bytes back. The DigiGain tests check the gain arithmetic alone, without packing. The tests
 * share no state, so they can run in any order.
 */
#include "conversion/digi_converter.h"
#include "conversion/rate_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <vector>

#include "support/convert_settings.h"

using conversion::ApplyGain;
using conversion::Convert;
using conversion::PreviewSampleForLevel;
using conversion::SizeLabelText;
using conversion::TConvertSettings;
using conversion::TDigiImage;
using testsupport::Settings;

namespace {

using Bytes = std::vector<std::uint8_t>;

// The fixed seed makes a failing input repeatable with the same standard library. The distribution
// draws int because the standard does not allow it for 8-bit types; the cast loses nothing in
// 0..255.
Bytes RandomBytes(std::size_t count, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_int_distribution<int> byte(0, 255);
  Bytes b(count);
  for (auto& v : b) v = std::uint8_t(byte(rng));
  return b;
}

// The preview the digi bytes stand for: type 1 one level per byte (bits 5..2), type 0 two
// per byte, low nibble first. Written apart from the converter, from the byte layouts.
Bytes DecodePreview(const TDigiImage& image, int digiType) {
  Bytes preview;
  // Runs to FDigiSize and not to the vector's size: the terminator of a type 0 file is stored in
  // FDigiData but not counted, and decoding it would add two false samples of level 0.
  for (std::size_t i = 0; i < image.FDigiSize; ++i) {
    const std::uint8_t b = image.FDigiData[i];
    if (digiType == 1) {
      // The mask drops the end flag as well: 0x66 >> 2 is 0x19, and & 0x0F leaves level 9.
      preview.push_back(PreviewSampleForLevel((b >> 2) & 0x0F));
    } else {
      preview.push_back(PreviewSampleForLevel(b & 0x0F));
      preview.push_back(PreviewSampleForLevel(b >> 4));
    }
  }
  return preview;
}

}  // namespace

TEST(DigiConverter, GivesTheWorkedExamples) {
  struct Row {
    const char* name;
    Bytes input;
    TConvertSettings settings;
    Bytes digi;
    Bytes preview;
  };
  // Type 1 stores level << 2, and for a file also G and, in the last byte, 0x40: 0x90 is level 9,
  // so 0x24 | 2 | 0x40 = 0x66. Type 0 pairs levels: 0x12 and 0x34 give 0x31, while 0x05 and 0x0A
  // would give 0x00 and become 0x07, previewed as levels 7 and 0. The unpaired 0xF0 is dropped.
  // With S=3 a group counts by its mean: 0, 0, 0xA0 average 53, which is level 3.
  const Row rows[] = {
      {"type 1, S=1, Graphics 16, for the file", {0x80, 0xFF, 0x00, 0x7F, 0x90},
       Settings(1, 1, 2, 0, true), {0x22, 0x3E, 0x02, 0x1E, 0x66}, {0x8F, 0xFF, 0x10, 0x80, 0x9F}},
      {"type 1, S=1, preview", {0x80, 0xFF, 0x00, 0x7F, 0x90}, Settings(1, 1, 2, 0, false),
       {0x20, 0x3C, 0x00, 0x1C, 0x24}, {0x8F, 0xFF, 0x10, 0x80, 0x9F}},
      {"type 0, S=1, for the file", {0x12, 0x34, 0x05, 0x0A, 0x80, 0x80, 0xF0},
       Settings(0, 1, 2, 0, true), {0x31, 0x07, 0x88, 0x00}, {0x20, 0x40, 0x80, 0x10, 0x8F, 0x8F}},
      {"type 0, S=1, preview", {0x12, 0x34, 0x05, 0x0A, 0x80, 0x80, 0xF0},
       Settings(0, 1, 2, 0, false), {0x31, 0x07, 0x88}, {0x20, 0x40, 0x80, 0x10, 0x8F, 0x8F}},
      {"type 1, S=3, Graphics 4, for the file", {0x10, 0x14, 0x1F, 0x64, 0x65, 0x67, 0x07},
       Settings(1, 3, 1, 0, true), {0x05, 0x59}, {0x20, 0x70}},
      {"type 0, S=3, for the file",
       {0x00, 0x00, 0xA0, 0x00, 0x00, 0x3C, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x10, 0x00, 0x00},
       Settings(0, 3, 0, 0, true), {0x13, 0x05, 0x00}, {0x40, 0x20, 0x60, 0x10}},
      {"type 0, S=3, preview",
       {0x00, 0x00, 0xA0, 0x00, 0x00, 0x3C, 0x00, 0x00, 0xFF, 0x00, 0x00, 0x10, 0x00, 0x00},
       Settings(0, 3, 0, 0, false), {0x13, 0x05}, {0x40, 0x20, 0x60, 0x10}},
      // Gain reaches a type 0 file: A0 -> 192 (level 12), 60 -> 64 (level 4).
      {"type 0, k=10, for the file", {0xA0, 0x60}, Settings(0, 1, 0, 10, true), {0x4C, 0x00},
       {0xCF, 0x50}},
      {"type 1, k=10, Graphics 2, for the file", {0xA0, 0xC0, 0x60, 0x00, 0x80},
       Settings(1, 1, 0, 10, true), {0x30, 0x3C, 0x10, 0x00, 0x60}, {0xCF, 0xFF, 0x50, 0x10, 0x8F}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const TDigiImage image = Convert(row.input, row.settings);
    EXPECT_EQ(image.FDigiData, row.digi);
    EXPECT_EQ(image.FPreviewData, row.preview);
    // Only a type 0 file has the extra zero byte, and FDigiSize leaves it out.
    const std::size_t terminatorBytes = row.settings.DigiType == 0 && row.settings.ForSave ? 1 : 0;
    EXPECT_EQ(image.FDigiSize, row.digi.size() - terminatorBytes);
    EXPECT_EQ(image.FPreviewSize, row.preview.size());
    EXPECT_FALSE(image.Truncated);
  }
}

TEST(DigiConverter, PacksTwoLevelsPerByteLowNibbleFirst) {
  // Levels 0..15 against 15..0: every nibble position, in both halves.
  Bytes input;
  for (int n = 0; n < 16; ++n) {
    input.push_back(std::uint8_t(n << 4));
    input.push_back(std::uint8_t((15 - n) << 4));
  }
  const TDigiImage image = Convert(input, Settings(0, 1, 0, 0, true));
  Bytes expected;
  // n and 15 - n are never both zero, so the replacement of 0x00 by 0x07 cannot blur this result.
  // The shift binds tighter than the or: n = 1 gives 0x01 | 0xE0 = 0xE1.
  for (int n = 0; n < 16; ++n) expected.push_back(std::uint8_t(n | (15 - n) << 4));
  expected.push_back(0x00);
  EXPECT_EQ(image.FDigiData, expected);
}

// Zero ends a type 0 file, so a zero data byte would look like an early end. Both ends of the gain
// range are tried because a 0x00 sample stays 0 without gain but is limited to 1 with it; either
// way it is level 0.
TEST(DigiConverter, Type0NeverStoresZeroAmongTheDataBytes) {
  for (const int gain : {conversion::MinGainStep, conversion::MaxGainStep}) {
    SCOPED_TRACE(gain);
    Bytes input = RandomBytes(4000, 7);
    input.insert(input.end(), 100, 0x00);  // level 0 pairs that must become 0x07
    const TDigiImage image = Convert(input, Settings(0, 1, 0, gain, true));
    // Stops the test here on a wrong size, since the checks below index by FDigiSize and read the
    // last byte.
    ASSERT_EQ(image.FDigiData.size(), image.FDigiSize + 1u);
    EXPECT_EQ(image.FDigiData.back(), 0x00);
    for (std::size_t i = 0; i < image.FDigiSize; ++i) ASSERT_NE(image.FDigiData[i], 0x00) << i;
    EXPECT_EQ(image.FDigiData[image.FDigiSize - 1], 0x07);
  }
}

TEST(DigiConverter, Type1FileBytesKeepBit7ClearAndFlagOnlyTheLast) {
  Bytes input;
  // All 256 sample values in rising order, so each one passes through the packing at every gain
  // and graph mode below.
  for (int v = 0; v < 256; ++v) input.push_back(std::uint8_t(v));
  for (const int gain : {0, 20, 40}) {
    for (const int graphMode : {0, 1, 2}) {
      SCOPED_TRACE(testing::Message() << "k=" << gain << " G=" << graphMode);
      const TDigiImage image = Convert(input, Settings(1, 1, graphMode, gain, true));
      ASSERT_EQ(image.FDigiData.size(), 256u);
      for (std::size_t i = 0; i < 255; ++i) {
        ASSERT_EQ(image.FDigiData[i] & 0xC3, graphMode) << i;  // bits 7, 6 clear, G in 1..0
      }
      // The same mask on the last byte must show the end flag in bit 6 next to G, with bit 7 still
      // clear.
      EXPECT_EQ(image.FDigiData[255] & 0xC3, 0x40 | graphMode);
    }
  }
}

// Gain multiplies the distance from 128, which is zero here, so no step may move the sample. Level
// 8 gives 8 << 2 = 0x20, the last byte adds 0x40, and the preview sample is 143.
TEST(DigiConverter, SilencePassesEveryGainAsLevel8) {
  const Bytes input{0x80, 0x80};
  for (int gain = conversion::MinGainStep; gain <= conversion::MaxGainStep; ++gain) {
    for (const int graphMode : {0, 1, 2}) {
      SCOPED_TRACE(testing::Message() << "k=" << gain << " G=" << graphMode);
      const TDigiImage file = Convert(input, Settings(1, 1, graphMode, gain, true));
      EXPECT_EQ(file.FDigiData, (Bytes{std::uint8_t(0x20 + graphMode), std::uint8_t(0x60 + graphMode)}));
      EXPECT_EQ(file.FPreviewData, (Bytes{143, 143}));
    }
  }
}

TEST(DigiConverter, GroupsIgnoreTrailingSamples) {
  struct Row {
    const char* name;
    int digiType;
    std::uint32_t skip;
    std::size_t sampleCount;
    std::size_t usedSamples;  // what the output may depend on
    std::uint16_t digiSize;
  };
  // Incomplete groups are dropped, and for type 0 also a last level without a partner. S=3, N=17
  // makes five whole groups, but only four pair up: 12 samples used, 2 bytes.
  const Row rows[] = {
      {"type 1, S=4, N=10", 1, 4, 10, 8, 2},
      {"type 1, S=11, N=32", 1, 11, 32, 22, 2},
      {"type 0, S=1, odd N", 0, 1, 7, 6, 3},
      {"type 0, S=3, N=17", 0, 3, 17, 12, 2},
      {"type 0, S=2, N=6: a lone group", 0, 2, 6, 4, 1},
  };
  for (const Row& row : rows) {
    for (const bool forSave : {false, true}) {
      SCOPED_TRACE(testing::Message() << row.name << (forSave ? ", file" : ", preview"));
      const Bytes input = RandomBytes(row.sampleCount, 3);
      Bytes changedTail = input;
      // Flipping all bits changes the high nibble of each unused sample, so a tail that leaked
      // into a level of its own would show up.
      for (std::size_t i = row.usedSamples; i < changedTail.size(); ++i) changedTail[i] ^= 0xFF;
      const auto settings = Settings(row.digiType, row.skip, 1, 7, forSave);
      const TDigiImage image = Convert(input, settings);
      const TDigiImage other = Convert(changedTail, settings);
      EXPECT_EQ(image.FDigiSize, row.digiSize);
      EXPECT_EQ(image.FDigiData, other.FDigiData);
      EXPECT_EQ(image.FPreviewData, other.FPreviewData);
    }
  }
}

TEST(DigiConverter, TooLittleInputGivesCountZero) {
  struct Row {
    const char* name;
    Bytes input;
    TConvertSettings settings;
    Bytes digi;
  };
  // Empty output still differs by format: a type 0 file keeps its terminator, so it holds one byte
  // while its count is 0. One whole group is not enough for type 0, which needs two levels to fill
  // a byte.
  const Row rows[] = {
      {"type 1 file, empty", {}, Settings(1, 1, 2, 0, true), {}},
      {"type 1 file, shorter than a group", {1, 2}, Settings(1, 3, 2, 0, true), {}},
      {"type 1 preview, empty", {}, Settings(1, 1, 2, 0, false), {}},
      {"type 0 file, empty", {}, Settings(0, 1, 0, 0, true), {0x00}},
      {"type 0 file, one group", {0x90, 0x90, 0x90}, Settings(0, 3, 0, 0, true), {0x00}},
      {"type 0 preview, one sample", {0x90}, Settings(0, 1, 0, 0, false), {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const TDigiImage image = Convert(row.input, row.settings);
    EXPECT_EQ(image.FDigiSize, 0);
    EXPECT_EQ(image.FPreviewSize, 0u);
    EXPECT_TRUE(image.FPreviewData.empty());
    EXPECT_EQ(image.FDigiData, row.digi);
    EXPECT_EQ(SizeLabelText(image), "0 byte");
  }
}

TEST(DigiConverter, CutsAtTheSixteenBitCountAndSaysSo) {
  struct Row {
    const char* name;
    int digiType;
    std::uint32_t skip;
    std::size_t sampleCount;
    std::uint16_t digiSize;
    bool truncated;
  };
  // Type 1 may fill all 65535 counted bytes. Type 0 stops at 65534, so that the terminator brings
  // the file to 65535, and the preview keeps the same limit. Truncated reports only bytes lost to
  // the limit, not leftovers: 131069 samples leave a lone level and stay false, while 131070 would
  // need 65535 bytes and are cut. For type 1, 262144 / 4 = 65536 is one byte too many.
  const Row rows[] = {
      {"type 1, exactly 65535 samples", 1, 1, 65535, 65535, false},
      {"type 1, 65536 samples", 1, 1, 65536, 65535, true},
      {"type 1, 262144 samples, S=3", 1, 3, 262144, 65535, true},
      {"type 1, 262144 samples, S=4", 1, 4, 262144, 65535, true},
      {"type 1, 262144 samples, S=5", 1, 5, 262144, 52428, false},
      {"type 0, 131068 samples", 0, 1, 131068, 65534, false},
      {"type 0, 131069 samples: a lone level", 0, 1, 131069, 65534, false},
      {"type 0, 131070 samples", 0, 1, 131070, 65534, true},
      {"type 0, 262144 samples, S=2", 0, 2, 262144, 65534, true},
      {"type 0, 262144 samples, S=3", 0, 3, 262144, 43690, false},
  };
  for (const Row& row : rows) {
    for (const bool forSave : {false, true}) {
      SCOPED_TRACE(testing::Message() << row.name << (forSave ? ", file" : ", preview"));
      const Bytes input(row.sampleCount, 0x80);
      const TDigiImage image = Convert(input, Settings(row.digiType, row.skip, 0, 0, forSave));
      EXPECT_EQ(image.FDigiSize, row.digiSize);
      EXPECT_EQ(image.Truncated, row.truncated);
      const std::size_t perByte = row.digiType == 0 ? 2 : 1;
      // A full type 0 preview has 2 x 65534 = 131068 samples, so this size does not fit in 16 bits
      // as the digi count does.
      EXPECT_EQ(image.FPreviewSize, row.digiSize * perByte);
      EXPECT_EQ(image.FPreviewData.size(), image.FPreviewSize);
      const std::size_t fileBytes = row.digiSize + (row.digiType == 0 && forSave ? 1 : 0);
      EXPECT_EQ(image.FDigiData.size(), fileBytes);
      EXPECT_LE(image.FDigiData.size(), conversion::MaxDigiFileBytes);
      const std::string label = std::to_string(row.digiSize) + " byte";
      EXPECT_EQ(SizeLabelText(image), row.truncated ? label + " (levágva)" : label);
    }
  }
}

// The end mark must follow the cut: for type 1 the flag belongs to the last byte kept, not to the
// last one the input would have given, and for type 0 the terminator still comes after the last
// pair.
TEST(DigiConverter, CutFileStillEndsProperly) {
  const Bytes input(70000, 0x80);
  const TDigiImage type1 = Convert(input, Settings(1, 1, 0, 0, true));
  ASSERT_EQ(type1.FDigiData.size(), 65535u);
  EXPECT_EQ(type1.FDigiData[65533], 0x20);
  EXPECT_EQ(type1.FDigiData[65534], 0x60);

  const Bytes input0(140000, 0x80);
  const TDigiImage type0 = Convert(input0, Settings(0, 1, 0, 0, true));
  ASSERT_EQ(type0.FDigiData.size(), 65535u);
  EXPECT_EQ(type0.FDigiData[65533], 0x88);
  EXPECT_EQ(type0.FDigiData[65534], 0x00);
}

// The preview has to follow the stored bytes, not the levels before packing. Where type 0 turns
// 0x00 into 0x07, the preview must play level 7 and then level 0.
TEST(DigiConverter, PreviewPlaysExactlyTheStoredLevels) {
  const Bytes input = RandomBytes(9001, 11);
  for (const int digiType : {0, 1}) {
    for (const std::uint32_t skip : {1u, 2u, 3u, 7u, 11u}) {
      for (const int gain : {0, 13, 40}) {
        for (const bool forSave : {false, true}) {
          SCOPED_TRACE(testing::Message() << "type " << digiType << " S=" << skip << " k=" << gain
                                          << (forSave ? " file" : " preview"));
          const TDigiImage image = Convert(input, Settings(digiType, skip, 2, gain, forSave));
          EXPECT_EQ(image.FPreviewData, DecodePreview(image, digiType));
        }
      }
    }
  }
}

TEST(DigiConverter, PreviewDoesNotDependOnGraphModeOrForSave) {
  const Bytes input = RandomBytes(5000, 5);
  for (const int digiType : {0, 1}) {
    SCOPED_TRACE(digiType);
    // G=0 without saving is the plainest form, with neither graph bits nor an end mark, so it
    // serves as the reference.
    const TDigiImage reference = Convert(input, Settings(digiType, 3, 0, 17, false));
    for (const int graphMode : {0, 1, 2}) {
      for (const bool forSave : {false, true}) {
        const TDigiImage image = Convert(input, Settings(digiType, 3, graphMode, 17, forSave));
        EXPECT_EQ(image.FPreviewData, reference.FPreviewData);
        EXPECT_EQ(image.FDigiSize, reference.FDigiSize);
      }
    }
  }
}

TEST(DigiConverter, FileAndPreviewHoldTheSameLevels) {
  const Bytes input = RandomBytes(3001, 9);
  // Type 1: the file differs only by G in bits 1..0 and the end flag of the last byte.
  const TDigiImage preview1 = Convert(input, Settings(1, 2, 0, 5, false));
  const TDigiImage file1 = Convert(input, Settings(1, 2, 1, 5, true));
  Bytes expected1 = preview1.FDigiData;
  for (auto& b : expected1) b |= 1;
  // back() needs at least one byte; 3001 samples at S=2 give 1500.
  expected1.back() |= 0x40;
  EXPECT_EQ(file1.FDigiData, expected1);
  // Type 0: the file is the preview's bytes plus the terminator.
  const TDigiImage preview0 = Convert(input, Settings(0, 2, 0, 5, false));
  // G is 2 here and 0 in the preview, which also shows that type 0 bytes carry no graph mode.
  const TDigiImage file0 = Convert(input, Settings(0, 2, 2, 5, true));
  Bytes expected0 = preview0.FDigiData;
  expected0.push_back(0x00);
  EXPECT_EQ(file0.FDigiData, expected0);
}

TEST(DigiConverter, GraphModeChangesOnlyTheLowTwoBitsOfAType1File) {
  const Bytes input = RandomBytes(1000, 2);
  const TDigiImage g0 = Convert(input, Settings(1, 1, 0, 0, true));
  for (const int graphMode : {1, 2}) {
    const TDigiImage g = Convert(input, Settings(1, 1, graphMode, 0, true));
    ASSERT_EQ(g.FDigiData.size(), g0.FDigiData.size());
    for (std::size_t i = 0; i < g.FDigiData.size(); ++i) {
      // The or also holds for the last byte, because both files have the end flag there.
      ASSERT_EQ(g.FDigiData[i], g0.FDigiData[i] | graphMode) << i;
    }
  }
}

TEST(DigiConverter, ClampsSettingsOutOfRange) {
  const Bytes input = RandomBytes(600, 4);
  struct Row {
    const char* name;
    TConvertSettings given;
    TConvertSettings meant;
  };
  // Each value out of range must act as the nearest limit: skip 1..11, gain 0..40, graph mode
  // 0..2, type 0..1. Comparing with an in-range conversion keeps the rows free of byte values.
  const Row rows[] = {
      {"skip 0", Settings(1, 0, 2, 0, true), Settings(1, 1, 2, 0, true)},
      {"skip 99", Settings(1, 99, 2, 0, true), Settings(1, 11, 2, 0, true)},
      {"gain -3", Settings(1, 1, 2, -3, true), Settings(1, 1, 2, 0, true)},
      {"gain 41", Settings(1, 1, 2, 41, true), Settings(1, 1, 2, 40, true)},
      {"graph mode 3", Settings(1, 1, 3, 0, true), Settings(1, 1, 2, 0, true)},
      {"graph mode -1", Settings(1, 1, -1, 0, true), Settings(1, 1, 0, 0, true)},
      {"type 5", Settings(5, 1, 2, 0, true), Settings(1, 1, 2, 0, true)},
      {"type -1", Settings(-1, 1, 2, 0, true), Settings(0, 1, 2, 0, true)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const TDigiImage given = Convert(input, row.given);
    const TDigiImage meant = Convert(input, row.meant);
    EXPECT_EQ(given.FDigiData, meant.FDigiData);
    EXPECT_EQ(given.FPreviewData, meant.FPreviewData);
    EXPECT_EQ(given.FDigiSize, meant.FDigiSize);
  }
}

TEST(DigiConverter, RendersEachLevelAsItsPreviewSample) {
  // Levels 0 to 7 give 16 x (n + 1) and levels 8 to 15 give 16 x n + 15, so the step from 7 to 8
  // is 15 instead of 16 and the top reaches 255.
  const int expected[16] = {16, 32, 48, 64, 80, 96, 112, 128, 143, 159, 175, 191, 207, 223, 239, 255};
  for (int n = 0; n < 16; ++n) {
    SCOPED_TRACE(n);
    EXPECT_EQ(PreviewSampleForLevel(n), expected[n]);
  }
}

TEST(DigiGain, GivesTheWorkedExamples) {
  struct Row {
    const char* name;
    int gainStep;
    int value;
    int result;
  };
  // The result is 128 plus the distance times (10 + k) / 10, limited to 1..255. For k=5, 0x81
  // gives 128 + 1.5 = 129.5, rounded to the even 130; 0x8B gives 128 + 16.5 = 144.5, rounded down
  // to 144.
  const Row rows[] = {
      {"k=10, A0", 10, 0xA0, 192},  {"k=10, C0 limited", 10, 0xC0, 255},
      {"k=10, 60", 10, 0x60, 64},   {"k=10, 00 limited to 1", 10, 0x00, 1},
      {"k=10, 80", 10, 0x80, 128},  {"k=5, 81 half up to even", 5, 0x81, 130},
      {"k=5, 8B half down to even", 5, 0x8B, 144}, {"k=5, 75", 5, 0x75, 112},
      {"k=40, 00", 40, 0x00, 1},    {"k=40, 7F", 40, 0x7F, 123},
      {"k=40, 81", 40, 0x81, 133},  {"k=40, FF", 40, 0xFF, 255},
      // Exact halves that double arithmetic rounds the wrong way.
      {"k=1, v=13: 1.5", 1, 13, 2}, {"k=1, v=33: 23.5", 1, 33, 24},
      {"k=13, v=83: 24.5", 13, 83, 24}, {"k=39, v=103: 5.5", 39, 103, 6},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ApplyGain(std::uint8_t(row.value), row.gainStep), row.result);
  }
}

TEST(DigiGain, IsTheNearestIntegerWithHalvesToEvenForEveryInput) {
  for (int k = conversion::MinGainStep; k <= conversion::MaxGainStep; ++k) {
    for (int v = 0; v < 256; ++v) {
      SCOPED_TRACE(testing::Message() << "k=" << k << " v=" << v);
      const int r = ApplyGain(std::uint8_t(v), k);
      if (k == 0 || v == 128) {
        ASSERT_EQ(r, v);  // no gain: even 0 stays 0
        continue;
      }
      // Exact value in tenths: 128 +- min(distance x (10 + k), limit).
      const int tenths = v > 128 ? std::min(1280 + (v - 128) * (10 + k), 2550)
                                 : 1280 - std::min((128 - v) * (10 + k), 1270);
      // Working in whole tenths keeps the check exact, without floating point. An error of at most
      // 5 tenths means nearest, and exactly 5 is a tie, where the result must be even: k=1, v=13
      // gives 15 tenths, so r = 2 and the error is 5.
      const int errorTenths = 10 * r - tenths;
      ASSERT_LE(std::abs(errorTenths), 5);
      if (std::abs(errorTenths) == 5) {
        ASSERT_EQ(r % 2, 0);
      }
      // With gain, a sample stays on its own side of 128 and never reaches 0. The closest case is
      // k=1, v=127: 126.9 rounds to 127.
      ASSERT_TRUE(v > 128 ? r >= 129 && r <= 255 : r >= 1 && r <= 127);
    }
  }
}

TEST(DigiGain, ClampsTheStep) {
  // A step of -1 acts as 0 and leaves the value alone; 99 acts as 40, so 0x7F moves from 1 below
  // the midpoint to 5 below.
  EXPECT_EQ(ApplyGain(0x60, -1), 0x60);
  EXPECT_EQ(ApplyGain(0x7F, 99), 123);
}
