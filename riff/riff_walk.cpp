#include "riff/riff_walk.h"

#include <array>
#include <cstring>

namespace riff {
namespace {

std::uint32_t U32(const std::uint8_t* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
         std::uint32_t(p[3]) << 24;
}
std::uint16_t U16(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }

bool IdIs(const std::uint8_t* id, const char (&name)[5]) { return std::memcmp(id, name, 4) == 0; }

WaveFormat ParseFormat(const std::vector<std::uint8_t>& body) {
  const std::uint8_t* p = body.data();
  WaveFormat f;
  f.formatTag = U16(p + 0);
  f.channels = U16(p + 2);
  f.samplesPerSec = U32(p + 4);
  f.avgBytesPerSec = U32(p + 8);
  f.blockAlign = U16(p + 12);
  f.bitsPerSample = U16(p + 14);
  return f;
}

}  // namespace

ChunkWalk WalkChunks(ByteSource& source) {
  ChunkWalk walk;
  const std::uint64_t fileSize = source.SizeInBytes();
  std::array<std::uint8_t, kRiffHeaderSize> header{};
  if (source.ReadAt(0, header) < kRiffHeaderSize) {
    walk.error = WalkError::TooShortForHeader;
    return walk;
  }
  if (!IdIs(header.data(), "RIFF") || !IdIs(header.data() + 8, "WAVE")) {
    walk.error = WalkError::NotRiffWave;
    return walk;
  }

  // Positions are 64-bit so that a huge declared size can never wrap backwards.
  // Every chunk advances by at least its 8-byte header, so the loop is bounded by
  // the file size / 8.
  std::uint64_t pos = kRiffHeaderSize;
  while (pos < fileSize) {
    std::array<std::uint8_t, kChunkHeaderSize> chunk{};  // missing bytes stay zero
    source.ReadAt(pos, chunk);
    if (U32(chunk.data()) == 0) break;
    const std::uint32_t bodySize = U32(chunk.data() + 4);
    const std::uint64_t bodyStart = pos + kChunkHeaderSize;
    const std::uint64_t bodyEnd = bodyStart + bodySize;
    const bool runsPastEnd = bodyEnd > fileSize;

    if (IdIs(chunk.data(), "fmt ")) {
      walk.hasFmt = true;
      walk.fmtBody.clear();
      walk.format = {};
      walk.fmtUsable = false;
      walk.fmtCutShort = runsPastEnd;
      if (!runsPastEnd) {
        walk.fmtBody.resize(bodySize);
        source.ReadAt(bodyStart, walk.fmtBody);
        walk.fmtUsable = bodySize >= kMinFmtBodySize;
        if (walk.fmtUsable) walk.format = ParseFormat(walk.fmtBody);
      }
    } else if (IdIs(chunk.data(), "data")) {
      if (bodyStart > UINT32_MAX) break;  // offsets are 32-bit in a WAV file
      walk.hasData = true;
      // bodyStart < fileSize + 8 here; a file over 4 GiB is not a WAV file anyway.
      walk.dataStart = static_cast<std::uint32_t>(bodyStart);
      walk.dataSize = bodySize;
      walk.dataAvailable = static_cast<std::uint32_t>(
          bodyStart >= fileSize ? 0 : std::min<std::uint64_t>(bodySize, fileSize - bodyStart));
    }
    if (runsPastEnd) break;
    pos = bodyEnd;
  }
  return walk;
}

ChunkWalk WalkChunks(std::span<const std::uint8_t> file) {
  SpanSource source(file);
  return WalkChunks(source);
}

}  // namespace riff
