// The exact pipeline (see exact_pipeline.h).
#include "exact/exact_pipeline.h"

#include <algorithm>

#include "exact/resampler.h"
#include "exact/sound_measure.h"

namespace exact {

TExactPipeline::TExactPipeline(TSoundDecoder decoder)
    : decoder_(std::move(decoder)), decoded_(NothingDecodedOf(decoder_.Info())) {}

TExactPipeline TExactPipeline::OpenFile(const std::filesystem::path& path) {
  return TExactPipeline(TSoundDecoder::OpenFile(path));
}

TExactPipeline TExactPipeline::OpenBytes(std::span<const std::uint8_t> bytes) {
  return TExactPipeline(TSoundDecoder::OpenBytes(bytes));
}

namespace {

// The frames of the part the request's output holds (the resampler's margin included).
std::uint64_t WantedFrames(const TExactRequest& request, std::uint32_t fileRateHz) {
  return std::min(request.Part.Count, FramesToDecode(request.Limit(), fileRateHz));
}

}  // namespace

TResampledSound MeasureAndResample(std::span<const float> mono, std::uint32_t fileRateHz,
                                   std::uint32_t tvcRateHz) {
  const TSoundMeasure measure = MeasureSound(mono);
  TResampledSound out;
  out.RateHz = tvcRateHz;
  out.SourcePeak = measure.Peak;
  out.SourceSwingPeak = measure.SwingPeak;
  out.Samples = Resample(mono, fileRateHz, tvcRateHz, measure.Mean);
  return out;
}

const TDecodedSound& TExactPipeline::Decoded(const TExactRequest& request) {
  if (request.Part.First != decodedFirst_) {
    decoder_.RestartAt(request.Part.First);
    decoded_ = NothingDecodedOf(decoder_.Info());
    decodedFirst_ = request.Part.First;
    partRead_ = false;
    resampledKey_.reset();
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

std::span<const float> TExactPipeline::TakenFrames(const TExactRequest& request) {
  const TDecodedSound& decoded = Decoded(request);
  const std::uint64_t wanted = WantedFrames(request, Info().RateHz);
  return std::span<const float>(decoded.Samples).first(std::min<std::uint64_t>(decoded.Samples.size(), wanted));
}

const TResampledSound& TExactPipeline::Resampled(const TExactRequest& request) {
  const std::span<const float> taken = TakenFrames(request);
  const TResampledKey key{request.Part, taken.size(), request.TvcRateHz};
  if (resampledKey_ == key) return resampled_;

  // Stages on the part's mono frames go here, before they are measured.
  resampled_ = MeasureAndResample(taken, Info().RateHz, request.TvcRateHz);
  // Truncated: the part goes on past the frames taken, in what was decoded or in the file.
  resampled_.Truncated = taken.size() < request.Part.Count && (taken.size() < decoded_.Samples.size() || decoded_.Truncated);
  resampledKey_ = key;
  ++runs_.resamples;
  return resampled_;
}

TExactResult TExactPipeline::Convert(const TExactRequest& request) {
  const TResampledSound& resampled = Resampled(request);
  ++runs_.conversions;
  return ConvertExact(resampled, request.Settings, request.Layout, request.MaxBytes);
}

}  // namespace exact
