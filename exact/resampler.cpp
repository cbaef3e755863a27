// The libsoxr resampler of the exact path (see resampler.h).
#include "exact/resampler.h"

#include "exact/codec_libraries.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>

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
  const double ratio = double(tvcRateHz) / double(sound.RateHz);
  // The flushed output holds about length x ratio samples; a few more for the rounding.
  out.Samples.resize(static_cast<std::size_t>(std::ceil(double(sound.Samples.size()) * ratio)) + 16);
  const codecs::Soxr& soxr = codecs::SoxrApi();
  const soxr_io_spec_t io = soxr.io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
  const soxr_quality_spec_t quality = soxr.quality_spec(SOXR_VHQ, 0);
  soxr_error_t error = nullptr;
  const std::unique_ptr<std::remove_pointer_t<soxr_t>, decltype(soxr.destroy)> resampler(
      soxr.create(sound.RateHz, tvcRateHz, 1, &error, &io, &quality, nullptr), soxr.destroy);
  if (!resampler) throw std::runtime_error(std::string("libsoxr: ") + (error ? error : "no resampler"));

  // Fed piece by piece, so neither a DC-free copy of the whole sound nor libsoxr's own input
  // buffer grows with the file: at the decode limit those were megabytes of fresh pages on
  // every call. The offset goes before the filter: the filter sees silence before the first
  // sample and after the last, so an offset left in would ring there as a click, loud
  // enough to set the normalisation.
  std::size_t outDone = 0;
  // One call of libsoxr (in == nullptr: the end of the input); returns the samples it made.
  const auto step = [&](const float* in, std::size_t count, std::size_t& used) {
    std::size_t made = 0;
    error = soxr.process(resampler.get(), in, count, &used, out.Samples.data() + outDone,
                         out.Samples.size() - outDone, &made);
    if (error) throw std::runtime_error(std::string("libsoxr: ") + error);
    outDone += made;
    return made;
  };
  constexpr std::size_t PieceSamples = 8192;
  std::array<float, PieceSamples> piece;
  for (std::size_t start = 0; start < sound.Samples.size(); start += PieceSamples) {
    const std::size_t count = std::min(PieceSamples, sound.Samples.size() - start);
    for (std::size_t i = 0; i < count; ++i)
      piece[i] = static_cast<float>(double(sound.Samples[start + i]) - mean);
    for (std::size_t inDone = 0; inDone < count && outDone < out.Samples.size();) {
      std::size_t used = 0;
      const std::size_t made = step(piece.data() + inDone, count - inDone, used);
      if (used == 0 && made == 0) break;  // takes nothing more: never loop on it
      inDone += used;
    }
  }
  // What the filter still holds comes out.
  std::size_t unused = 0;
  while (outDone < out.Samples.size() && step(nullptr, 0, unused) > 0) {
  }
  out.Samples.resize(outDone);
  return out;
}

}  // namespace exact
