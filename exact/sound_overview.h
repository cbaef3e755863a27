// A compact picture of a whole sound for a timeline: the lowest and highest mono sample of
// each bucket of frames, at most MaxOverviewBuckets buckets whatever the sound's length.
// Built by several threads, each seeking to its own share of the file; cancellable. It
// knows no window and no codec: the caller hands over a way to open the sound.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <stop_token>
#include <vector>

namespace exact {

struct TPeak {
  float Low = 0;   // lowest sample, full scale -1..1
  float High = 0;  // highest sample
};

// A mono sound read frame by frame. Each thread opens its own.
class TSeekableMono {
 public:
  virtual ~TSeekableMono() = default;
  // Moves to frame (of the file); false when the file cannot seek there.
  virtual bool SeekFrame(std::uint64_t frame) = 0;
  // Reads up to out.size() mono frames into out; returns how many. Fewer: the end, or damage.
  virtual std::size_t ReadMono(std::span<float> out) = 0;
};

// Opens the sound afresh, at its first frame. May throw; a share whose open throws stays empty.
using TMonoOpener = std::function<std::unique_ptr<TSeekableMono>()>;

inline constexpr std::size_t MaxOverviewBuckets = 16384;

struct TSoundOverview {
  std::uint32_t RateHz = 0;
  std::uint64_t FramesPerBucket = 1;
  std::vector<TPeak> Buckets;      // bucket i covers frames [i, i + 1) x FramesPerBucket
  std::uint64_t DecodedFrames = 0;  // frames really decoded: where the timeline ends
  bool Complete = false;            // false: cancelled before every share was read

  double DurationSeconds() const { return RateHz ? double(DecodedFrames) / RateHz : 0.0; }
};

// Read by other threads while a build runs: for a progress bar.
struct TOverviewProgress {
  std::atomic<std::uint64_t> FramesDone{0};
};

// Reads the sound of fileFrames frames (as the file states it; a file may hold fewer or,
// for an estimated length, more: the last share reads on to the real end) at rateHz with
// threadCount threads. A share whose seek fails reads from the start up to it. Stops soon
// after stop is requested; the overview is then not Complete.
TSoundOverview BuildOverview(const TMonoOpener& open, std::uint32_t rateHz, std::uint64_t fileFrames,
                             int threadCount, std::stop_token stop = {},
                             TOverviewProgress* progress = nullptr);

// The lowest and highest sample of each of columnCount columns over frames [0, shownFrames):
// what a timeline of that width draws. Columns past the decoded frames are {0, 0}.
std::vector<TPeak> OverviewColumns(const TSoundOverview& overview, int columnCount,
                                   std::uint64_t shownFrames);

}  // namespace exact
