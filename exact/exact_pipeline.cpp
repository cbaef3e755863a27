// The exact pipeline (see exact_pipeline.h).
#include "exact/exact_pipeline.h"

#include <algorithm>

#include "exact/codec_libraries.h"
#include "exact/resampler.h"
#include "exact/silence_trim.h"
#include "exact/sound_measure.h"

namespace exact {

TExactPipeline::TExactPipeline(TSoundDecoder decoder)
    : decoder_(std::move(decoder)), decoded_(NothingDecodedOf(decoder_.Info())) {}

// Both libraries before the file: a missing one is refused before anything is said of the
// sound, not at the first conversion after its format has been shown.
TExactPipeline TExactPipeline::OpenFile(const std::filesystem::path& path) {
  codecs::LoadBoth();
  return TExactPipeline(TSoundDecoder::OpenFile(path));
}

TExactPipeline TExactPipeline::OpenBytes(std::span<const std::uint8_t> bytes) {
  codecs::LoadBoth();
  return TExactPipeline(TSoundDecoder::OpenBytes(bytes));
}

namespace {

// The frames of the part the request's output holds (the resampler's margin included).
std::uint64_t WantedFrames(const TExactRequest& request, std::uint32_t fileRateHz) {
  return std::min(request.Part.Count, FramesToDecode(request.Limit(), fileRateHz));
}

}  // namespace

const TDecodedSound& TExactPipeline::Decoded(const TExactRequest& request) {
  if (request.Part.First != decodedFirst_) {
    decoder_.RestartAt(request.Part.First);
    decoded_ = NothingDecodedOf(decoder_.Info());
    decodedFirst_ = request.Part.First;
    partRead_ = false;
  }
  const std::uint64_t wanted = WantedFrames(request, Info().RateHz);
  // Read when more is wanted and the file may hold it; the part's first read always, so
  // that a part with no frame is refused.
  if ((decoded_.Samples.size() < wanted && decoded_.Truncated) || !partRead_) {
    decoder_.ReadInto(decoded_, wanted);
    partRead_ = true;
    ++runs_.reads;
  }
  return decoded_;
}

std::size_t TExactPipeline::ReadOn(std::uint64_t& next, std::size_t count, std::vector<float>& mono) {
  std::vector<float>& held = decoded_.Samples;
  const std::uint64_t wantedEnd = next + count;
  if (wantedEnd > decodedFirst_ + held.size() && decoded_.Truncated) {
    // Frames the part has moved past go once holding them would pass what the widest
    // output holds: a long trimmed silence then costs no more memory than a short one.
    const std::uint64_t widest = FramesToDecode(TDecodeLimit{}, Info().RateHz);
    if (wantedEnd - decodedFirst_ > widest && next > decodedFirst_) {
      held.erase(held.begin(), held.begin() + static_cast<std::ptrdiff_t>(next - decodedFirst_));
      decodedFirst_ = next;
    }
    decoder_.ReadInto(decoded_, wantedEnd - decodedFirst_);
    ++runs_.reads;
  }
  const std::uint64_t from = next - decodedFirst_;
  const std::size_t got = from < held.size() ? std::min<std::size_t>(count, held.size() - from) : 0;
  const auto begin = held.begin() + static_cast<std::ptrdiff_t>(from);
  mono.insert(mono.end(), begin, begin + static_cast<std::ptrdiff_t>(got));
  next += got;
  return got;
}

const TShapedPart& TExactPipeline::Shaped(const TExactRequest& request) {
  TShapeKey key{request.Part, request.MaxBytes, request.TvcRateHz, request.Layout.DigiType, request.Shaping, {}};
  if (request.Shaping.TrimSilence) key.judging = SilenceJudging(request.Settings);
  if (shapeKey_ == key) return shaped_;

  const TDecodedSound& decoded = Decoded(request);
  TPartFrame frame;
  frame.FileRateHz = Info().RateHz;
  frame.TvcRateHz = request.TvcRateHz;
  frame.DigiType = request.Layout.DigiType;
  frame.MaxBytes = request.MaxBytes;
  frame.FirstFrame = request.Part.First;
  if (request.Part.Count <= UINT64_MAX - request.Part.First) frame.EndFrame = request.Part.First + request.Part.Count;
  frame.FileFrames = decoded.FileFrames;
  shapeKey_.reset();
  resampledCurrent_ = false;
  std::uint64_t next = request.Part.First;
  shaped_ = ShapePart([&](std::size_t count, std::vector<float>& mono) { return ReadOn(next, count, mono); },
                      frame, request.Shaping, request.Settings);
  shapeKey_ = key;
  ++runs_.shapes;
  return shaped_;
}

const TResampledSound& TExactPipeline::Resampled(const TExactRequest& request) {
  const TShapedPart& shaped = Shaped(request);
  if (resampledCurrent_) return resampled_;
  resampled_ = MeasureAndResample(shaped.Samples, Info().RateHz, request.TvcRateHz);
  // Truncated: the part goes on past what the budget holds.
  resampled_.Truncated = shaped.BudgetCut;
  resampledCurrent_ = true;
  ++runs_.resamples;
  return resampled_;
}

TExactResult TExactPipeline::Convert(const TExactRequest& request) {
  const TResampledSound& resampled = Resampled(request);
  ++runs_.conversions;
  return ConvertExact(resampled, request.Settings, request.Layout, request.MaxBytes);
}

}  // namespace exact
