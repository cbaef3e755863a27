// The exact conversion of one sound file, stage by stage, for the command line and the
// window alike. Each stage's result is kept, so a caller that changes a setting repeats only
// the stages after it:
//   open      header only: format, rate, channels, length (Info); refusals come here
//   read      the frames of the request's Part, as many as its output limit holds, mixed
//             down to mono; a later request that needs more decodes on from there
//   measure   mean and peaks of the frames taken (MeasureSound)
//   resample  to the TVC rate, the mean removed on the way in (Resample); kept per rate
//   quantise  levels, layout and quality figures (ConvertExact); every Convert
// A stage that works on the mono frames of the part (trimming, fades) goes between read and
// measure, in Resampled(); one that conditions the resampled sound goes before quantise, in
// Convert(). One thread at a time; separate pipelines on separate threads.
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
#include "exact/quantiser.h"
#include "exact/resampled_sound.h"
#include "exact/sound_decoder.h"

namespace exact {

// What one conversion asks for.
struct TExactRequest {
  TFrameRange Part;  // the frames of the file it converts; by default all of them
  // The output limit: the most bytes of digi data the result may take.
  std::uint32_t MaxBytes = MaxBudgetBytes;
  std::uint32_t TvcRateHz = 2000;
  conversion::TLayoutSettings Layout;
  TExactSettings Settings;

  // How many of Part's frames the output holds.
  TDecodeLimit Limit() const { return {TvcRateHz, Layout.DigiType, MaxBytes}; }
};

// The measure and resample stages on mono frames at fileRateHz, as Resampled() runs them
// (Truncated left false). Throws what Resample throws.
TResampledSound MeasureAndResample(std::span<const float> mono, std::uint32_t fileRateHz,
                                   std::uint32_t tvcRateHz);

class TExactPipeline {
 public:
  // How often each stage has run since the open.
  struct TStageRuns {
    int reads = 0;        // calls that decoded frames
    int resamples = 0;
    int conversions = 0;
  };

  // The open stage: reads the header, decodes nothing. Throws what
  // TSoundDecoder::OpenFile / OpenBytes throw (bytes must outlive the pipeline).
  static TExactPipeline OpenFile(const std::filesystem::path& path);
  static TExactPipeline OpenBytes(std::span<const std::uint8_t> bytes);

  const TSoundInfo& Info() const { return decoder_.Info(); }

  // The read stage for request: the decoded frames of its Part, at least as many as its
  // limit takes (more when an earlier request needed more). Throws what
  // TSoundDecoder::ReadInto throws (DecodeError when the part holds no frame).
  const TDecodedSound& Decoded(const TExactRequest& request);
  // What the reads so far have decoded (of the last request's part); nothing before a read.
  const TDecodedSound& DecodedSoFar() const { return decoded_; }
  // Of Decoded(request), the frames the request converts.
  std::span<const float> TakenFrames(const TExactRequest& request);

  // The measure and resample stages for request, kept until a request differs in its part,
  // its frames or its TVC rate. Throws what Decoded and Resample throw.
  const TResampledSound& Resampled(const TExactRequest& request);

  // The whole conversion for request. Throws what Resampled throws.
  TExactResult Convert(const TExactRequest& request);

  const TStageRuns& StageRuns() const { return runs_; }

 private:
  explicit TExactPipeline(TSoundDecoder decoder);

  TSoundDecoder decoder_;
  TDecodedSound decoded_;          // of the part starting at decodedFirst_
  std::uint64_t decodedFirst_ = 0;
  bool partRead_ = false;          // decoded_ has been read into since the part began
  // The kept resampled sound and what it was made of.
  struct TResampledKey {
    TFrameRange part;
    std::size_t frames = 0;
    std::uint32_t tvcRateHz = 0;
    bool operator==(const TResampledKey&) const = default;
  };
  std::optional<TResampledKey> resampledKey_;
  TResampledSound resampled_;
  TStageRuns runs_;
};

}  // namespace exact
