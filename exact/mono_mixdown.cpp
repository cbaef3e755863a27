// The mixdown (see mono_mixdown.h).
#include "exact/mono_mixdown.h"

#include <algorithm>
#include <bit>

namespace exact {
namespace {

// v, or 0 when v is NaN or infinite (all exponent bits set); bad counts the latter.
inline float FiniteOrSilence(float v, std::uint32_t& bad) {
  // A count, not a bool: GCC vectorises the loops below only so.
  const std::uint32_t nonFinite = (std::bit_cast<std::uint32_t>(v) & 0x7F800000u) == 0x7F800000u;
  bad += nonFinite;
  return nonFinite ? 0.0f : v;
}

inline float Bounded(float v) { return std::clamp(v, -MaxMonoMagnitude, MaxMonoMagnitude); }

}  // namespace

std::uint64_t MixDown(std::span<const float> interleaved, int channels, float* mono) {
  const std::size_t frames = interleaved.size() / std::size_t(channels);
  const float* in = interleaved.data();
  std::uint32_t bad = 0;  // a caller's piece holds far fewer than 2^32 samples
  if (channels == 1) {
    for (std::size_t f = 0; f < frames; ++f) mono[f] = Bounded(FiniteOrSilence(in[f], bad));
  } else if (channels == 2) {
    // Two floats' sum halved is the double mean rounded once: the same value.
    for (std::size_t f = 0; f < frames; ++f) {
      const float sum = FiniteOrSilence(in[2 * f], bad) + FiniteOrSilence(in[2 * f + 1], bad);
      mono[f] = Bounded(sum * 0.5f);
    }
  } else {
    for (std::size_t f = 0; f < frames; ++f) {
      double sum = 0;
      for (int c = 0; c < channels; ++c) sum += FiniteOrSilence(in[f * std::size_t(channels) + std::size_t(c)], bad);
      mono[f] = Bounded(static_cast<float>(sum / channels));
    }
  }
  return bad;
}

}  // namespace exact
