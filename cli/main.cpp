// pelomir-convert: the window's "Mentés" conversion for batch use. main only wires the
// parser to the run and the process's streams.
#include <exception>
#include <iostream>

#include "cli/batch_run.h"
#include "cli/convert_options.h"
#include "cli/exit_code.h"

int main(int argc, char** argv) {
  try {
    const cli::ParsedCommandLine parsed =
        cli::ParseConvertOptions(argc, argv, std::cout, std::cerr);
    if (!parsed.options) return parsed.exitCode;
    return cli::RunBatch(*parsed.options, std::cout, std::cerr);
  } catch (const std::exception& error) {
    // Out of memory and the like: still a clear message and the failure code.
    std::cerr << "pelomir-convert: " << error.what() << '\n';
    return cli::kExitFailed;
  }
}
