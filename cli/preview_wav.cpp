// The preview WAV image. Little-endian fields written byte by byte, so the host's
// byte order never matters.
#include "cli/preview_wav.h"

#include <string_view>

namespace cli {
namespace {

void PutU16(std::vector<std::uint8_t>& bytes, std::uint16_t value) {
  bytes.push_back(static_cast<std::uint8_t>(value));
  bytes.push_back(static_cast<std::uint8_t>(value >> 8));
}

void PutU32(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8)
    bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

// Byte by byte: GCC 12 misreads a range insert into the reserved vector as an overflow.
void PutId(std::vector<std::uint8_t>& bytes, std::string_view id) {
  for (const char c : id) bytes.push_back(static_cast<std::uint8_t>(c));
}

}  // namespace

std::vector<std::uint8_t> PreviewWavBytes(std::span<const std::uint8_t> samples,
                                          std::uint32_t rateHz) {
  // The preview never exceeds 2 x 65535 samples, far below the 32-bit RIFF sizes.
  const auto dataBytes = static_cast<std::uint32_t>(samples.size());
  const std::uint32_t padBytes = dataBytes % 2;
  constexpr std::uint16_t kChannels = 1;
  constexpr std::uint16_t kBitsPerSample = 8;
  constexpr std::uint16_t kBlockAlignBytes = kChannels * kBitsPerSample / 8;

  std::vector<std::uint8_t> bytes;
  bytes.reserve(kPreviewHeaderBytes + dataBytes + padBytes);
  PutId(bytes, "RIFF");
  PutU32(bytes, kPreviewHeaderBytes - 8 + dataBytes + padBytes);
  PutId(bytes, "WAVE");
  PutId(bytes, "fmt ");
  PutU32(bytes, 16);
  PutU16(bytes, 1);  // PCM
  PutU16(bytes, kChannels);
  PutU32(bytes, rateHz);
  PutU32(bytes, rateHz * kBlockAlignBytes);
  PutU16(bytes, kBlockAlignBytes);
  PutU16(bytes, kBitsPerSample);
  PutId(bytes, "data");
  PutU32(bytes, dataBytes);
  bytes.insert(bytes.end(), samples.begin(), samples.end());
  if (padBytes) bytes.push_back(0);
  return bytes;
}

}  // namespace cli
