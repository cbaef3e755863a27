// The options of one pelomir-convert run, parsed from the command line with CLI11.
// Parsing checks only the words and ranges it was given; it never opens the input.
#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>

namespace cli {

struct ConvertOptions {
  std::filesystem::path inputPath;
  int digiType = 1;                     // 0 = two levels per byte, 1 = one level per byte
  int graphMode = 2;                    // low two bits of type 1 bytes
  std::optional<std::uint32_t> rateHz;  // TVC rate; none: from the file's rate
  std::optional<int> skipFactor;        // none: the multiplier search, else 1
  int gainStep = 0;                     // gain 1 + k/10
  std::optional<std::filesystem::path> outputPath;   // none: the .bin beside the input
  std::optional<std::filesystem::path> previewPath;  // none: no preview WAV
  bool quiet = false;                                // no report on standard output
  bool exact = false;      // decode any sound file, resample to the TVC rate, round
  bool dither = false;     // exact only: TPDF dither before rounding
  bool normalize = true;   // exact only: fill the levels
};

struct ParsedCommandLine {
  std::optional<ConvertOptions> options;  // set: go on and convert
  int exitCode = 0;                       // when options is empty: 0 (help, version) or 2
};

// Parses argv. --help and --version print to out; a parse error prints its message to
// err and gives exit code 2, whatever code CLI11 would use.
ParsedCommandLine ParseConvertOptions(int argc, const char* const* argv, std::ostream& out,
                                      std::ostream& err);

}  // namespace cli
