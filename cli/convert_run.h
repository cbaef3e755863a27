// One input's conversion, the function the run calls for each input: read, check and
// convert as the window's save does (or the exact way), giving the outputs' bytes and the
// report; then, separately, the write. It never parses argv and never decides the paths:
// options carries the input and both outputs.
#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "cli/convert_options.h"

namespace cli {

// What converting one input gave, before anything is written.
struct TPreparedFile {
  int exitCode = 0;  // kExitFailed: refused or failed (already said on err), nothing to write
  std::filesystem::path binPath;
  std::vector<std::uint8_t> binBytes;  // the .bin file as it will be on disk
  std::optional<std::filesystem::path> previewPath;
  std::vector<std::uint8_t> previewBytes;  // the preview WAV, when previewPath is set
  std::vector<std::string> reportLines;    // for out once written: "Mentve: ...", sizes, ...
  bool truncated = false;                  // the sound's end was cut
  std::string truncationWarning;           // when truncated: the warning that says so
  std::uint32_t tvcRateHz = 0;
  std::size_t levelCount = 0;              // samples the TVC plays, at tvcRateHz
  std::optional<double> activeRmsDb;       // the levelled sound's active RMS, when levelled
};

// Reads and converts options.inputPath. Lines on the way (the file's line, warnings,
// refusals) go to out and err; with options.strict a warning that the result is not what
// was asked fails the file. Throws only what memory exhaustion throws.
TPreparedFile PrepareConversion(const ConvertOptions& options, std::ostream& out,
                                std::ostream& err);

// Writes a prepared file: both outputs staged before either replaces anything, the preview
// committed first and the .bin, the product, last; then its report (to out unless quiet).
// Returns the exit code; on failure nothing was changed and err says why.
int WritePrepared(const ConvertOptions& options, const TPreparedFile& prepared, std::ostream& out,
                  std::ostream& err);

}  // namespace cli
