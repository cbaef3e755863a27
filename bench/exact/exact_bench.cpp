// Speed of the exact path in process on 8 s of 44100 Hz 16-bit stereo (all of which fits in
// the 65535 bytes of 8000 Hz one level per byte) decoded from memory, stage by stage, beside
// the designed conversion of the same sound as an 8-bit WAV. Run by hand, never in CI.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "conversion/digi_converter.h"
#include "conversion/rate_rules.h"
#include "conversion/sample_input.h"
#include "exact/exact_pipeline.h"
#include "exact/mono_mixdown.h"
#include "support/sound_writer.h"

namespace {

constexpr int FileRateHz = 44100;
constexpr double Seconds = 8;
constexpr std::uint32_t TvcRateHz = 8000;

exact::TExactRequest Request(int digiType = 1) {
  exact::TExactRequest request;
  request.TvcRateHz = TvcRateHz;
  request.Layout = {digiType, 2, digiType == 1};
  return request;
}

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

// The whole exact pipeline: open from memory, decode, resample, quantise, lay out, figures.
void BM_ExactWhole(benchmark::State& state) {
  for (auto _ : state) {
    const auto result = exact::TExactPipeline::OpenBytes(File16()).Convert(Request());
    benchmark::DoNotOptimize(result.Image.FDigiData.data());
  }
}
BENCHMARK(BM_ExactWhole)->Unit(benchmark::kMillisecond);

void BM_ExactDecode(benchmark::State& state) {
  for (auto _ : state) {
    auto pipeline = exact::TExactPipeline::OpenBytes(File16());
    benchmark::DoNotOptimize(pipeline.Decoded(Request()).Samples.data());
  }
}
BENCHMARK(BM_ExactDecode)->Unit(benchmark::kMillisecond);

// The refusal of a header's absurd rate: 268436 frames of 16-bit mono declared at
// 2147483647 Hz, which, decoded, took libsoxr half a minute. The goal is under 10 ms.
void BM_ExactRefuseAbsurdRate(benchmark::State& state) {
  std::vector<std::uint8_t> wav = testsupport::WriteSound(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1,
                                                          std::vector<float>(268436, 0.25f));
  const std::uint32_t absurdHz = 2147483647;
  std::copy_n(reinterpret_cast<const std::uint8_t*>(&absurdHz), 4, wav.begin() + 24);  // fmt's rate
  for (auto _ : state) {
    try {
      exact::TExactPipeline::OpenBytes(wav).Decoded(Request());
      state.SkipWithError("decoded");
      break;
    } catch (const exact::DecodeError& error) {
      benchmark::DoNotOptimize(error.Kind());
    }
  }
}
BENCHMARK(BM_ExactRefuseAbsurdRate)->Unit(benchmark::kMicrosecond);

// The mixdown alone, of the decoded stereo floats.
void BM_ExactMixDown(benchmark::State& state) {
  std::vector<float> mono(Sound().size() / 2);
  for (auto _ : state) {
    benchmark::DoNotOptimize(exact::MixDown(Sound(), 2, mono.data()));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(std::int64_t(state.iterations()) * std::int64_t(mono.size()));
}
BENCHMARK(BM_ExactMixDown)->Unit(benchmark::kMillisecond);

// A rate change: the kept shaped frames measured and resampled again.
void BM_ExactResample(benchmark::State& state) {
  auto pipeline = exact::TExactPipeline::OpenBytes(File16());
  const std::vector<float>& frames = pipeline.Shaped(Request()).Samples;
  for (auto _ : state) {
    const auto resampled = exact::MeasureAndResample(frames, FileRateHz, TvcRateHz);
    benchmark::DoNotOptimize(resampled.Samples.data());
  }
}
BENCHMARK(BM_ExactResample)->Unit(benchmark::kMillisecond);

// A gain change: the kept resampled sound quantised, laid out and measured again.
void BM_ExactRequantise(benchmark::State& state) {
  auto pipeline = exact::TExactPipeline::OpenBytes(File16());
  exact::TExactRequest request = Request();
  pipeline.Resampled(request);
  int gainStep = 0;
  for (auto _ : state) {
    request.Settings.GainStep = gainStep++ % 41;
    const auto result = pipeline.Convert(request);
    benchmark::DoNotOptimize(result.Image.FDigiData.data());
  }
}
BENCHMARK(BM_ExactRequantise)->Unit(benchmark::kMillisecond);

// The weighted quantiser on the longest output, DigiType 0's 131070 levels, with the rest
// of a gain change around it: the window's budget for a gain change is 2 ms.
void BM_ExactRequantiseLongestWeighted(benchmark::State& state) {
  const auto file = testsupport::WriteSound(SF_FORMAT_WAV | SF_FORMAT_PCM_16, FileRateHz, 2, [] {
    std::vector<float> longer;
    while (longer.size() < std::size_t(2 * 17 * FileRateHz)) longer.insert(longer.end(), Sound().begin(), Sound().end());
    return longer;
  }());
  auto pipeline = exact::TExactPipeline::OpenBytes(file);
  const exact::TResampledSound& resampled = pipeline.Resampled(Request(0));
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
