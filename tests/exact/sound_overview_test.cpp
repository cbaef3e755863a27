/*
 * Checks how a sound's peak overview is built and then reduced to display columns, using sounds
 * held in memory. OpenerOf hands BuildOverview a factory instead of a reader, so several Memory
 * readers can exist at once, each with its own position over one shared vector. That vector must
 * outlive the build, because opener and readers hold only references to it. The result of one
 * thread that knows the true length is the yardstick for builds with more threads, refused seeks
 * or a wrong stated length.
 */
#include "exact/sound_overview.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <memory>
#include <vector>

using exact::BuildOverview;
using exact::TPeak;
using exact::TSoundOverview;

namespace {

// A sound in memory; seeking may be refused, reading may stop at a stop frame.
struct Memory final : exact::TSeekableMono {
  const std::vector<float>& frames;
  bool canSeek = true;
  std::uint64_t position = 0;
  // Shared by the readers of one opener, which may run on different threads, hence atomic. Null
  // means seeks are not counted.
  std::atomic<int>* seeks = nullptr;

  explicit Memory(const std::vector<float>& f) : frames(f) {}
  bool SeekFrame(std::uint64_t frame) override {
    // Counted before the refusal below, so a refused seek counts too.
    if (seeks) ++*seeks;
    // Seeking to exactly the end is allowed; the next read then returns 0.
    if (!canSeek || frame > frames.size()) return false;
    position = frame;
    return true;
  }
  std::size_t ReadMono(std::span<float> out) override {
    // SeekFrame and the reads keep position at or below the size, so this unsigned subtraction
    // cannot wrap.
    const std::size_t got = std::size_t(std::min<std::uint64_t>(out.size(), frames.size() - position));
    std::copy_n(frames.begin() + std::ptrdiff_t(position), got, out.begin());
    position += got;
    return got;
  }
};

// A ramp from -1 to 1 with a spike of +1 at frame 12345: every bucket differs.
std::vector<float> Ramp(std::size_t frames) {
  std::vector<float> s(frames);
  for (std::size_t i = 0; i < frames; ++i) s[i] = float(-1.0 + 2.0 * double(i) / double(frames));
  // On the bare ramp a bucket's extremes are its first and last frames. The spike puts one maximum
  // inside the sound, so looking only at a bucket's ends is not enough. Shorter ramps go without
  // it.
  if (frames > 12345) s[12345] = 1.0f;
  return s;
}

exact::TMonoOpener OpenerOf(const std::vector<float>& frames, bool canSeek = true,
                            std::atomic<int>* seeks = nullptr) {
  // The vector is captured by reference, so a temporary passed to OpenerOf would dangle by the
  // time the opener runs.
  return [&frames, canSeek, seeks] {
    auto sound = std::make_unique<Memory>(frames);
    sound->canSeek = canSeek;
    sound->seeks = seeks;
    return sound;
  };
}

// Compares floats exactly, since splitting the work must not change a single peak. The ASSERTs
// leave only this helper, not the calling test; the first one keeps the loop from indexing past
// the shorter list.
void ExpectSame(const TSoundOverview& a, const TSoundOverview& b) {
  ASSERT_EQ(a.Buckets.size(), b.Buckets.size());
  EXPECT_EQ(a.DecodedFrames, b.DecodedFrames);
  for (std::size_t i = 0; i < a.Buckets.size(); ++i) {
    ASSERT_EQ(a.Buckets[i].Low, b.Buckets[i].Low) << i;
    ASSERT_EQ(a.Buckets[i].High, b.Buckets[i].High) << i;
  }
}

TEST(SoundOverview, HoldsEachBucketsExtremesInBoundedMemory) {
  const std::vector<float> frames = Ramp(1'000'000);
  const TSoundOverview overview = BuildOverview(OpenerOf(frames), 44100, frames.size(), 1);
  EXPECT_TRUE(overview.Complete);
  EXPECT_LE(overview.Buckets.size(), exact::MaxOverviewBuckets);
  EXPECT_EQ(overview.DecodedFrames, frames.size());
  const std::uint64_t fpb = overview.FramesPerBucket;
  // The first bucket, the one holding the spike, and the last, which may cover fewer frames than
  // the others.
  for (const std::size_t b : {std::size_t(0), std::size_t(12345 / fpb), overview.Buckets.size() - 1}) {
    SCOPED_TRACE(b);
    const auto first = frames.begin() + std::ptrdiff_t(b * fpb);
    const auto end = frames.begin() + std::ptrdiff_t(std::min<std::uint64_t>((b + 1) * fpb, frames.size()));
    EXPECT_EQ(overview.Buckets[b].Low, *std::min_element(first, end));
    EXPECT_EQ(overview.Buckets[b].High, *std::max_element(first, end));
  }
}

TEST(SoundOverview, ThreadsSeekingToTheirSharesGiveWhatOneThreadGives) {
  // One frame more than a multiple of four, so four threads cannot get equal shares.
  const std::vector<float> frames = Ramp(300'001);
  const TSoundOverview one = BuildOverview(OpenerOf(frames), 8000, frames.size(), 1);
  std::atomic<int> seeks = 0;
  const TSoundOverview four = BuildOverview(OpenerOf(frames, true, &seeks), 8000, frames.size(), 4);
  EXPECT_EQ(seeks, 3);  // every share but the first
  ExpectSame(one, four);
  // Here SeekFrame always fails, and the overview must still match the one built by a single
  // thread.
  const TSoundOverview unseekable = BuildOverview(OpenerOf(frames, false), 8000, frames.size(), 4);
  ExpectSame(one, unseekable);
}

TEST(SoundOverview, EndsWhereTheSoundReallyEnds) {
  const std::vector<float> frames = Ramp(200'000);
  const TSoundOverview whole = BuildOverview(OpenerOf(frames), 8000, frames.size(), 1);
  struct Row {
    const char* name;
    std::uint64_t statedFrames;
  };
  // An estimated length (MP3) may be short or long of what decodes.
  for (const Row& row : {Row{"stated too short", 150'000}, Row{"stated too long", 260'000},
                         Row{"stated far too long", 900'000}}) {
    SCOPED_TRACE(row.name);
    const TSoundOverview overview = BuildOverview(OpenerOf(frames), 8000, row.statedFrames, 3);
    EXPECT_EQ(overview.DecodedFrames, frames.size());
    // Both sides are scaled by the frames really decoded, not the stated count, so column c covers
    // the same frames in each. A column is 200,000 / 100 = 2,000 frames, over which the ramp rises
    // 0.02; the tolerance is thus one column's rise.
    const auto columns = exact::OverviewColumns(overview, 100, overview.DecodedFrames);
    const auto expected = exact::OverviewColumns(whole, 100, whole.DecodedFrames);
    for (std::size_t c = 0; c < columns.size(); ++c) {
      EXPECT_NEAR(columns[c].Low, expected[c].Low, 0.02) << c;
      EXPECT_NEAR(columns[c].High, expected[c].High, 0.02) << c;
    }
  }
}

TEST(SoundOverview, StopsWhenCancelled) {
  const std::vector<float> frames = Ramp(100'000);
  std::stop_source stop;
  // Requested before the build starts, so the outcome does not depend on timing: no frame may be
  // counted as done.
  stop.request_stop();
  exact::TOverviewProgress progress;
  const TSoundOverview overview =
      BuildOverview(OpenerOf(frames), 8000, frames.size(), 2, stop.get_token(), &progress);
  EXPECT_FALSE(overview.Complete);
  EXPECT_EQ(progress.FramesDone, 0u);
}

TEST(SoundOverview, ColumnsSpanTheirFramesOrStayFlatPastTheSound) {
  TSoundOverview overview;
  overview.RateHz = 10;
  overview.FramesPerBucket = 2;
  overview.Buckets = {{-0.1f, 0.1f}, {-0.5f, 0.2f}, {-0.3f, 0.9f}, {0.0f, 0.4f}};
  overview.DecodedFrames = 8;
  struct Row {
    const char* name;
    int columnCount;
    std::uint64_t shownFrames;
    std::vector<TPeak> columns;
  };
  // Worked by hand over 4 buckets of 2 frames. With 2 columns for 8 frames, column 0 covers
  // buckets 0 and 1: low min(-0.1, -0.5) = -0.5, high max(0.1, 0.2) = 0.2. With 16 frames shown in
  // 4 columns, columns 2 and 3 start at frame 8 or later, where nothing was decoded, and keep the
  // default peak.
  const Row rows[] = {
      {"one column per bucket", 4, 8, {{-0.1f, 0.1f}, {-0.5f, 0.2f}, {-0.3f, 0.9f}, {0.0f, 0.4f}}},
      {"two buckets per column", 2, 8, {{-0.5f, 0.2f}, {-0.3f, 0.9f}}},
      {"a column per frame repeats its bucket", 4, 4, {{-0.1f, 0.1f}, {-0.1f, 0.1f}, {-0.5f, 0.2f}, {-0.5f, 0.2f}}},
      {"past the decoded frames", 4, 16, {{-0.5f, 0.2f}, {-0.3f, 0.9f}, {}, {}}},
      {"no width", 0, 8, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto columns = exact::OverviewColumns(overview, row.columnCount, row.shownFrames);
    ASSERT_EQ(columns.size(), row.columns.size());
    for (std::size_t c = 0; c < columns.size(); ++c) {
      EXPECT_EQ(columns[c].Low, row.columns[c].Low) << c;
      EXPECT_EQ(columns[c].High, row.columns[c].High) << c;
    }
  }
}

}  // namespace
