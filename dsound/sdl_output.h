// The SDL2 sound output: SDL's default audio device at 44100 Hz, signed 16-bit stereo,
// with a period of at most 512 frames. Works with SDL's dummy and disk drivers too.
#pragma once

#include <memory>

#include "dsound/audio_output.h"

namespace dsound {

std::unique_ptr<AudioOutput> MakeSdlOutput();

}  // namespace dsound
