// libFuzzer target over the chunk walk, the sample input and the converter, checking the
// invariants the window and the command line rely on.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "conversion/digi_converter.h"
#include "conversion/rate_rules.h"
#include "conversion/sample_input.h"
#include "riff/riff_walk.h"

namespace {

void Require(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "fuzz_wav: broken invariant: %s\n", what);
    std::abort();
  }
}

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
  const bool type0 = s.DigiType <= 0;
  const std::size_t fileBytes = image.FDigiSize + (type0 && s.ForSave ? 1 : 0);
  Require(image.FDigiData.size() == fileBytes, "digi bytes agree with the count");
  Require(fileBytes <= conversion::MaxDigiFileBytes, "at most 65535 file bytes");
  Require(image.FPreviewData.size() == image.FPreviewSize, "preview agrees with its size");
  Require(image.FPreviewSize == image.FDigiSize * (type0 ? 2u : 1u), "preview size");
  for (std::size_t i = 0; i < image.FDigiSize; ++i) {
    const std::uint8_t b = image.FDigiData[i];
    if (type0) {
      Require(b != 0, "no 0x00 among type 0 data");
      Require(image.FPreviewData[2 * i] == conversion::PreviewSampleForLevel(b & 0x0F) &&
                  image.FPreviewData[2 * i + 1] == conversion::PreviewSampleForLevel(b >> 4),
              "type 0 preview decodes the bytes");
    } else {
      const bool last = i + 1 == image.FDigiSize;
      Require((b & 0x80) == 0, "type 1 bit 7 clear");
      Require(((b & 0x40) != 0) == (s.ForSave && last), "type 1 end flag on the last file byte only");
      Require(image.FPreviewData[i] == conversion::PreviewSampleForLevel((b >> 2) & 0x0F),
              "type 1 preview decodes the bytes");
    }
  }
  if (type0 && s.ForSave) Require(image.FDigiData.back() == 0, "type 0 file ends in 0x00");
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
