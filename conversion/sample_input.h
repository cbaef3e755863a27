// Reading the samples of an opened WAV file, and the acceptance check.
// Only ReadSamples touches the file system.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "riff/wave_format.h"

namespace conversion {

inline constexpr std::uint32_t MaxSampleSize = 262144;  // data bytes, 0x40000

enum TSampleVerdict { svAccepted, svTooLarge, svNot8Bit };

// The samples of one file: the body of its data chunk, mixed down to mono when the
// file is 8-bit with more than one channel (each frame becomes the mean of its bytes,
// rounded down; a trailing partial frame is dropped).
struct TSampleInput {
  std::vector<std::uint8_t> FSamples;  // mono unsigned 8-bit samples, 128 = silence
  std::uint32_t FDataBytes = 0;        // data-chunk bytes the file really holds
  std::uint32_t SamplesPerSec = 0;     // from the fmt block; 0 without a usable one
  std::uint16_t BitsPerSample = 0;     // from the fmt block; 0 without a usable one
  std::uint16_t Channels = 0;          // from the fmt block; 0 without a usable one
  // What the fmt block declares as far as its body goes, as the sound unit reports it
  // (riff::DeclaredFormat): the window describes and checks the file by this, with sound
  // output or without, so a short fmt body shows alike either way.
  riff::WaveFormat Declared;

  std::uint32_t FSampleSize() const { return static_cast<std::uint32_t>(FSamples.size()); }
};

// The name part of a path: what follows its last '/' (on Windows also '\\' or a drive ':';
// on POSIX both are ordinary name characters).
std::string FileNameOf(const std::string& path);

// Samples of a whole file held in memory. A file too short for a RIFF header, not
// RIFF/WAVE, or without a data chunk gives no samples. Never throws.
TSampleInput SamplesFromFileBytes(std::span<const std::uint8_t> fileBytes);

// Reads the file at path and returns its samples. The data size comes from the chunk
// walk over the open file, and the samples are read only when the check can accept them
// (VerdictFor): an over-large or not 8-bit file gives its format and FDataBytes but no
// samples, at the cost of reading its chunk headers. Throws IoError (with the system's
// text) when the file cannot be opened or read; the caller's previous samples are
// untouched because the result is a new value. A FIFO, device or socket reads as no
// samples: it is refused, never read (it could block or never end).
TSampleInput ReadSamples(const std::filesystem::path& path);

struct TSampleCheck {
  TSampleVerdict verdict = svAccepted;
  std::string line;  // "Mérete: <dataBytes> byte; <rate> Hz/<bits> bit[ suffix]"
};

// The verdict of the acceptance check: too large is tested before the bit depth.
TSampleVerdict VerdictFor(std::uint32_t dataBytes, std::uint16_t BitsPerSample);

// The acceptance check: the verdict and the information line.
TSampleCheck CheckSamples(std::uint32_t dataBytes, std::uint32_t SamplesPerSec,
                          std::uint16_t BitsPerSample);

// The message box text of a verdict; empty for svAccepted.
std::string VerdictMessage(TSampleVerdict verdict);

}  // namespace conversion
