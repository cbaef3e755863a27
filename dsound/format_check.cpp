// Format validation for secondary buffers and the primary buffer's SetFormat.
#include "dsound/format_check.h"

namespace dsound {

bool IsPlayablePcmFormat(const WAVEFORMATEX& format) {
  if (format.wFormatTag != WAVE_FORMAT_PCM) return false;
  if (format.nChannels != 1 && format.nChannels != 2) return false;
  if (format.wBitsPerSample != 8 && format.wBitsPerSample != 16) return false;
  // A rate the buffer could never be played at is as bad as a wrong sample layout.
  if (format.nSamplesPerSec < DSBFREQUENCY_MIN || format.nSamplesPerSec > DSBFREQUENCY_MAX) return false;
  const std::uint32_t blockAlignBytes = std::uint32_t(format.nChannels) * format.wBitsPerSample / 8;
  if (format.nBlockAlign != blockAlignBytes) return false;
  return format.nAvgBytesPerSec == blockAlignBytes * format.nSamplesPerSec;
}

}  // namespace dsound
