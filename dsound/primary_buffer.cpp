// The primary buffer's format check.
#include "dsound/primary_buffer.h"

#include <cstring>

#include "dsound/format_check.h"

namespace dsound {

HRESULT PrimaryBuffer::SetFormat(const WAVEFORMATEX* format) {
  if (format == nullptr) return DSERR_INVALIDPARAM;
  WAVEFORMATEX copy;
  // The caller's pointer may be unaligned, so the fields are read from an aligned copy, never
  // through format itself.
  std::memcpy(&copy, format, sizeof copy);
  return IsPlayablePcmFormat(copy) ? DS_OK : DSERR_BADFORMAT;
}

}  // namespace dsound
