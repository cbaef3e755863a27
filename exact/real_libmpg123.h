// libmpg123's own functions, looked up in the library itself: this program puts functions
// of the same names in front of some of them (quiet_mpeg_decoder.h, mpeg_length.h), which
// call these. Any member is null when the library or the function is not there.
#pragma once

#include <mpg123.h>

namespace exact::codecs {

struct RealLibmpg123 {
  mpg123_handle* (*create)(const char*, int*) = nullptr;
  int (*param)(mpg123_handle*, enum mpg123_parms, long, double) = nullptr;
  int (*getstate)(mpg123_handle*, int, long*, double*) = nullptr;
  int (*scan)(mpg123_handle*) = nullptr;
  off_t (*length)(mpg123_handle*) = nullptr;
};

// Loaded once; any thread may call.
const RealLibmpg123& RealMpg123();

}  // namespace exact::codecs
