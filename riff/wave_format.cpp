/*
 * Decodes the body of a fmt chunk: DeclaredFormat takes whatever fields the bytes hold, and
 * UsableFormat puts a minimum length in front of it.
 */
#include "riff/wave_format.h"

#include "riff/little_endian.h"

namespace riff {
namespace {

// Little-endian fields at their WAVEFORMATEX offsets; 0 when the body ends before a field.
class FieldReader {
 public:
  explicit FieldReader(std::span<const std::uint8_t> body) : body_(body) {}
  std::uint16_t U16At(std::size_t offset) const {
    // A field cut in half counts as absent: in a 15-byte body, offset 14 needs 16 bytes and gives
    // 0.
    return offset + 2 <= body_.size() ? U16Le(body_.data() + offset) : 0;
  }
  std::uint32_t U32At(std::size_t offset) const {
    return offset + 4 <= body_.size() ? U32Le(body_.data() + offset) : 0;
  }

 private:
  // A view, not a copy: the body must outlive the reader.
  std::span<const std::uint8_t> body_;
};

}  // namespace

WaveFormat DeclaredFormat(std::span<const std::uint8_t> fmtBody) {
  const FieldReader fields(fmtBody);
  WaveFormat format;
  format.formatTag = fields.U16At(0);
  format.channels = fields.U16At(2);
  format.samplesPerSec = fields.U32At(4);
  format.avgBytesPerSec = fields.U32At(8);
  format.blockAlign = fields.U16At(12);
  format.bitsPerSample = fields.U16At(14);
  return format;
}

std::optional<WaveFormat> UsableFormat(std::span<const std::uint8_t> fmtBody) {
  // Without this, a missing field would pass for a declared zero.
  if (fmtBody.size() < kMinFmtBodySize) return std::nullopt;
  return DeclaredFormat(fmtBody);
}

}  // namespace riff
