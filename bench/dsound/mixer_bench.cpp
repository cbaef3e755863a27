// Cost per output frame of mixing two looping 8-bit mono voices (4000 Hz and 22050 Hz)
// into 44100 Hz stereo through the virtual output. Items are output frames.
#include <benchmark/benchmark.h>

#include <vector>

#include "dsound/audio_output.h"
#include "two_voices.h"

namespace {

void BM_MixTwoVoices(benchmark::State& state) {
  dsoundbench::TwoVoices scene;
  const auto framesPerCall = std::size_t(state.range(0));
  std::vector<std::int16_t> interleaved(framesPerCall * dsound::kOutputChannels);
  for (auto _ : state) {
    scene.Output().AdvanceInto(interleaved.data(), framesPerCall);
    benchmark::DoNotOptimize(interleaved.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * std::int64_t(framesPerCall));
}
BENCHMARK(BM_MixTwoVoices)->Arg(512)->Arg(4410);

}  // namespace

BENCHMARK_MAIN();
