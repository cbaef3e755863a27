/* Linked into the Windows libsndfile-1.dll with -Wl,--wrap=mpg123_new (windows-deps.sh):
   every libmpg123 handle libsndfile makes gets libmpg123's own quiet flag, so that its
   notes on damaged frames never reach standard error. On Linux the program's own
   mpg123_new does the same (exact/quiet_mpeg_decoder.cpp). */
#include <mpg123.h>

mpg123_handle* __real_mpg123_new(const char* decoder, int* error);
mpg123_handle* __wrap_mpg123_new(const char* decoder, int* error);

mpg123_handle* __wrap_mpg123_new(const char* decoder, int* error) {
  mpg123_handle* handle = __real_mpg123_new(decoder, error);
  if (handle) mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
  return handle;
}
