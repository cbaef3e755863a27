// The run of pelomir-convert after parsing: every input converted with the same options,
// up to jobs at once, each file's lines printed together and in input order; with several
// inputs, each file headed by its name and a summary at the end.
#pragma once

#include <iosfwd>

#include "cli/convert_options.h"

namespace cli {

// Returns the exit code (see exit_code.h): 0 when every input was written, 1 when any was
// refused or failed (the others are still written) or the set is over --total-max-bytes
// (then none is), 2 when the paths clash (then nothing is read). No output is ever left
// half-written.
int RunBatch(const RunOptions& run, std::ostream& out, std::ostream& err);

}  // namespace cli
