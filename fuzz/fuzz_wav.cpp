// libFuzzer target over the chunk walk, the sample input and the converter, checking the
// invariants the window and the command line rely on.
#include <cstdint>
#include <span>

#include "conversion/digi_converter.h"
#include "conversion/rate_rules.h"
#include "conversion/sample_input.h"
#include "fuzz/invariants.h"
#include "riff/riff_walk.h"

namespace {

using fuzzcheck::Require;

// Settings from the last input bytes, so that a header stays a header. Raw values now
// and then, to reach the clamping.
conversion::TConvertSettings SettingsFrom(std::span<const std::uint8_t> bytes) {
  auto at = [&](std::size_t back) -> std::uint8_t {
    return bytes.size() > back ? bytes[bytes.size() - 1 - back] : 0;
  };
  conversion::TConvertSettings s;
  const std::uint8_t flags = at(0);
  const bool raw = (flags & 0x80) != 0;
  s.DigiType = raw ? static_cast<std::int8_t>(at(3)) : flags & 1;
  s.ForSave = (flags & 2) != 0;
  s.GraphMode = raw ? static_cast<std::int8_t>(at(4)) : (flags >> 2) % 3;
  s.GainStep = raw ? static_cast<std::int8_t>(at(1)) : at(1) % (conversion::MaxGainStep + 1);
  s.SkipFactor = raw ? at(2) : at(2) % conversion::MaxSkipFactor + 1u;
  return s;
}

void CheckWalk(std::span<const std::uint8_t> file) {
  const riff::ChunkWalk walk = riff::WalkChunks(file);
  Require(walk.dataAvailable <= walk.dataSize, "dataAvailable <= dataSize");
  if (walk.dataAvailable > 0) {
    Require(std::uint64_t(walk.dataStart) + walk.dataAvailable <= file.size(), "data inside the file");
  }
  if (walk.fmtUsable) Require(walk.fmtBody.size() >= riff::kMinFmtBodySize, "usable fmt is 16+ bytes");
  if (!walk.fmtUsable) Require(walk.format.bitsPerSample == 0, "no format without a usable fmt");
}

void CheckConversion(std::span<const std::uint8_t> samples, const conversion::TConvertSettings& s) {
  const conversion::TDigiImage image = conversion::Convert(samples, s);
  fuzzcheck::CheckDigiImage(image, s.DigiType <= 0, s.ForSave);
  Require(!conversion::SizeLabelText(image).empty(), "size label");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  CheckWalk(bytes);

  const conversion::TSampleInput input = conversion::SamplesFromFileBytes(bytes);
  Require(input.FDataBytes <= size, "data bytes within the file");
  Require(input.FSampleSize() <= input.FDataBytes, "samples within the data bytes");
  const auto check = conversion::CheckSamples(input.FDataBytes, input.SamplesPerSec, input.BitsPerSample);
  Require(!check.line.empty(), "information line");

  const conversion::TConvertSettings settings = SettingsFrom(bytes);
  CheckConversion(input.FSamples, settings);
  CheckConversion(bytes, settings);  // the whole input as samples reaches every level
  return 0;
}
