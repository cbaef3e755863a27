// Speed of Convert on the largest accepted input, beside the memory floor: a memcpy and
// a 256-entry table pass over the same 262144 bytes; and the cost of refusing an
// over-large file. Run by hand, never in CI.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include "conversion/digi_converter.h"
#include "conversion/sample_input.h"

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

// ReadSamples on a refused file of each size: a sparse file whose data chunk fills it, so
// only the chunk walk stands between the open and the refusal. "peakRssKB" is the
// process's peak resident size after the runs (reading such a file whole would put the
// file's size there).
void BM_ReadSamplesOfAnOverLargeFile(benchmark::State& state) {
  const std::uint64_t fileBytes = std::uint64_t(state.range(0)) << 20;
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("pelomir-bench-" + std::to_string(::getpid()) + ".wav");
  {
    const std::uint8_t header[44] = {'R', 'I', 'F', 'F', 0xFF, 0xFF, 0xFF, 0xFF, 'W', 'A', 'V', 'E',
                                     'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0, 1, 0, 0x40, 0x1F, 0, 0,
                                     0x40, 0x1F, 0, 0, 1, 0, 8, 0, 'd', 'a', 't', 'a', 0xFF, 0xFF, 0xFF, 0xFF};
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(header), sizeof header);
  }
  std::filesystem::resize_file(path, fileBytes);
  for (auto _ : state) {
    const conversion::TSampleInput input = conversion::ReadSamples(path);
    if (conversion::VerdictFor(input.FDataBytes, input.BitsPerSample) != conversion::svTooLarge)
      state.SkipWithError("the file was not refused as too large");
    benchmark::DoNotOptimize(input.FSamples.data());
  }
  std::filesystem::remove(path);
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  state.counters["peakRssKB"] = double(usage.ru_maxrss);
}
BENCHMARK(BM_ReadSamplesOfAnOverLargeFile)->ArgName("MiB")->Arg(1)->Arg(2048)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
