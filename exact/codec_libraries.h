// libsndfile and libsoxr, loaded on first use instead of at program start: a program that
// links exact/ but never decodes (the designed path of pelomir-convert) then pays nothing
// for them and the dozen codec libraries they pull in. Any thread may call; loading is
// done once.
#pragma once

#include <sndfile.h>
#include <soxr.h>

namespace exact::codecs {

struct Sndfile {
  decltype(&::sf_open_virtual) open_virtual;
  decltype(&::sf_strerror) strerror;
  decltype(&::sf_command) command;
  decltype(&::sf_readf_float) readf_float;
  decltype(&::sf_error) error;
  decltype(&::sf_close) close;
};

struct Soxr {
  decltype(&::soxr_create) create;
  decltype(&::soxr_process) process;
  decltype(&::soxr_delete) destroy;
  decltype(&::soxr_io_spec) io_spec;
  decltype(&::soxr_quality_spec) quality_spec;
};

// The functions of each library. Throw std::runtime_error with the loader's reason when the
// library or one of its functions cannot be found.
const Sndfile& SndfileApi();
const Soxr& SoxrApi();

}  // namespace exact::codecs
