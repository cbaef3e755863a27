// The overview of real files: each thread opens the file and seeks to its share.
#include "exact/file_mono.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "support/files.h"
#include "support/scratch_dir.h"
#include "support/sound_writer.h"

namespace {

// The rate is fixed at the 8000 Hz the tone below is written with. The frame count comes from the
// caller, so an overview can be asked for even when there is no file to take it from.
exact::TSoundOverview OverviewOf(const std::filesystem::path& path, std::uint64_t frames, int threads) {
  return exact::BuildOverview(exact::FileMonoOpener(path), 8000, frames, threads);
}

}  // namespace

TEST(FileMono, ThreadsSeekingInAFileGiveWhatOneThreadReadingThroughGives) {
  testsupport::ScratchDir dir("file-mono");
  const std::filesystem::path path = dir.path() / "tone.flac";
  std::vector<float> tone = testsupport::Tone(300, 8000, 30.0, 0.5);
  for (std::size_t i = 0; i < tone.size(); ++i) tone[i] *= float(i) / float(tone.size());  // every bucket differs
  testsupport::WriteBytes(path, testsupport::WriteSound(SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 8000, 1, tone));

  // One thread reading straight through is the reference for the four that seek.
  const exact::TSoundOverview one = OverviewOf(path, tone.size(), 1);
  const exact::TSoundOverview four = OverviewOf(path, tone.size(), 4);
  EXPECT_TRUE(four.Complete);
  EXPECT_EQ(four.DecodedFrames, tone.size());
  ASSERT_EQ(four.Buckets.size(), one.Buckets.size());
  for (std::size_t i = 0; i < one.Buckets.size(); ++i) {
    // Compared exactly, not within a tolerance: a thread that started even a few frames off would
    // shift samples between buckets, and the rising tone makes that show.
    ASSERT_EQ(four.Buckets[i].Low, one.Buckets[i].Low) << i;
    ASSERT_EQ(four.Buckets[i].High, one.Buckets[i].High) << i;
  }
  float highest = 0;
  // Guards against two overviews that agree but are both wrong, such as all zeros. The ramp ends
  // just below 1, so the loudest peak stays close to the tone's 0.5.
  for (const exact::TPeak& peak : four.Buckets) highest = std::max(highest, peak.High);
  EXPECT_NEAR(highest, 0.5, 0.01);
}

TEST(FileMono, AFileThatCannotBeOpenedGivesAnEmptyOverview) {
  testsupport::ScratchDir dir("file-mono");
  // Nothing was written under this name. The failure to open must come back as an empty result,
  // not as an exception, even with 80000 frames promised.
  const exact::TSoundOverview overview = OverviewOf(dir.path() / "gone.flac", 80000, 4);
  EXPECT_EQ(overview.DecodedFrames, 0u);
  EXPECT_TRUE(overview.Buckets.empty());
}
