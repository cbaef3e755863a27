// The quiet mpg123_new (see quiet_mpeg_decoder.h).
#include "exact/quiet_mpeg_decoder.h"

#include "exact/real_libmpg123.h"

namespace exact::codecs {

void KeepMpegDecoderQuiet() {}

}  // namespace exact::codecs

extern "C" mpg123_handle* mpg123_new(const char* decoder, int* error) {
  const exact::codecs::RealLibmpg123& real = exact::codecs::RealMpg123();
  // Were the lookup to yield this very function, calling it would recurse without end, so that
  // counts as a failure too.
  if (!real.create || real.create == &mpg123_new) {
    if (error) *error = MPG123_ERR;
    return nullptr;
  }
  mpg123_handle* handle = real.create(decoder, error);
  // Adding keeps the flags already set.
  if (handle && real.param) real.param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
  return handle;
}
