// The plan of a run: each input's options with both output paths decided, and the usage
// faults only the paths show (an output over an input, two outputs on one file), found
// before any input is read.
#pragma once

#include <string>
#include <vector>

#include "cli/convert_options.h"

namespace cli {

struct TRunPlan {
  std::vector<ConvertOptions> files;  // in input order, outputPath always set
  std::string fault;                  // a Hungarian sentence; empty when the paths are fine
};

// The .bin goes to -o, into -O under the input's name, or beside the input; the preview to
// --preview, or into --preview-dir as <name>.wav.
TRunPlan PlanRun(const RunOptions& run);

}  // namespace cli
