// A sound file read for the overview (see file_mono.h).
#include "exact/file_mono.h"

#include "exact/sound_decoder.h"

namespace exact {
namespace {

// Adapts a TSoundDecoder to TSeekableMono by forwarding seeks and reads to the decoder it owns;
// FileMonoOpener returns the callable that creates one per call.
class DecoderMono final : public TSeekableMono {
 public:
  explicit DecoderMono(TSoundDecoder decoder) : decoder_(std::move(decoder)) {}
  bool SeekFrame(std::uint64_t frame) override { return decoder_.SeekFrame(frame); }
  std::size_t ReadMono(std::span<float> out) override { return decoder_.ReadFrames(out); }

 private:
  TSoundDecoder decoder_;
};

}  // namespace

TMonoOpener FileMonoOpener(std::filesystem::path path) {
  // The callable keeps its own path, so it can outlive this function's argument.
  return [path = std::move(path)]() -> std::unique_ptr<TSeekableMono> {
    return std::make_unique<DecoderMono>(TSoundDecoder::OpenFile(path));
  };
}

}  // namespace exact
