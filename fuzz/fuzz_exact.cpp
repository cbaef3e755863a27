// libFuzzer target over the exact pipeline fed from memory: libsndfile's decode through the
// virtual I/O, the resampler, the quantiser, the shared layout and the quality figures,
// checking the invariants the window and the command line rely on.
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>

#include "conversion/digi_layout.h"
#include "conversion/rate_rules.h"
#include "exact/exact_pipeline.h"
#include "exact/exact_texts.h"
#include "fuzz/invariants.h"

namespace {

using fuzzcheck::Require;

// Settings from the last input byte, so that a header stays a header.
struct Choice {
  std::uint32_t tvcRateHz;
  exact::TExactSettings settings;
  conversion::TLayoutSettings layout;
};

Choice ChoiceFrom(std::span<const std::uint8_t> bytes) {
  const std::uint8_t b = bytes.empty() ? 0 : bytes.back();
  Choice c;
  c.tvcRateHz = conversion::TvcRatesHz[b & 3];
  c.layout = {(b >> 2) & 1, (b >> 3) % 3, (b & 0x20) != 0};
  c.settings.GainStep = (b >> 4) * 3;
  c.settings.Level = (b & 0x40) == 0 ? exact::TLevelling::Peak : exact::TLevelling::Off;
  c.settings.Dither = (b & 0x80) != 0;
  return c;
}

void CheckImage(const exact::TExactResult& result, const Choice& c) {
  fuzzcheck::CheckDigiImage(result.Image, c.layout.DigiType == 0, c.layout.ForSave);
  const conversion::TDigiImage& image = result.Image;
  const exact::TExactFigures& f = result.Figures;
  Require(f.ClippedCount <= image.FPreviewSize, "clipped samples within the image");
  Require(!f.SnrDb || !std::isnan(*f.SnrDb), "SNR is a number");
  Require(!f.SourcePeakDbfs || std::isfinite(*f.SourcePeakDbfs), "peak is finite");
  Require(!exact::texts::QualityLine(f).empty(), "quality line");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  const Choice c = ChoiceFrom(bytes);
  exact::TExactRequest request;
  request.TvcRateHz = c.tvcRateHz;
  request.Layout = c.layout;
  request.Settings = c.settings;
  std::optional<exact::TExactPipeline> pipeline;
  try {
    pipeline.emplace(exact::TExactPipeline::OpenBytes(bytes));
    pipeline->Decoded(request);
  } catch (const exact::DecodeError& error) {
    Require(*error.what() != '\0', "a refusal says why");
    return 0;
  }
  const exact::TDecodedSound& sound = pipeline->Decoded(request);
  Require(!sound.Samples.empty(), "a decoded sound has frames");
  Require(sound.Samples.size() <= exact::FramesToDecode(request.Limit(), sound.RateHz),
          "no more frames than the limit");
  Require(sound.FileFrames >= sound.Samples.size(), "file length covers the decoded frames");
  Require(!exact::texts::SourceLine(sound).empty(), "source line");

  const exact::TExactResult result = pipeline->Convert(request);
  CheckImage(result, c);
  if (sound.Truncated) Require(result.Image.Truncated, "a cut decode is reported as cut");

  // The same pipeline on a part, trimmed, faded and within a small budget, from the byte
  // before the last.
  const std::uint8_t p = size > 1 ? bytes[size - 2] : 0;
  request.Part = {std::uint64_t(p & 0x0F) * 97, (p & 0x10) ? UINT64_MAX : std::uint64_t(p) * 31};
  request.Shaping = {(p & 0x20) != 0, (p & 0x40) ? 30 : 0, (p & 0x80) ? 5000 : 0};
  request.MaxBytes = 1 + std::uint32_t(p) * 7;
  try {
    const exact::TShapedPart& shaped = pipeline->Shaped(request);
    Require(shaped.FirstFrame >= request.Part.First, "a shaped part starts within its part");
    Require(shaped.Samples.size() <= request.Part.Count, "a shaped part holds no more than its part");
    const exact::TExactResult part = pipeline->Convert(request);
    CheckImage(part, c);
    Require(part.Image.FDigiData.size() <= request.MaxBytes, "the budget holds");
    if (shaped.BudgetCut) Require(part.Image.Truncated, "a budget cut is reported as cut");
  } catch (const exact::DecodeError& error) {
    // A part that starts past the sound's end, or past damage, holds no frame.
    Require(request.Part.First > 0, "only a late part is refused");
    Require(error.Kind() == exact::DecodeErrorKind::NoFrames || error.Kind() == exact::DecodeErrorKind::Unreadable,
            "a late part is refused for holding no frame");
  }
  return 0;
}
