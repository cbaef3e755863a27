// Reading a part far into a long file: 8.2 s (what 65535 bytes hold at 8000 Hz) from the
// 30-minute mark of a 31-minute 44100 Hz 16-bit stereo file on disk, in each format: open,
// seek, decode and shape, as pelomir-convert -x --start 30:00 does. The files are written
// by libsndfile into a temporary folder on the first run and removed at exit. Run by hand,
// never in CI.
#include <benchmark/benchmark.h>
#include <sndfile.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

#include "exact/exact_pipeline.h"

namespace {

constexpr int RateHz = 44100;
constexpr int Minutes = 31;
constexpr std::uint64_t PartFirst = std::uint64_t(30) * 60 * RateHz;

// A folder of its own under the system's temporary folder, removed at exit. The path is
// never destroyed, so the exit handler still has it after static objects are gone.
const std::filesystem::path& Folder() {
  static const std::filesystem::path* const folder = [] {
    const auto* path = new std::filesystem::path(std::filesystem::temp_directory_path() /
                                                 ("pelomir-part-bench-" + std::to_string(getpid())));
    std::filesystem::create_directories(*path);
    std::atexit([] { std::filesystem::remove_all(Folder()); });
    return path;
  }();
  return *folder;
}

// A 31-minute file of format: two tones and a slow sweep, a second's worth at a time.
std::filesystem::path LongFile(int format, const char* name) {
  static std::map<int, std::filesystem::path> written;
  if (auto found = written.find(format); found != written.end()) return found->second;
  const std::filesystem::path path = Folder() / name;
  SF_INFO info{};
  info.samplerate = RateHz;
  info.channels = 2;
  info.format = format;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!file) throw std::runtime_error(std::string("cannot write ") + name + ": " + sf_strerror(nullptr));
  std::vector<float> second(2 * RateHz);
  for (int s = 0; s < Minutes * 60; ++s) {
    for (int i = 0; i < RateHz; ++i) {
      const double t = s + double(i) / RateHz;
      second[2 * i] = float(0.4 * std::sin(2 * M_PI * 440 * t) + 0.2 * std::sin(2 * M_PI * 3000 * t));
      second[2 * i + 1] = float(0.5 * std::sin(2 * M_PI * (200 + 100 * std::fmod(t, 8.0)) * t));
    }
    sf_writef_float(file, second.data(), RateHz);
  }
  sf_close(file);
  return written[format] = path;
}

void PartAt30Minutes(benchmark::State& state, int format, const char* name) {
  const std::filesystem::path path = LongFile(format, name);
  exact::TExactRequest request;
  request.TvcRateHz = 8000;
  request.Layout = {1, 2, true};
  request.Part = {PartFirst, UINT64_MAX};
  std::size_t frames = 0;
  for (auto _ : state) {
    auto pipeline = exact::TExactPipeline::OpenFile(path);
    frames = pipeline.Shaped(request).Samples.size();
    benchmark::DoNotOptimize(frames);
  }
  state.counters["seconds_read"] = double(frames) / RateHz;
}

}  // namespace

BENCHMARK_CAPTURE(PartAt30Minutes, wav, SF_FORMAT_WAV | SF_FORMAT_PCM_16, "long.wav")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PartAt30Minutes, flac, SF_FORMAT_FLAC | SF_FORMAT_PCM_16, "long.flac")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PartAt30Minutes, mp3, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, "long.mp3")->Unit(benchmark::kMillisecond);
// Vorbis is read from the start (libsndfile's Vorbis seek can land a block off): the price.
BENCHMARK_CAPTURE(PartAt30Minutes, vorbis, SF_FORMAT_OGG | SF_FORMAT_VORBIS, "long.ogg")->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
