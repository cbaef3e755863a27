// Speed of Convert on the largest accepted input, beside the memory floor: a memcpy and
// a 256-entry table pass over the same 262144 bytes. Run by hand, never in CI.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "conversion/digi_converter.h"

namespace {

constexpr std::size_t SampleCount = 262144;

const std::vector<std::uint8_t>& Samples() {
  static const std::vector<std::uint8_t> samples = [] {
    std::mt19937 rng(1);
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<std::uint8_t> s(SampleCount);
    for (auto& v : s) v = std::uint8_t(byte(rng));
    return s;
  }();
  return samples;
}

void BM_Memcpy(benchmark::State& state) {
  const auto& in = Samples();
  std::vector<std::uint8_t> out(in.size());
  for (auto _ : state) {
    std::memcpy(out.data(), in.data(), in.size());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(in.size()));
}
BENCHMARK(BM_Memcpy);

void BM_TableLookup(benchmark::State& state) {
  const auto& in = Samples();
  std::array<std::uint8_t, 256> table{};
  for (int i = 0; i < 256; ++i) table[i] = std::uint8_t((i >> 4) * 4 + 2);
  std::vector<std::uint8_t> out(in.size());
  // Plain locals: a byte store could alias a vector's members, which would slow the floor.
  const std::uint8_t* src = in.data();
  std::uint8_t* dst = out.data();
  const std::size_t byteCount = in.size();
  for (auto _ : state) {
    for (std::size_t i = 0; i < byteCount; ++i) dst[i] = table[src[i]];
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(in.size()));
}
BENCHMARK(BM_TableLookup);

// Args: DigiType, SkipFactor, GainStep; always a conversion for the file.
void BM_Convert(benchmark::State& state) {
  const auto& in = Samples();
  conversion::TConvertSettings settings;
  settings.DigiType = int(state.range(0));
  settings.SkipFactor = std::uint32_t(state.range(1));
  settings.GainStep = int(state.range(2));
  settings.GraphMode = 2;
  settings.ForSave = true;
  for (auto _ : state) {
    conversion::TDigiImage image = conversion::Convert(in, settings);
    benchmark::DoNotOptimize(image.FDigiData.data());
    benchmark::DoNotOptimize(image.FPreviewData.data());
  }
  // Every run reads the whole input it converts (a cut input less).
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(in.size()));
}
BENCHMARK(BM_Convert)
    ->ArgNames({"type", "S", "k"})
    ->ArgsProduct({{0, 1}, {1, 3}, {0, 10}});

}  // namespace

BENCHMARK_MAIN();
