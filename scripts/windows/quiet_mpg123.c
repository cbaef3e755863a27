/* Linked into the Windows libsndfile-1.dll with -Wl,--wrap=mpg123_new and
   -Wl,--wrap=mpg123_length (windows-deps.sh): every libmpg123 handle libsndfile makes gets
   libmpg123's own quiet flag, so that its notes on damaged frames never reach standard
   error, and a stream without a LAME length tag has its frames counted before its length
   is given, so that libsndfile declares and reads the whole stream. On Linux the program's
   own mpg123_new and mpg123_length do the same (exact/quiet_mpeg_decoder.cpp,
   exact/mpeg_length.cpp). */
#include <mpg123.h>

mpg123_handle* __real_mpg123_new(const char* decoder, int* error);
mpg123_handle* __wrap_mpg123_new(const char* decoder, int* error);
off_t __real_mpg123_length(mpg123_handle* handle);
off_t __wrap_mpg123_length(mpg123_handle* handle);

mpg123_handle* __wrap_mpg123_new(const char* decoder, int* error) {
  mpg123_handle* handle = __real_mpg123_new(decoder, error);
  if (handle) mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
  return handle;
}

off_t __wrap_mpg123_length(mpg123_handle* handle) {
  long encoderDelay = -1;
  if (mpg123_getstate2(handle, MPG123_ENC_DELAY, &encoderDelay, NULL) != MPG123_OK || encoderDelay < 0)
    mpg123_scan(handle);
  return __real_mpg123_length(handle);
}
