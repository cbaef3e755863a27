// The window's exact conversion of one opened file, with each stage's result kept: the
// decoded sound (once per file), its resampling to the TVC rate (again on a rate change)
// and the conversion (again on every gain, layout or save). GUI thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "conversion/digi_layout.h"
#include "exact/decoded_sound.h"
#include "exact/exact_conversion.h"
#include "exact/resampler.h"

namespace mainform {

class TExactSession {
 public:
  // How often each stage has run since the last Open.
  struct TStageRuns {
    int decodes = 0;
    int resamples = 0;
    int conversions = 0;
  };

  // Decodes the file at path once, enough for every rate and layout. Throws what
  // exact::DecodeSoundFile throws; the session then keeps what it had.
  void Open(const std::filesystem::path& path);
  void Close();
  bool IsOpen() const { return decoded_.has_value(); }
  // The decoded sound of the open file; valid while the session is open.
  const exact::TDecodedSound& Decoded() const { return *decoded_; }

  // The exact conversion at the TVC rate rateHz with gainStep and layout. It converts the
  // same frames a decode for that rate and layout alone would give (pelomir-convert's),
  // and resamples only when they or the rate differ from the cached resampled sound's.
  // Throws std::bad_alloc or the resampler's std::runtime_error; needs an open session.
  exact::TExactResult Convert(std::uint32_t rateHz, int gainStep, const conversion::TLayoutSettings& layout);

  const TStageRuns& StageRuns() const { return runs_; }

 private:
  std::optional<exact::TDecodedSound> decoded_;
  std::optional<exact::TResampledSound> resampled_;
  std::size_t resampledFrames_ = 0;  // decoded frames the cached resampled sound was made of
  TStageRuns runs_;
};

}  // namespace mainform
