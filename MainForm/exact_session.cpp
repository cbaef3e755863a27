// The window's exact conversion stages and their cache (see exact_session.h).
#include "MainForm/exact_session.h"

#include <algorithm>

#include "exact/decode_limit.h"
#include "exact/sound_decoder.h"

namespace mainform {

// Produces conversions of one decoded sound: Convert takes the leading frames the layout and rate
// call for, resamples them and converts the result. Open decodes into a local before it clears
// anything, so a decode that throws leaves the earlier sound, its cached resampling and its counts
// as they were. Convert reads the decoded sound directly, so a successful Open must come first.
void TExactSession::Open(const std::filesystem::path& path) {
  exact::TDecodedSound decoded = exact::DecodeSoundFile(path);
  Close();
  decoded_ = std::move(decoded);
  runs_.decodes = 1;
}

void TExactSession::Close() {
  decoded_.reset();
  resampled_.reset();
  resampledFrames_ = 0;
  runs_ = {};
}

exact::TExactResult TExactSession::Convert(std::uint32_t rateHz, int gainStep,
                                           const conversion::TLayoutSettings& layout) {
  const exact::TDecodedSound& decoded = *decoded_;
  const std::size_t frames = static_cast<std::size_t>(std::min<std::uint64_t>(
      decoded.Samples.size(), exact::FramesToDecode({rateHz, layout.DigiType}, decoded.RateHz)));
  if (!resampled_ || resampled_->RateHz != rateHz || resampledFrames_ != frames) {
    if (frames == decoded.Samples.size()) {
      resampled_ = exact::Resample(decoded, rateHz);
    } else {
      // What a decode limited to this rate and layout holds: the first frames, cut.
      exact::TDecodedSound prefix;
      prefix.RateHz = decoded.RateHz;
      prefix.Samples.assign(decoded.Samples.begin(), decoded.Samples.begin() + std::ptrdiff_t(frames));
      prefix.Cut = true;
      resampled_ = exact::Resample(prefix, rateHz);
    }
    // Recorded only once Resample has returned: if it throws, the old resampled sound and its old
    // frame count still belong together.
    resampledFrames_ = frames;
    ++runs_.resamples;
  }
  exact::TExactSettings settings;
  settings.GainStep = gainStep;
  ++runs_.conversions;
  return exact::ConvertExact(*resampled_, settings, layout);
}

}  // namespace mainform
