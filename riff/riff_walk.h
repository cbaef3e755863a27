// The RIFF WAVE chunk walk: finds the "fmt " block and the "data" chunk of a WAV file.
// It records where the data lies and copies the fmt body; it never reads the samples
// and never judges whether the format is playable.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "riff/byte_source.h"
#include "riff/wave_format.h"

namespace riff {

enum class WalkError {
  None,               // a RIFF WAVE file; the walk ran to its end
  TooShortForHeader,  // fewer than 12 bytes: no RIFF header at all
  NotRiffWave,        // the header is not "RIFF" .... "WAVE"
};

struct ChunkWalk {
  WalkError error = WalkError::None;

  bool hasFmt = false;                 // a "fmt " chunk was seen (the later one wins)
  bool fmtCutShort = false;            // the last fmt body ran past the end of the file
  bool fmtUsable = false;              // hasFmt, not cut short, and at least 16 bytes
  std::vector<std::uint8_t> fmtBody;   // the whole fmt body, byte for byte (when not cut short)
  WaveFormat format;                   // UsableFormat of the body; zero unless fmtUsable

  bool hasData = false;                // a "data" chunk was seen (the later one wins)
  std::uint32_t dataStart = 0;         // file offset of the first data byte
  std::uint32_t dataSize = 0;          // body size as declared in the chunk header
  std::uint32_t dataAvailable = 0;     // bytes of the body the file really holds (<= dataSize)

  bool ok() const { return error == WalkError::None; }
};

inline constexpr std::uint32_t kRiffHeaderSize = 12;
inline constexpr std::uint32_t kChunkHeaderSize = 8;

// Walks the chunks of a whole source. Chunks are matched by their exact four-byte id;
// odd bodies are not padded; an all-zero id or the end of the source ends the walk;
// a chunk whose body would run past the end of the source ends it too (a data chunk
// is still recorded, with dataAvailable clamped).
ChunkWalk WalkChunks(ByteSource& source);
ChunkWalk WalkChunks(std::span<const std::uint8_t> file);

}  // namespace riff
