// Building and reading an overview (see sound_overview.h).
#include "exact/sound_overview.h"

#include <algorithm>
#include <limits>
#include <thread>

namespace exact {
namespace {

// Frames asked for per read. Stop is checked and progress moves once per piece, so this also sets
// how quickly a cancel takes effect.
constexpr std::size_t PieceFrames = 4096;

// Bucket peaks start empty (Low above High) until a frame lands in them.
constexpr TPeak EmptyPeak{std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest()};

// One thread's share: buckets [firstBucket, endBucket) of the overview; the last share
// (endBucket none) reads on to the end of the file, into buckets of its own past the rest.
struct Share {
  // Shares meet on bucket boundaries, so no two threads write the same bucket and the peaks need
  // no lock.
  std::uint64_t firstBucket = 0;
  std::uint64_t endBucket = 0;
  bool last = false;
  std::vector<TPeak> extra;        // the last share's buckets past the stated length
  // Stays 0 when nothing was read, which leaves the maximum taken over the shares unaffected.
  std::uint64_t endFrame = 0;      // one past the last frame read
};

// Fills the share's buckets in place. overview.Buckets must keep its size while threads run, since
// growing it could move the peaks under another thread; frames past it go to share.extra.
void ReadShare(const TMonoOpener& open, TSoundOverview& overview, Share& share,
               const std::stop_token& stop, TOverviewProgress* progress) {
  const std::uint64_t fpb = overview.FramesPerBucket;
  const std::uint64_t firstFrame = share.firstBucket * fpb;
  const std::uint64_t endFrame = share.last ? UINT64_MAX : share.endBucket * fpb;
  std::vector<float> piece(PieceFrames);
  // An exception leaving a thread's function would end the program, so failures in opening or
  // reading stop here. Peaks already gathered are kept.
  try {
    std::unique_ptr<TSeekableMono> sound = open();
    if (!sound) return;
    std::uint64_t frame = 0;
    if (firstFrame > 0 && !sound->SeekFrame(firstFrame)) {
      // No seek: read up to the share from the start.
      sound = open();
      if (!sound) return;
      while (frame < firstFrame && !stop.stop_requested()) {
        const std::size_t ask = std::size_t(std::min<std::uint64_t>(PieceFrames, firstFrame - frame));
        const std::size_t got = sound->ReadMono({piece.data(), ask});
        frame += got;
        if (got < ask) return;
      }
    }
    // After a stop during the skip, frame may not have got this far, but the loop below then reads
    // nothing.
    frame = firstFrame;
    while (frame < endFrame && !stop.stop_requested()) {
      const std::size_t ask = std::size_t(std::min<std::uint64_t>(PieceFrames, endFrame - frame));
      const std::size_t got = sound->ReadMono({piece.data(), ask});
      for (std::size_t i = 0; i < got; ++i) {
        const std::uint64_t bucket = (frame + i) / fpb;
        TPeak* peak = nullptr;
        if (bucket < overview.Buckets.size()) {
          peak = &overview.Buckets[bucket];
        } else {
          const std::size_t extraIndex = std::size_t(bucket - overview.Buckets.size());
          // New buckets must be EmptyPeak: a {0, 0} one would pull the peaks of an all-positive or
          // all-negative bucket to 0.
          if (extraIndex >= share.extra.size()) share.extra.resize(extraIndex + 1, EmptyPeak);
          peak = &share.extra[extraIndex];
        }
        // With the stored peak as first argument, a NaN sample compares false and leaves it
        // unchanged.
        peak->Low = std::min(peak->Low, piece[i]);
        peak->High = std::max(peak->High, piece[i]);
      }
      frame += got;
      share.endFrame = frame;
      // Relaxed is enough: the counter publishes no other data. Frames skipped after a failed seek
      // are not counted.
      if (progress) progress->FramesDone.fetch_add(got, std::memory_order_relaxed);
      if (got < ask) return;
    }
  } catch (...) {
    // An unreadable share stays empty, as damage leaves the rest of a file.
  }
}

}  // namespace

TSoundOverview BuildOverview(const TMonoOpener& open, std::uint32_t rateHz, std::uint64_t fileFrames,
                             int threadCount, std::stop_token stop, TOverviewProgress* progress) {
  TSoundOverview overview;
  overview.RateHz = rateHz;
  // Rounded up to keep within the limit: 1,000,000 frames give 62 per bucket and 16,130 buckets,
  // where 61 would need 16,394.
  overview.FramesPerBucket = std::max<std::uint64_t>(1, (fileFrames + MaxOverviewBuckets - 1) / MaxOverviewBuckets);
  const std::uint64_t bucketCount = (fileFrames + overview.FramesPerBucket - 1) / overview.FramesPerBucket;
  overview.Buckets.assign(static_cast<std::size_t>(bucketCount), EmptyPeak);

  // At most one share per bucket, and at least one share even for a stated length of 0.
  const std::uint64_t shareCount =
      std::clamp<std::uint64_t>(std::uint64_t(std::max(threadCount, 1)), 1, std::max<std::uint64_t>(bucketCount, 1));
  std::vector<Share> shares(static_cast<std::size_t>(shareCount));
  for (std::uint64_t i = 0; i < shareCount; ++i) {
    // Each share ends where the next begins: 10 buckets over 4 shares split at 0, 2, 5, 7 and 10.
    shares[i].firstBucket = bucketCount * i / shareCount;
    shares[i].endBucket = bucketCount * (i + 1) / shareCount;
    shares[i].last = i + 1 == shareCount;
  }
  {
    // Leaving this scope joins the threads, so the merging below reads finished shares. The
    // calling thread takes share 0 itself.
    std::vector<std::jthread> threads;
    for (std::size_t i = 1; i < shares.size(); ++i)
      threads.emplace_back([&, i] { ReadShare(open, overview, shares[i], stop, progress); });
    ReadShare(open, overview, shares[0], stop, progress);
  }

  Share& last = shares.back();
  // Extra bucket 0 follows the last stated bucket, so appending puts each at its right index.
  overview.Buckets.insert(overview.Buckets.end(), last.extra.begin(), last.extra.end());
  for (const Share& share : shares) overview.DecodedFrames = std::max(overview.DecodedFrames, share.endFrame);
  // Drops stated buckets that lie wholly past the last decoded frame.
  overview.Buckets.resize(static_cast<std::size_t>(
      (overview.DecodedFrames + overview.FramesPerBucket - 1) / overview.FramesPerBucket));
  for (TPeak& peak : overview.Buckets) {
    // Still empty, as in a share that failed: shown as silence.
    if (peak.Low > peak.High) peak = {};
  }
  // Tells only of cancelling; a share that could not be read does not clear it.
  overview.Complete = !stop.stop_requested();
  return overview;
}

std::vector<TPeak> OverviewColumns(const TSoundOverview& overview, int columnCount,
                                   std::uint64_t shownFrames) {
  std::vector<TPeak> columns(static_cast<std::size_t>(std::max(columnCount, 0)));
  if (columns.empty() || shownFrames == 0) return columns;
  const std::uint64_t fpb = overview.FramesPerBucket;
  for (std::size_t c = 0; c < columns.size(); ++c) {
    const std::uint64_t first = shownFrames * c / columns.size();
    // At least one frame per column: 3 frames over 6 columns show each frame twice.
    const std::uint64_t end = std::max(first + 1, shownFrames * (c + 1) / columns.size());
    const std::uint64_t firstBucket = first / fpb;
    // Rounded up to take in a partly covered bucket: at 62 frames per bucket, frames 100 to 200
    // use buckets 1 to 3, so neighbouring columns may share one.
    const std::uint64_t endBucket = std::min<std::uint64_t>((end + fpb - 1) / fpb, overview.Buckets.size());
    if (firstBucket >= endBucket) continue;
    TPeak peak = overview.Buckets[firstBucket];
    for (std::uint64_t b = firstBucket + 1; b < endBucket; ++b) {
      peak.Low = std::min(peak.Low, overview.Buckets[b].Low);
      peak.High = std::max(peak.High, overview.Buckets[b].High);
    }
    columns[c] = peak;
  }
  return columns;
}

}  // namespace exact
