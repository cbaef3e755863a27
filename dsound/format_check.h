// Which sample formats the layer can play: PCM, 8-bit unsigned or 16-bit signed, mono or
// stereo, with a consistent block align and byte rate. No conversion happens here.
#pragma once

#include "dsound/dsound.h"

namespace dsound {

// True when format describes PCM the mixer can read; cbSize and any extra bytes are ignored.
bool IsPlayablePcmFormat(const WAVEFORMATEX& format);

}  // namespace dsound
