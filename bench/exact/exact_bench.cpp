// Speed of the exact path in process on 10 s of 44100 Hz 16-bit stereo decoded from memory
// to 8000 Hz one level per byte, stage by stage, beside the designed conversion of the
// same sound as an 8-bit WAV. Run by hand, never in CI.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "conversion/digi_converter.h"
#include "conversion/rate_rules.h"
#include "conversion/sample_input.h"
#include "exact/exact_conversion.h"
#include "exact/sound_decoder.h"
#include "support/sound_writer.h"

namespace {

constexpr int FileRateHz = 44100;
constexpr double Seconds = 10;
constexpr std::uint32_t TvcRateHz = 8000;
const exact::TDecodeLimit Limit{TvcRateHz, 1};
const conversion::TLayoutSettings Layout{1, 2, true};

// Two tones and a slow sweep, different in the two channels.
const std::vector<float>& Sound() {
  static const std::vector<float> frames = [] {
    const auto n = std::size_t(Seconds * FileRateHz);
    std::vector<float> f(2 * n);
    for (std::size_t i = 0; i < n; ++i) {
      const double t = double(i) / FileRateHz;
      f[2 * i] = float(0.4 * std::sin(2 * M_PI * 440 * t) + 0.2 * std::sin(2 * M_PI * 3000 * t));
      f[2 * i + 1] = float(0.5 * std::sin(2 * M_PI * (200 + 100 * t) * t));
    }
    return f;
  }();
  return frames;
}

const std::vector<std::uint8_t>& File16() {
  static const auto bytes =
      testsupport::WriteSound(SF_FORMAT_WAV | SF_FORMAT_PCM_16, FileRateHz, 2, Sound());
  return bytes;
}

const std::vector<std::uint8_t>& File8() {
  static const auto bytes =
      testsupport::WriteSound(SF_FORMAT_WAV | SF_FORMAT_PCM_U8, FileRateHz, 2, Sound());
  return bytes;
}

// The whole exact path: decode from memory, resample, quantise, lay out, figures.
void BM_ExactWhole(benchmark::State& state) {
  for (auto _ : state) {
    const auto sound = exact::DecodeSoundBytes(File16(), Limit);
    const auto result = exact::ConvertExact(exact::Resample(sound, TvcRateHz), {}, Layout);
    benchmark::DoNotOptimize(result.Image.FDigiData.data());
  }
}
BENCHMARK(BM_ExactWhole)->Unit(benchmark::kMillisecond);

void BM_ExactDecode(benchmark::State& state) {
  for (auto _ : state) {
    const auto sound = exact::DecodeSoundBytes(File16(), Limit);
    benchmark::DoNotOptimize(sound.Samples.data());
  }
}
BENCHMARK(BM_ExactDecode)->Unit(benchmark::kMillisecond);

// A rate change: the cached decoded sound resampled again.
void BM_ExactResample(benchmark::State& state) {
  const auto sound = exact::DecodeSoundBytes(File16(), Limit);
  for (auto _ : state) {
    const auto resampled = exact::Resample(sound, TvcRateHz);
    benchmark::DoNotOptimize(resampled.Samples.data());
  }
}
BENCHMARK(BM_ExactResample)->Unit(benchmark::kMillisecond);

// A gain change: the cached resampled sound quantised, laid out and measured again.
void BM_ExactRequantise(benchmark::State& state) {
  const auto resampled = exact::Resample(exact::DecodeSoundBytes(File16(), Limit), TvcRateHz);
  int gainStep = 0;
  for (auto _ : state) {
    exact::TExactSettings settings;
    settings.GainStep = gainStep++ % 41;
    const auto result = exact::ConvertExact(resampled, settings, Layout);
    benchmark::DoNotOptimize(result.Image.FDigiData.data());
  }
}
BENCHMARK(BM_ExactRequantise)->Unit(benchmark::kMillisecond);

// The weighted quantiser on the longest output, DigiType 0's 131070 levels, with the rest
// of a gain change around it: the window's budget for a gain change is 2 ms.
void BM_ExactRequantiseLongestWeighted(benchmark::State& state) {
  const exact::TDecodeLimit limit{TvcRateHz, 0};
  const auto file = testsupport::WriteSound(SF_FORMAT_WAV | SF_FORMAT_PCM_16, FileRateHz, 2, [] {
    std::vector<float> longer;
    while (longer.size() < std::size_t(2 * 17 * FileRateHz)) longer.insert(longer.end(), Sound().begin(), Sound().end());
    return longer;
  }());
  const auto resampled = exact::Resample(exact::DecodeSoundBytes(file, limit), TvcRateHz);
  exact::TExactSettings settings;
  settings.Level = state.range(1) ? exact::TLevelling::Loud : exact::TLevelling::Peak;
  settings.Quantiser = state.range(0) ? exact::TQuantiserKind::Weighted : exact::TQuantiserKind::Round;
  const conversion::TLayoutSettings layout{0, 2, false};
  int gainStep = 0;
  for (auto _ : state) {
    settings.GainStep = gainStep++ % 41;
    const auto result = exact::ConvertExact(resampled, settings, layout);
    benchmark::DoNotOptimize(result.Image.FDigiData.data());
  }
  state.counters["levels"] = double(std::min<std::size_t>(resampled.Samples.size(), 131070));
}
BENCHMARK(BM_ExactRequantiseLongestWeighted)
    ->ArgNames({"weighted", "loud"})
    ->Args({0, 0})
    ->Args({0, 1})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond);

// The designed path on the same sound as 8-bit: parse and mix down, then Convert with the
// nearest skip factor (11: 4009 Hz; no factor reaches 8000 Hz from 44100 Hz).
void BM_DesignedWhole(benchmark::State& state) {
  conversion::TConvertSettings settings;
  settings.SkipFactor = std::uint32_t(conversion::NearestSkipFactor(TvcRateHz, FileRateHz));
  settings.ForSave = true;
  for (auto _ : state) {
    const auto input = conversion::SamplesFromFileBytes(File8());
    const auto image = conversion::Convert(input.FSamples, settings);
    benchmark::DoNotOptimize(image.FDigiData.data());
  }
}
BENCHMARK(BM_DesignedWhole)->Unit(benchmark::kMillisecond);

void BM_DesignedConvert(benchmark::State& state) {
  conversion::TConvertSettings settings;
  settings.SkipFactor = std::uint32_t(conversion::NearestSkipFactor(TvcRateHz, FileRateHz));
  settings.ForSave = true;
  const auto input = conversion::SamplesFromFileBytes(File8());
  for (auto _ : state) {
    const auto image = conversion::Convert(input.FSamples, settings);
    benchmark::DoNotOptimize(image.FDigiData.data());
  }
}
BENCHMARK(BM_DesignedConvert)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
