// The options of a pelomir-convert run, parsed from the command line with CLI11: the
// settings each input is converted with (ConvertOptions) and what the run does with its
// inputs (RunOptions). Parsing checks only the words, ranges and folders it was given; it
// never opens an input.
#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <vector>

#include "exact/byte_budget.h"
#include "exact/quantiser.h"
#include "exact/sound_part.h"

namespace cli {

// One input's conversion. The run fills inputPath, outputPath and previewPath for each
// input; every other field is the same for all inputs of the run.
struct ConvertOptions {
  std::filesystem::path inputPath;
  int digiType = 1;                     // 0 = two levels per byte, 1 = one level per byte
  int graphMode = 2;                    // low two bits of type 1 bytes
  std::optional<std::uint32_t> rateHz;  // TVC rate; none: from the file's rate
  std::optional<int> skipFactor;        // none: the multiplier search, else the nearest
  int gainStep = 0;                     // gain 1 + k/10
  std::optional<std::filesystem::path> outputPath;   // none: the .bin beside the input
  std::optional<std::filesystem::path> previewPath;  // none: no preview WAV
  bool quiet = false;      // no report on standard output
  bool exact = false;      // decode any sound file, resample to the TVC rate, round
  // Exact only: how the sound fills the levels, and how it is quantised.
  exact::TLevelling level = exact::TLevelling::Peak;
  std::optional<double> matchRmsDb;  // set: the active part's RMS in dBFS, instead of level
  bool keepPolarity = false;         // never turn the sound over
  exact::TQuantiserKind quantiser = exact::TQuantiserKind::Round;
  bool dither = false;               // uniform dither before rounding
  bool strict = false;     // a warning that the result is not what was asked fails the file
  // Exact only: the part of the file converted, as given (seconds of the file), and how
  // it is shaped.
  std::optional<double> startSeconds;   // --start; none: from the first frame
  std::optional<double> endSeconds;     // --end
  std::optional<double> lengthSeconds;  // --length, from the start on
  bool trimSilence = false;             // the part's silent edges dropped
  int fadeInMs = 0;                     // longer fades than the 10 ms every inner end gets
  int fadeOutMs = 0;
  std::uint32_t maxBytes = exact::MaxBudgetBytes;  // the .bin's budget

  // The part --start, --end and --length give: the whole sound when none is given.
  exact::TSoundPart Part() const;
};

// The whole run: its inputs in the order given, where their outputs go, how many convert at
// once and the budget of the set.
struct RunOptions {
  std::vector<std::filesystem::path> inputPaths;  // at least one
  ConvertOptions each;  // inputPath, outputPath and previewPath unset
  std::optional<std::filesystem::path> outputPath;   // -o: the one input's .bin
  std::optional<std::filesystem::path> outputDir;    // -O: an existing folder for the .bin files
  std::optional<std::filesystem::path> previewPath;  // --preview: the one input's preview
  std::optional<std::filesystem::path> previewDir;   // --preview-dir: <name>.wav previews
  unsigned jobs = 0;                                 // 0: one per core
  std::optional<std::uint64_t> totalMaxBytes;        // the .bin files' sum may not exceed it
};

struct ParsedCommandLine {
  std::optional<RunOptions> options;  // set: go on and convert
  int exitCode = 0;                   // when options is empty: 0 (help, version) or 2
};

// Parses argv. --help and --version print to out; a parse error prints its Hungarian
// sentence to err and gives exit code 2, whatever code CLI11 would use.
ParsedCommandLine ParseConvertOptions(int argc, const char* const* argv, std::ostream& out,
                                      std::ostream& err);

}  // namespace cli
