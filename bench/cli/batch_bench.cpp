// Whole-process speed of a game's set of effects: 100 short sounds of mixed formats
// converted by one pelomir-convert run with -j, by one process per file under xargs -P with
// the same job count, and by one process per file in turn. Every way runs under one sh, as
// a build's recipe would. Run by hand, never in CI.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/sound_writer.h"

namespace {

namespace fs = std::filesystem;

constexpr int EffectCount = 100;

// A folder of EffectCount effects in in/ and an empty out/, made once, removed at exit.
class EffectFolder {
 public:
  EffectFolder() {
    std::string name = (fs::temp_directory_path() / "pelomir-batch-bench-XXXXXX").string();
    if (!::mkdtemp(name.data())) std::abort();
    root_ = name;
    fs::create_directories(root_ / "in");
    fs::create_directories(root_ / "out");
    struct Kind {
      const char* extension;
      int format;
      int rateHz;
    };
    const Kind kinds[] = {
        {"wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100},
        {"wav", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 22050},
        {"flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 32000},
        {"ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 44100},
    };
    for (int i = 0; i < EffectCount; ++i) {
      const Kind& kind = kinds[i % 4];
      const double seconds = 0.2 + 0.6 * (i % 7) / 6;  // 0.2 to 0.8 s
      const auto bytes = testsupport::WriteSound(
          kind.format, kind.rateHz, 1, testsupport::Tone(300 + 40 * i, kind.rateHz, seconds, 0.5));
      std::ofstream(root_ / "in" / ("effect" + std::to_string(i) + "." + kind.extension),
                    std::ios::binary)
          .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
  }
  ~EffectFolder() { fs::remove_all(root_); }

  std::string root() const { return root_.string(); }

 private:
  fs::path root_;
};

const EffectFolder& Effects() {
  static const EffectFolder folder;
  return folder;
}

const std::string Convert = std::string(PELOMIR_CONVERT_PATH) + " -q -x -r 8000 -O out";

void RunShell(benchmark::State& state, const std::string& script) {
  const std::string command = "cd '" + Effects().root() + "' && " + script;
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError("the conversion failed");
      return;
    }
  }
  state.counters["files/s"] =
      benchmark::Counter(double(EffectCount), benchmark::Counter::kIsIterationInvariantRate);
}

// One process for the whole set, range(0) files at once.
void BM_OneRun(benchmark::State& state) {
  RunShell(state, Convert + " -j " + std::to_string(state.range(0)) + " in/*");
}
BENCHMARK(BM_OneRun)->Arg(1)->Arg(6)->Unit(benchmark::kMillisecond)->UseRealTime();

// One process per file, range(0) processes at once.
void BM_ProcessPerFileXargs(benchmark::State& state) {
  RunShell(state, "printf '%s\\n' in/* | xargs -P " + std::to_string(state.range(0)) + " -n 1 " +
                      Convert);
}
BENCHMARK(BM_ProcessPerFileXargs)->Arg(1)->Arg(6)->Unit(benchmark::kMillisecond)->UseRealTime();

// One process per file, one after the other.
void BM_ProcessPerFileInTurn(benchmark::State& state) {
  RunShell(state, "for f in in/*; do " + Convert + " \"$f\" || exit 1; done");
}
BENCHMARK(BM_ProcessPerFileInTurn)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
