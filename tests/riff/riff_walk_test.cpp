/*
 * Checks the walk over a RIFF file's chunks with small files built in memory, many of them damaged
 * on purpose. A failed walk reports an error only for a bad file header; later damage merely ends
 * the walk or marks a chunk as unusable, and what was found before it stays. So ok() alone does
 * not promise a format or data, and the tests look at hasData and fmtUsable separately.
 */
#include "riff/riff_walk.h"

#include <gtest/gtest.h>

#include "support/wav_builder.h"

using namespace testsupport;
using riff::WalkChunks;
using riff::WalkError;

namespace {

// Joins the pieces as they are and adjusts no size field, so a chunk can be put behind a finished
// RIFF file.
Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

}  // namespace

TEST(RiffWalk, ReadsCanonicalFile) {
  const Bytes file = CanonicalWav({1, 2, 3}, 2, 22050, 8);
  const auto walk = WalkChunks(file);
  ASSERT_TRUE(walk.ok());
  EXPECT_TRUE(walk.fmtUsable);
  EXPECT_EQ(walk.format.channels, 2);
  EXPECT_EQ(walk.format.samplesPerSec, 22050u);
  EXPECT_EQ(walk.format.bitsPerSample, 8);
  EXPECT_EQ(walk.format.blockAlign, 2);
  // 12 bytes of file header, 8 + 16 for the fmt chunk and 8 for the data header make 44.
  EXPECT_EQ(walk.dataStart, 44u);
  EXPECT_EQ(walk.dataSize, 3u);
  EXPECT_EQ(walk.dataAvailable, 3u);
  EXPECT_EQ(walk.fmtBody.size(), 16u);
}

TEST(RiffWalk, RejectsWhatIsNotRiffWave) {
  struct Row { const char* name; Bytes file; WalkError error; };
  // The header takes 12 bytes, so eleven is the longest file that is too short. The last two rows
  // have all 12 and fail on their ids instead.
  const Row rows[] = {
      {"empty", {}, WalkError::TooShortForHeader},
      {"eleven bytes", Bytes(11, 'R'), WalkError::TooShortForHeader},
      {"other form type", Riff({}, "AVI "), WalkError::NotRiffWave},
      {"RIFX id", [] { Bytes b = Riff({}); b[3] = 'X'; return b; }(), WalkError::NotRiffWave},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(WalkChunks(row.file).error, row.error);
  }
}

TEST(RiffWalk, FindsFmtAfterDataAndLaterChunksWin) {
  const Bytes file = Riff({Chunk("data", {9, 9}), Chunk("LIST", {1, 2, 3}),
                           Chunk("fmt ", FmtBody(1, 8000, 8)), Chunk("data", {7, 7, 7, 7}),
                           Chunk("fmt ", FmtBody(1, 11025, 16))});
  const auto walk = WalkChunks(file);
  ASSERT_TRUE(walk.ok());
  EXPECT_EQ(walk.format.samplesPerSec, 11025u);
  EXPECT_EQ(walk.format.bitsPerSample, 16);
  EXPECT_EQ(walk.dataSize, 4u);
  // The first data body holds 9s, so a 7 shows that the start moved to the later chunk along with
  // the size.
  EXPECT_EQ(file[walk.dataStart], 7);
}

TEST(RiffWalk, SkipsOddBodiesWithoutPadAndMatchesIdsExactly) {
  // The junk body has 3 bytes and the next header follows at once. RIFF pads odd bodies to an even
  // length, but a walk that skipped such a byte here would misread the headers after it.
  const Bytes file = Riff({Chunk("junk", {1, 2, 3}), Chunk("FMT ", FmtBody(1, 4000, 8)),
                           Chunk("fmt_", FmtBody(1, 4000, 8)), Chunk("fmt ", FmtBody(1, 8000, 8)),
                           Chunk("data", {5})});
  const auto walk = WalkChunks(file);
  EXPECT_EQ(walk.format.samplesPerSec, 8000u);
  ASSERT_TRUE(walk.hasData);
  EXPECT_EQ(file[walk.dataStart], 5);
}

TEST(RiffWalk, ZeroIdEndsTheWalk) {
  // Eight zero bytes look like an empty chunk with a zero id. Stepping over them would reach the
  // data chunk behind.
  const Bytes file = Riff({Chunk("fmt ", FmtBody(1, 8000, 8)), Bytes(8, 0), Chunk("data", {1})});
  const auto walk = WalkChunks(file);
  EXPECT_TRUE(walk.ok());
  EXPECT_FALSE(walk.hasData);
}

