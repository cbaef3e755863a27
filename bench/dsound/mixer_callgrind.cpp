// Mixes exactly N output frames (argv[1], default 441000) of the two-voice scene, for an
// instruction count per frame under callgrind:
//   valgrind --tool=callgrind --toggle-collect='dsound::Mixer::Mix*' mixer_callgrind 441000
// Prints a checksum so the mix cannot be optimised away; no timing.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "dsound/audio_output.h"
#include "two_voices.h"

int main(int argc, char** argv) {
  const std::size_t frameCount = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 441000;
  dsoundbench::TwoVoices scene;
  std::vector<std::int16_t> interleaved(frameCount * dsound::kOutputChannels);
  scene.Output().AdvanceInto(interleaved.data(), frameCount);
  std::uint64_t checksum = 0;
  for (std::int16_t s : interleaved) checksum = checksum * 31 + std::uint16_t(s);
  std::printf("%zu frames, checksum %016llx\n", frameCount, static_cast<unsigned long long>(checksum));
  return 0;
}
