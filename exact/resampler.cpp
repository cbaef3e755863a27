// The libsoxr resampler of the exact path (see resampler.h).
#include "exact/resampler.h"

#include "exact/codec_libraries.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace exact {
namespace {

// Returns the mean of samples, their DC.
double MeasurePeaks(const std::vector<float>& samples, TResampledSound& out) {
  double sum = 0;
  double peak = 0;
  for (const float s : samples) {
    sum += s;
    peak = std::max(peak, std::fabs(double(s)));
  }
  const double mean = samples.empty() ? 0 : sum / double(samples.size());
  double swing = 0;
  for (const float s : samples) swing = std::max(swing, std::fabs(double(s) - mean));
  out.SourcePeak = peak;
  out.SourceSwingPeak = swing;
  return mean;
}

}  // namespace

TResampledSound Resample(const TDecodedSound& sound, std::uint32_t tvcRateHz) {
  TResampledSound out;
  out.RateHz = tvcRateHz;
  out.Cut = sound.Cut;
  const double mean = MeasurePeaks(sound.Samples, out);
  if (sound.Samples.empty() || sound.RateHz == 0 || tvcRateHz == 0) return out;
  // The offset goes before the filter: the filter sees silence before the first sample and
  // after the last, so an offset left in would ring there as a click, loud enough to set
  // the normalisation.
  std::vector<float> dcFree(sound.Samples.size());
  for (std::size_t i = 0; i < dcFree.size(); ++i) dcFree[i] = static_cast<float>(double(sound.Samples[i]) - mean);

  const double ratio = double(tvcRateHz) / double(sound.RateHz);
  // The flushed output holds about length x ratio samples; a few more for the rounding.
  out.Samples.resize(static_cast<std::size_t>(std::ceil(double(sound.Samples.size()) * ratio)) + 16);
  const codecs::Soxr& soxr = codecs::SoxrApi();
  const soxr_io_spec_t io = soxr.io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
  const soxr_quality_spec_t quality = soxr.quality_spec(SOXR_VHQ, 0);
  std::size_t outDone = 0;
  const soxr_error_t error =
      soxr.oneshot(sound.RateHz, tvcRateHz, 1, dcFree.data(), dcFree.size(), nullptr,
                   out.Samples.data(), out.Samples.size(), &outDone, &io, &quality, nullptr);
  if (error) throw std::runtime_error(std::string("libsoxr: ") + error);
  out.Samples.resize(outDone);
  return out;
}

}  // namespace exact
