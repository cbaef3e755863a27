// libsndfile and libsoxr, loaded on first use instead of at program start: a program that
// links exact/ but never decodes (the designed path of pelomir-convert) then pays nothing
// for them and the dozen codec libraries they pull in. Any thread may call; loading is
// done once.
#pragma once

#include <sndfile.h>
#include <soxr.h>

#include <string>

namespace exact::codecs {

// The file names loaded: the ABI versions of the headers this is compiled against.
#ifdef _WIN32
inline constexpr const char* SndfileLibrary = "libsndfile-1.dll";
inline constexpr const char* SoxrLibrary = "libsoxr.dll";
#else
inline constexpr const char* SndfileLibrary = "libsndfile.so.1";
inline constexpr const char* SoxrLibrary = "libsoxr.so.0";
#endif

struct Sndfile {
  decltype(&::sf_open_virtual) open_virtual;
  decltype(&::sf_strerror) strerror;
  decltype(&::sf_command) command;
  decltype(&::sf_readf_float) readf_float;
  decltype(&::sf_seek) seek;
  decltype(&::sf_error) error;
  decltype(&::sf_close) close;
};

struct Soxr {
  decltype(&::soxr_create) create;
  decltype(&::soxr_process) process;
  decltype(&::soxr_delete) destroy;
  decltype(&::soxr_io_spec) io_spec;
  decltype(&::soxr_quality_spec) quality_spec;
  decltype(&::soxr_version) version;
};

// The functions of each library. Throw exact::DecodeError (LibraryMissing, naming the
// library and the missing function) when the library or one of its functions cannot be
// found.
const Sndfile& SndfileApi();
const Soxr& SoxrApi();
// Both, so a run that needs both fails before it has said anything.
void LoadBoth();

// libsndfile's open of a virtual file. libsndfile keeps the reason of a failed open in one
// process-wide place (sf_strerror(nullptr)), so the open and the reading of that reason
// happen under one lock: threads opening bad files at once each get their own. Returns the
// handle, or nullptr with libsndfile's reason in reason. Use it for every open.
SNDFILE* OpenVirtual(SF_VIRTUAL_IO& io, SF_INFO& info, void* user, std::string& reason);

// "libsndfile-1.2.0" and "libsoxr-0.1.3": the versions really loaded, for --version. Throw
// as SndfileApi and SoxrApi do.
std::string SndfileVersion();
std::string SoxrVersion();

// Loads library and binds symbol in it as LibraryMissing reports it (exposed for tests:
// a library or a function that is not there).
void* OpenLibrary(const char* library);
void* FindSymbol(void* handle, const char* library, const char* symbol);

}  // namespace exact::codecs
