// Loading libsndfile and libsoxr on first use (see codec_libraries.h).
#include "exact/codec_libraries.h"

#include <dlfcn.h>

#include <stdexcept>
#include <string>

namespace exact::codecs {
namespace {

// The ABI versions of the headers this is compiled against.
constexpr const char* SndfileLibrary = "libsndfile.so.1";
constexpr const char* SoxrLibrary = "libsoxr.so.0";

// Kept loaded for the life of the process: the functions are used until its end.
void* Open(const char* library) {
  void* handle = ::dlopen(library, RTLD_NOW | RTLD_LOCAL);
  if (!handle) throw std::runtime_error(std::string("cannot load ") + library + ": " + ::dlerror());
  return handle;
}

template <typename Function>
void Bind(void* handle, const char* name, Function& function) {
  function = reinterpret_cast<Function>(::dlsym(handle, name));
  if (!function) throw std::runtime_error(std::string("no ") + name + " in the loaded library");
}

Sndfile LoadSndfile() {
  void* handle = Open(SndfileLibrary);
  Sndfile api{};
  Bind(handle, "sf_open_virtual", api.open_virtual);
  Bind(handle, "sf_strerror", api.strerror);
  Bind(handle, "sf_command", api.command);
  Bind(handle, "sf_readf_float", api.readf_float);
  Bind(handle, "sf_error", api.error);
  Bind(handle, "sf_close", api.close);
  return api;
}

Soxr LoadSoxr() {
  void* handle = Open(SoxrLibrary);
  Soxr api{};
  Bind(handle, "soxr_create", api.create);
  Bind(handle, "soxr_process", api.process);
  Bind(handle, "soxr_delete", api.destroy);
  Bind(handle, "soxr_io_spec", api.io_spec);
  Bind(handle, "soxr_quality_spec", api.quality_spec);
  return api;
}

}  // namespace

// A static local is initialised once even with threads; a failed load throws and is tried
// again on the next call.
const Sndfile& SndfileApi() {
  static const Sndfile api = LoadSndfile();
  return api;
}

const Soxr& SoxrApi() {
  static const Soxr api = LoadSoxr();
  return api;
}

}  // namespace exact::codecs
