// The quiet mpg123_new (see quiet_mpeg_decoder.h).
#include "exact/quiet_mpeg_decoder.h"

#include <dlfcn.h>
#include <mpg123.h>

namespace exact::codecs {
namespace {

using NewFunction = mpg123_handle* (*)(const char*, int*);
using ParamFunction = int (*)(mpg123_handle*, enum mpg123_parms, long, double);

struct Libmpg123 {
  NewFunction create = nullptr;
  ParamFunction param = nullptr;
};

// libmpg123's own functions, looked up in the library itself, so never this file's.
const Libmpg123& RealLibmpg123() {
  static const Libmpg123 real = [] {
    Libmpg123 functions;
    void* library = ::dlopen("libmpg123.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!library) return functions;
    functions.create = reinterpret_cast<NewFunction>(::dlsym(library, "mpg123_new"));
    functions.param = reinterpret_cast<ParamFunction>(::dlsym(library, "mpg123_param"));
    return functions;
  }();
  return real;
}

}  // namespace

void KeepMpegDecoderQuiet() {}

}  // namespace exact::codecs

extern "C" mpg123_handle* mpg123_new(const char* decoder, int* error) {
  const exact::codecs::Libmpg123& real = exact::codecs::RealLibmpg123();
  if (!real.create || real.create == &mpg123_new) {
    if (error) *error = MPG123_ERR;
    return nullptr;
  }
  mpg123_handle* handle = real.create(decoder, error);
  if (handle && real.param) real.param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
  return handle;
}
