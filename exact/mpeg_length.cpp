// The counting mpg123_length (see mpeg_length.h).
#include "exact/mpeg_length.h"

#include "exact/real_libmpg123.h"

namespace exact::codecs {

void KeepMpegLengthCounted() {}

}  // namespace exact::codecs

extern "C" off_t mpg123_length(mpg123_handle* handle) {
  const exact::codecs::RealLibmpg123& real = exact::codecs::RealMpg123();
  if (!real.length || real.length == &mpg123_length) return MPG123_ERR;
  // A LAME tag gives the encoder's delay, and the frame count with it; without one the
  // count is a guess (a plain Xing frame is counted again, which costs only the reading).
  long encoderDelay = -1;
  const bool tagged = real.getstate && real.getstate(handle, MPG123_ENC_DELAY, &encoderDelay, nullptr) == MPG123_OK &&
                      encoderDelay >= 0;
  // A scan that fails leaves the guess; the decoder's end then tells the rest.
  if (!tagged && real.scan) real.scan(handle);
  return real.length(handle);
}
