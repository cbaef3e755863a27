// The primary buffer's format check and reference count.
#include "dsound/primary_buffer.h"

#include <cstring>

#include "dsound/format_check.h"

namespace dsound {

ULONG PrimaryBuffer::AddRef() { return ++refCount_; }

ULONG PrimaryBuffer::Release() {
  const ULONG left = --refCount_;
  if (left == 0) delete this;
  return left;
}

HRESULT PrimaryBuffer::SetFormat(const WAVEFORMATEX* format) {
  if (format == nullptr) return DSERR_INVALIDPARAM;
  WAVEFORMATEX copy;
  std::memcpy(&copy, format, sizeof copy);
  return IsPlayablePcmFormat(copy) ? DS_OK : DSERR_BADFORMAT;
}

}  // namespace dsound
