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

std::vector<float> Resample(std::span<const float> samples, std::uint32_t fromHz,
                            std::uint32_t toHz, double offset) {
  std::vector<float> out;
  if (samples.empty() || fromHz == 0 || toHz == 0) return out;
  const double ratio = double(toHz) / double(fromHz);
  // The flushed output holds about length x ratio samples; a few more for the rounding.
  out.resize(static_cast<std::size_t>(std::ceil(double(samples.size()) * ratio)) + 16);
  const codecs::Soxr& soxr = codecs::SoxrApi();
  const soxr_io_spec_t io = soxr.io_spec(SOXR_FLOAT32_I, SOXR_FLOAT32_I);
  const soxr_quality_spec_t quality = soxr.quality_spec(SOXR_VHQ, 0);
  soxr_error_t error = nullptr;
  const std::unique_ptr<std::remove_pointer_t<soxr_t>, decltype(soxr.destroy)> resampler(
      soxr.create(fromHz, toHz, 1, &error, &io, &quality, nullptr), soxr.destroy);
  if (!resampler) throw std::runtime_error(std::string("libsoxr: ") + (error ? error : "no resampler"));

  // Fed piece by piece, so neither an offset-free copy of the whole sound nor libsoxr's own
  // input buffer grows with the input: at the decode limit those were megabytes of fresh
  // pages on every call.
  std::size_t outDone = 0;
  // One call of libsoxr (in == nullptr: the end of the input); returns the samples it made.
  const auto step = [&](const float* in, std::size_t count, std::size_t& used) {
    std::size_t made = 0;
    error = soxr.process(resampler.get(), in, count, &used, out.data() + outDone,
                         out.size() - outDone, &made);
    if (error) throw std::runtime_error(std::string("libsoxr: ") + error);
    outDone += made;
    return made;
  };
  constexpr std::size_t PieceSamples = 8192;
  std::array<float, PieceSamples> piece;
  for (std::size_t start = 0; start < samples.size(); start += PieceSamples) {
    const std::size_t count = std::min(PieceSamples, samples.size() - start);
    for (std::size_t i = 0; i < count; ++i)
      piece[i] = static_cast<float>(double(samples[start + i]) - offset);
    for (std::size_t inDone = 0; inDone < count && outDone < out.size();) {
      std::size_t used = 0;
      const std::size_t made = step(piece.data() + inDone, count - inDone, used);
      if (used == 0 && made == 0) break;  // takes nothing more: never loop on it
      inDone += used;
    }
  }
  // What the filter still holds comes out.
  std::size_t unused = 0;
  while (outDone < out.size() && step(nullptr, 0, unused) > 0) {
  }
  out.resize(outDone);
  return out;
}

}  // namespace exact
