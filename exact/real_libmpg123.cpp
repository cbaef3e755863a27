// libmpg123's own functions (see real_libmpg123.h).
#include "exact/real_libmpg123.h"

#include <dlfcn.h>

namespace exact::codecs {

const RealLibmpg123& RealMpg123() {
  static const RealLibmpg123 real = [] {
    RealLibmpg123 functions;
    // dlsym on this handle searches the library and its dependencies, not the executable, so it
    // passes over the program's functions of the same names. The handle is never closed, which
    // keeps the pointers valid.
    void* library = ::dlopen("libmpg123.so.0", RTLD_NOW | RTLD_LOCAL);
    // All members stay null here, which callers must test for.
    if (!library) return functions;
    functions.create = reinterpret_cast<decltype(functions.create)>(::dlsym(library, "mpg123_new"));
    functions.param = reinterpret_cast<decltype(functions.param)>(::dlsym(library, "mpg123_param"));
    functions.getstate = reinterpret_cast<decltype(functions.getstate)>(::dlsym(library, "mpg123_getstate2"));
    functions.scan = reinterpret_cast<decltype(functions.scan)>(::dlsym(library, "mpg123_scan"));
    functions.length = reinterpret_cast<decltype(functions.length)>(::dlsym(library, "mpg123_length"));
    return functions;
  }();
  return real;
}

}  // namespace exact::codecs
