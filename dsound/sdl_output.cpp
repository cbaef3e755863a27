// SDL2's default audio device as the layer's output. SDL converts to whatever the hardware
// wants (no allowed changes), so the mixer always sees 44100 Hz S16 stereo.
#include "dsound/sdl_output.h"

#include <SDL.h>

namespace dsound {
namespace {

class SdlOutput final : public AudioOutput {
 public:
  ~SdlOutput() override { Close(); }

  HRESULT Open(PullCallback pull) override {
    if (device_ != 0) return DS_OK;
    // SDL would otherwise turn SIGINT/SIGTERM into SDL_QUIT events that nobody pumps,
    // and the program could no longer be ended by a signal.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return DSERR_NODRIVER;
    pull_ = std::move(pull);
    SDL_AudioSpec wanted{};
    wanted.freq = int(kOutputRateHz);
    wanted.format = AUDIO_S16SYS;
    wanted.channels = Uint8(kOutputChannels);
    wanted.samples = Uint16(kMaxPeriodFrames);
    wanted.callback = &SdlOutput::Callback;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (device_ == 0) {
      // Undone in reverse order, so a failed Open leaves SDL as it found it.
      pull_ = nullptr;
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return DSERR_NODRIVER;
    }
    periodFrames_ = obtained.samples;
    return DS_OK;
  }

  void Start() override {
    if (device_ != 0) SDL_PauseAudioDevice(device_, 0);
  }

  void Stop() override {
    if (device_ != 0) SDL_PauseAudioDevice(device_, 1);
  }

  void Close() override {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);  // waits for a running callback
    device_ = 0;
    pull_ = nullptr;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }

  std::uint32_t PeriodFrames() const override { return periodFrames_; }

 private:
  static void SDLCALL Callback(void* self, Uint8* stream, int lengthBytes) {
    static_cast<SdlOutput*>(self)->pull_(reinterpret_cast<std::int16_t*>(stream),
                                         std::size_t(lengthBytes) / (sizeof(std::int16_t) * kOutputChannels));
  }

  SDL_AudioDeviceID device_ = 0;
  PullCallback pull_;
  std::uint32_t periodFrames_ = kMaxPeriodFrames;
};

}  // namespace

std::unique_ptr<AudioOutput> MakeSdlOutput() { return std::make_unique<SdlOutput>(); }

}  // namespace dsound
