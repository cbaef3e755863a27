#include "riff/riff_walk.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "riff/little_endian.h"

namespace riff {
namespace {

bool IdIs(const std::uint8_t* id, const char (&name)[5]) { return std::memcmp(id, name, 4) == 0; }

// Chunk headers read through a window of the source: a file of many tiny chunks then
// costs one read per window, not one per chunk.
class HeaderWindow {
 public:
  explicit HeaderWindow(ByteSource& source) : source_(source) {}

  // The 8 bytes at offsetBytes; bytes past the end of the source read as zero.
  std::array<std::uint8_t, kChunkHeaderSize> HeaderAt(std::uint64_t offsetBytes) {
    if (offsetBytes < startBytes_ || offsetBytes + kChunkHeaderSize > startBytes_ + filledBytes_) {
      startBytes_ = offsetBytes;
      filledBytes_ = source_.ReadAt(offsetBytes, window_);
    }
    std::array<std::uint8_t, kChunkHeaderSize> header{};
    const std::uint64_t skip = offsetBytes - startBytes_;
    const std::size_t count = std::min<std::uint64_t>(kChunkHeaderSize, filledBytes_ - skip);
    std::memcpy(header.data(), window_.data() + skip, count);
    return header;
  }

 private:
  ByteSource& source_;
  std::array<std::uint8_t, 4096> window_{};
  std::uint64_t startBytes_ = 0;
  std::size_t filledBytes_ = 0;
};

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
  HeaderWindow headers(source);
  while (pos < fileSize) {
    const std::array<std::uint8_t, kChunkHeaderSize> chunk = headers.HeaderAt(pos);
    if (U32Le(chunk.data()) == 0) break;
    const std::uint32_t bodySize = U32Le(chunk.data() + 4);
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
        const std::optional<WaveFormat> usable = UsableFormat(walk.fmtBody);
        walk.fmtUsable = usable.has_value();
        walk.format = usable.value_or(WaveFormat{});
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
