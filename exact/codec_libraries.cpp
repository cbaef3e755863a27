// Loading libsndfile and libsoxr on first use (see codec_libraries.h).
#include "exact/codec_libraries.h"

#include <mutex>
#include <string>

#include "exact/decode_error.h"
#include "exact/mpeg_length.h"
#include "exact/quiet_mpeg_decoder.h"
#include "exact/shared_library.h"

namespace exact::codecs {
namespace {

// Casts the address to the field's own type, which comes from the library's header, so calls keep
// the declared signature. FindSymbol throws for a missing name, so function is never set to null
// here.
template <typename Function>
void Bind(void* handle, const char* library, const char* name, Function& function) {
  function = reinterpret_cast<Function>(FindSymbol(handle, library, name));
}

Sndfile LoadSndfile() {
  // A load that throws is tried again from here, so both calls must bear being repeated.
  KeepMpegDecoderQuiet();
  KeepMpegLengthCounted();
  void* handle = OpenLibrary(SndfileLibrary);
  // A local table: when a Bind throws, no half-filled table reaches a caller.
  Sndfile api{};
  Bind(handle, SndfileLibrary, "sf_open_virtual", api.open_virtual);
  Bind(handle, SndfileLibrary, "sf_strerror", api.strerror);
  Bind(handle, SndfileLibrary, "sf_command", api.command);
  Bind(handle, SndfileLibrary, "sf_readf_float", api.readf_float);
  Bind(handle, SndfileLibrary, "sf_seek", api.seek);
  Bind(handle, SndfileLibrary, "sf_error", api.error);
  Bind(handle, SndfileLibrary, "sf_close", api.close);
  return api;
}

Soxr LoadSoxr() {
  void* handle = OpenLibrary(SoxrLibrary);
  Soxr api{};
  Bind(handle, SoxrLibrary, "soxr_create", api.create);
  Bind(handle, SoxrLibrary, "soxr_process", api.process);
  Bind(handle, SoxrLibrary, "soxr_delete", api.destroy);
  Bind(handle, SoxrLibrary, "soxr_io_spec", api.io_spec);
  Bind(handle, SoxrLibrary, "soxr_quality_spec", api.quality_spec);
  Bind(handle, SoxrLibrary, "soxr_version", api.version);
  return api;
}

}  // namespace

// Kept loaded for the life of the process: the functions are used until its end.
void* OpenLibrary(const char* library) {
  std::string reason;
  void* handle = LoadSharedLibrary(library, reason);
  // The empty symbol marks the library itself as missing, not a function in it.
  if (!handle) throw DecodeError::LibraryMissing(library, "", reason);
  return handle;
}

void* FindSymbol(void* handle, const char* library, const char* symbol) {
  void* address = SharedLibrarySymbol(handle, symbol);
  if (!address) throw DecodeError::LibraryMissing(library, symbol, "");
  return address;
}

// A static local is initialised once even with threads; a failed load throws and is tried
// again on the next call.
const Sndfile& SndfileApi() {
  static const Sndfile api = LoadSndfile();
  return api;
}

// Separate from libsndfile's table, so either library can load when the other cannot.
const Soxr& SoxrApi() {
  static const Soxr api = LoadSoxr();
  return api;
}

// When both are missing, the error names libsndfile, the first one tried.
void LoadBoth() {
  SndfileApi();
  SoxrApi();
}

SNDFILE* OpenVirtual(SF_VIRTUAL_IO& io, SF_INFO& info, void* user, std::string& reason) {
  // Fetched before the lock is taken, so a slow or failing load does not happen under it. On
  // success reason keeps whatever the caller had in it.
  const Sndfile& sndfile = SndfileApi();
  static std::mutex openLock;
  const std::lock_guard<std::mutex> lock(openLock);
  SNDFILE* file = sndfile.open_virtual(&io, SFM_READ, &info, user);
  if (!file) reason = sndfile.strerror(nullptr);
  return file;
}

std::string SndfileVersion() {
  // Zeroed, so the result is an empty string if the command writes nothing. The query concerns the
  // library, not an open file, hence the null handle.
  char version[128] = {};
  SndfileApi().command(nullptr, SFC_GET_LIB_VERSION, version, sizeof version);
  return version;
}

std::string SoxrVersion() {
  const char* version = SoxrApi().version();
  // Building a std::string from a null pointer is undefined, so null becomes empty.
  return version ? version : "";
}

}  // namespace exact::codecs
