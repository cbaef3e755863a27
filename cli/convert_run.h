// One pelomir-convert run after parsing: read, check, convert as the window's save does,
// write the .bin (and the preview WAV), report. It never parses argv.
#pragma once

#include <iosfwd>

#include "cli/convert_options.h"

namespace cli {

// Returns the exit code (see exit_code.h). The report goes to out unless options.quiet;
// refusals and errors go to err. On failure no output file is changed.
int RunConversion(const ConvertOptions& options, std::ostream& out, std::ostream& err);

}  // namespace cli
