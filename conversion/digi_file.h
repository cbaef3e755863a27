// Writing the ".bin" digi file: its name, its place beside the ".wav", an atomic write.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "conversion/digi_converter.h"

namespace conversion {

// my.sound.wav -> my.sound.bin; noext -> noext.bin (everything from the last dot on
// is replaced).
std::string BinFileNameFor(const std::string& fileName);

// The ".bin" path beside the opened ".wav": same folder, BinFileNameFor of its name.
std::filesystem::path BinPathBeside(const std::filesystem::path& wavPath);

// Writes bytes to target through a temporary file in the same folder, renamed over the
// target only after a complete write and close (see TStagedFile: a write-protected
// target is refused, a replaced one keeps its permission bits). Throws IoError with the
// system's text (a short write reads as ENOSPC); on failure target is unchanged and no
// temporary file is left behind.
void WriteFileAtomically(const std::filesystem::path& target, std::span<const std::uint8_t> bytes);

// The memo lines of a successful save: "Mentve: <binName>", "Mérete: <FDigiSize> byte",
// and TruncationWarning when the image was truncated.
std::vector<std::string> SaveReportLines(const std::string& binName, const TDigiImage& image);

}  // namespace conversion