TEST(RiffWalk, ClampsDataThatRunsPastTheEnd) {
  // The last argument is the size written in the header, here 1000 for a body of 3 bytes. The walk
  // must report both numbers.
  Bytes file = Riff({Chunk("fmt ", FmtBody(1, 8000, 8)), Chunk("data", {1, 2, 3}, 1000)});
  const auto walk = WalkChunks(file);
  EXPECT_EQ(walk.dataSize, 1000u);
  EXPECT_EQ(walk.dataAvailable, 3u);
}

TEST(RiffWalk, HugeSizeEndsTheWalkWithoutWrapping) {
  // The junk body starts at offset 20. In 32 bits 20 + 0xFFFFFFF8 wraps to 12, the junk header
  // itself, and the walk would go round forever.
  const Bytes file = Cat({Riff({Chunk("junk", {}, 0xFFFFFFF8)}), Chunk("data", {1, 2})});
  const auto walk = WalkChunks(file);
  EXPECT_TRUE(walk.ok());
  EXPECT_FALSE(walk.hasData);
}

TEST(RiffWalk, ShortOrCutFmtIsNotUsable) {
  Bytes shortFmt = FmtBody(1, 8000, 8);
  // 14 bytes end just before bitsPerSample. The rate is still in the body, yet the format must
  // stay all zero, not half filled.
  shortFmt.resize(14);
  const auto walkShort = WalkChunks(Riff({Chunk("fmt ", shortFmt), Chunk("data", {1})}));
  EXPECT_TRUE(walkShort.hasFmt);
  EXPECT_FALSE(walkShort.fmtUsable);
  EXPECT_EQ(walkShort.format.samplesPerSec, 0u);
  EXPECT_EQ(walkShort.format.bitsPerSample, 0);

  // The 16 bytes present would be enough for the fields, but the header promises 40, so the chunk
  // counts as cut. The data found earlier is kept.
  const auto walkCut = WalkChunks(Riff({Chunk("data", {1}), Chunk("fmt ", FmtBody(1, 8000, 8), 40)}));
  EXPECT_TRUE(walkCut.fmtCutShort);
  EXPECT_FALSE(walkCut.fmtUsable);
  EXPECT_TRUE(walkCut.hasData);
}

TEST(RiffWalk, CopiesLongFmtWhole) {
  Bytes fmt = FmtBody(1, 8000, 8);
  // The size of the extra bytes, followed by those two bytes, which makes a body of 20 where the
  // plain one has 16.
  PutU16(fmt, 2);
  fmt.push_back(0xAB);
  fmt.push_back(0xCD);
  const auto walk = WalkChunks(Riff({Chunk("fmt ", fmt), Chunk("data", {1})}));
  ASSERT_TRUE(walk.fmtUsable);
  EXPECT_EQ(walk.fmtBody, fmt);
}

TEST(RiffWalk, PartialLastHeaderEndsTheWalk) {
  // A chunk header takes 8 bytes, so these are all the lengths of an incomplete one. From 4 on the
  // id is whole but the size is not.
  for (int extra = 1; extra <= 7; ++extra) {
    SCOPED_TRACE(extra);
    Bytes file = Riff({Chunk("fmt ", FmtBody(1, 8000, 8)), Chunk("data", {1, 2})});
    for (int i = 0; i < extra; ++i) file.push_back('z');
    const auto walk = WalkChunks(file);
    EXPECT_TRUE(walk.ok());
    EXPECT_EQ(walk.dataSize, 2u);
  }
}

TEST(RiffWalk, IgnoresTheRiffSizeField) {
  for (const std::uint32_t riffSize : {0u, 4u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(riffSize);
    Bytes file = CanonicalWav({1, 2, 3});
    // The size field sits at offsets 4 to 7, lowest byte first. Whatever it says, the walk must go
    // by the real length of the file.
    for (int i = 0; i < 4; ++i) file[4 + i] = std::uint8_t(riffSize >> (8 * i));
    const auto walk = WalkChunks(file);
    ASSERT_TRUE(walk.ok());
    EXPECT_EQ(walk.format.samplesPerSec, 8000u);
    EXPECT_EQ(walk.dataStart, 44u);
    EXPECT_EQ(walk.dataAvailable, 3u);
  }
}
