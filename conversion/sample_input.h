// Reading the samples of an opened WAV file, and the acceptance check.
// Parsing works on bytes in memory; only ReadSamples touches the file system.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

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

  std::uint32_t FSampleSize() const { return static_cast<std::uint32_t>(FSamples.size()); }
};

// The name part of a path: what follows its last '/' (on Windows also '\\' or a drive ':';
// on POSIX both are ordinary name characters).
std::string FileNameOf(const std::string& path);

// Samples of a whole file held in memory. A file too short for a RIFF header, not
// RIFF/WAVE, or without a data chunk gives no samples. Never throws.
TSampleInput SamplesFromFileBytes(std::span<const std::uint8_t> fileBytes);

// Reads the file at path and returns its samples. Throws IoError (with the system's
// text) when the file cannot be opened, sized or read; the caller's previous samples
// are untouched because the result is a new value. A FIFO, device or socket is never
// opened (it could block or never end) and reads as no samples.
TSampleInput ReadSamples(const std::filesystem::path& path);

struct TSampleCheck {
  TSampleVerdict verdict = svAccepted;
  std::string line;  // "Mérete: <dataBytes> byte; <rate> Hz/<bits> bit[ suffix]"
};

// The acceptance check: too large is tested before the bit depth.
TSampleCheck CheckSamples(std::uint32_t dataBytes, std::uint32_t SamplesPerSec,
                          std::uint16_t BitsPerSample);

// The message box text of a verdict; empty for svAccepted.
std::string VerdictMessage(TSampleVerdict verdict);

}  // namespace conversion
