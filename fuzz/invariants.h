// What the fuzz targets check alike: a broken invariant is named on stderr and aborts
// (so libFuzzer keeps the input), and a digi image holds what its layout promises, by
// either conversion.
#pragma once

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "conversion/digi_layout.h"

namespace fuzzcheck {

inline void Require(bool condition, const char* what) {
  if (!condition) {
    std::fprintf(stderr, "%s: broken invariant: %s\n", program_invocation_short_name, what);
    std::abort();
  }
}

// The stored bytes, their count and the preview decoded from them agree: type 0 packs two
// levels per byte and never stores 0x00 before its terminator, type 1 keeps bit 7 clear and
// flags only the last byte of a file.
inline void CheckDigiImage(const conversion::TDigiImage& image, bool type0, bool forSave) {
  const std::size_t fileBytes = image.FDigiSize + (type0 && forSave ? 1 : 0);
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
      Require(((b & 0x40) != 0) == (forSave && last), "type 1 end flag on the last file byte only");
      Require(image.FPreviewData[i] == conversion::PreviewSampleForLevel((b >> 2) & 0x0F),
              "type 1 preview decodes the bytes");
    }
  }
  if (type0 && forSave) Require(image.FDigiData.back() == 0, "type 0 file ends in 0x00");
}

}  // namespace fuzzcheck
