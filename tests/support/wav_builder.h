// Builds small WAV files in memory for tests: chunk by chunk, so a test can make any
// malformed layout it needs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

using Bytes = std::vector<std::uint8_t>;

inline void PutU16(Bytes& b, std::uint16_t v) {
  b.push_back(std::uint8_t(v));
  b.push_back(std::uint8_t(v >> 8));
}
inline void PutU32(Bytes& b, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b.push_back(std::uint8_t(v >> (8 * i)));
}
// A four-byte chunk id; a shorter id is padded with blanks, a longer one cut.
inline void PutId(Bytes& b, const std::string& id) {
  for (std::size_t i = 0; i < 4; ++i) b.push_back(std::uint8_t(i < id.size() ? id[i] : ' '));
}

// The 16-byte PCM fmt body.
inline Bytes FmtBody(std::uint16_t channels, std::uint32_t rateHz, std::uint16_t bits,
                     std::uint16_t formatTag = 1) {
  Bytes b;
  const std::uint16_t blockAlign = std::uint16_t(channels * (bits / 8));
  PutU16(b, formatTag);
  PutU16(b, channels);
  PutU32(b, rateHz);
  PutU32(b, rateHz * blockAlign);
  PutU16(b, blockAlign);
  PutU16(b, bits);
  return b;
}

// A chunk: id, declared size (defaults to the body's length), body.
inline Bytes Chunk(const std::string& id, const Bytes& body, std::int64_t declaredSize = -1) {
  Bytes b;
  PutId(b, id);
  PutU32(b, declaredSize < 0 ? std::uint32_t(body.size()) : std::uint32_t(declaredSize));
  b.insert(b.end(), body.begin(), body.end());
  return b;
}

// "RIFF" <size> "WAVE" followed by the given chunks.
inline Bytes Riff(const std::vector<Bytes>& chunks, const std::string& form = "WAVE") {
  Bytes body;
  for (const Bytes& c : chunks) body.insert(body.end(), c.begin(), c.end());
  Bytes b;
  PutId(b, "RIFF");
  PutU32(b, std::uint32_t(body.size() + 4));
  PutId(b, form);
  b.insert(b.end(), body.begin(), body.end());
  return b;
}

// The canonical 44-byte-header PCM file.
inline Bytes CanonicalWav(const Bytes& data, std::uint16_t channels = 1,
                          std::uint32_t rateHz = 8000, std::uint16_t bits = 8) {
  return Riff({Chunk("fmt ", FmtBody(channels, rateHz, bits)), Chunk("data", data)});
}

// A WAV whose fmt chunk names an encoding no reader knows (tag 0x7777), with 4 bytes of data.
inline Bytes UnknownCodecWav() {
  return Riff({Chunk("fmt ", FmtBody(1, 8000, 16, 0x7777)), Chunk("data", Bytes(4, 0x11))});
}

}  // namespace testsupport
