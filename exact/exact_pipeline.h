// The exact conversion of one sound file, stage by stage, for the command line and the
// window alike. Each stage's result is kept, so a caller that changes a setting repeats only
// the stages after it:
//   open      header only: format, rate, channels, length (Info); refusals come here
//   read      the frames of the request's Part from its first on (a seek, then reads),
//             mixed down to mono, as many as its output limit holds; a later request that
//             needs more decodes on from there
//   shape     silence trimmed, the cut at the byte budget, the fades (ShapePart); again
//             when the part, the budget, the rate, the layout or the shaping changes, and
//             while silence is trimmed also when the settings that judge it do
//   measure   mean and peaks of the shaped frames, then
//   resample  to the TVC rate, the mean removed on the way in (MeasureAndResample,
//             resample_stage.h); after each shape
//   quantise  levels, layout and quality figures (ConvertExact); every Convert
// A stage that conditions the resampled sound goes before quantise, in Convert(). One
// thread at a time; separate pipelines on separate threads.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>

#include "conversion/digi_layout.h"
#include "exact/decode_limit.h"
#include "exact/decoded_sound.h"
#include "exact/exact_conversion.h"
#include "exact/frame_range.h"
#include "exact/part_shaping.h"
#include "exact/quantiser.h"
#include "exact/resample_stage.h"
#include "exact/resampled_sound.h"
#include "exact/sound_decoder.h"

namespace exact {

// What one conversion asks for.
struct TExactRequest {
  TFrameRange Part;  // the frames of the file it converts; by default all of them
  // The output limit: the most bytes of digi data the result may take.
  std::uint32_t MaxBytes = MaxBudgetBytes;
  TPartSettings Shaping;  // silence trimmed, longer fades
  std::uint32_t TvcRateHz = 2000;
  conversion::TLayoutSettings Layout;
  TExactSettings Settings;

  // How many of Part's frames the output holds.
  TDecodeLimit Limit() const { return {TvcRateHz, Layout.DigiType, MaxBytes}; }
};

class TExactPipeline {
 public:
  // How often each stage has run since the open.
  struct TStageRuns {
    int reads = 0;        // calls that decoded frames
    int shapes = 0;
    int resamples = 0;
    int conversions = 0;
  };

  // The open stage: loads libsndfile and libsoxr, reads the header, decodes nothing.
  // Throws DecodeError (LibraryMissing) and what TSoundDecoder::OpenFile / OpenBytes throw
  // (bytes must outlive the pipeline).
  static TExactPipeline OpenFile(const std::filesystem::path& path);
  static TExactPipeline OpenBytes(std::span<const std::uint8_t> bytes);

  const TSoundInfo& Info() const { return decoder_.Info(); }

  // The read stage for request: the decoded frames of its Part, at least as many as its
  // limit takes (more when an earlier request needed more). Throws what
  // TSoundDecoder::ReadInto throws (DecodeError when the part holds no frame, as for a
  // part that starts past the sound's end).
  const TDecodedSound& Decoded(const TExactRequest& request);
  // What the reads so far have decoded (of the last request's part); nothing before a read.
  // Trimming a silence longer than the widest output lets go of the frames before it.
  const TDecodedSound& DecodedSoFar() const { return decoded_; }

  // The shape stage for request: the frames it converts, at the file's rate. Throws what
  // Decoded throws.
  const TShapedPart& Shaped(const TExactRequest& request);
  // What the shape stage made last; nothing before it first ran.
  const TShapedPart& ShapedSoFar() const { return shaped_; }

  // The measure and resample stages for request, kept until the shape stage runs again.
  // Throws what Shaped and Resample throw.
  const TResampledSound& Resampled(const TExactRequest& request);

  // The whole conversion for request. Throws what Resampled throws.
  TExactResult Convert(const TExactRequest& request);

  const TStageRuns& StageRuns() const { return runs_; }

 private:
  explicit TExactPipeline(TSoundDecoder decoder);

  // Appends up to count decoded frames from frame next on to mono, decoding on where the
  // frames held end; returns how many (fewer: the file ended). For the shape stage, which
  // reads the part in order from its first frame.
  std::size_t ReadOn(std::uint64_t& next, std::size_t count, std::vector<float>& mono);

  TSoundDecoder decoder_;
  TDecodedSound decoded_;          // frames from decodedFirst_ on
  std::uint64_t decodedFirst_ = 0;
  bool partRead_ = false;          // decoded_ has been read into since the part began
  // What the kept shaped part was made of.
  struct TShapeKey {
    TFrameRange part;
    std::uint32_t maxBytes = 0;
    std::uint32_t tvcRateHz = 0;
    int digiType = 0;
    TPartSettings shaping;
    std::optional<TExactSettings> judging;  // while silence is trimmed: what judges it
    bool operator==(const TShapeKey&) const = default;
  };
  std::optional<TShapeKey> shapeKey_;
  TShapedPart shaped_;
  bool resampledCurrent_ = false;  // resampled_ is of shaped_
  TResampledSound resampled_;
  TStageRuns runs_;
};

}  // namespace exact
