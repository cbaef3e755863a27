// pelomir-convert: the window's "Mentés" conversion for batch use. main only wires the
// parser to the run and the process's streams.
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "cli/batch_run.h"
#include "cli/convert_options.h"
#include "cli/exit_code.h"
#include "cli/process_environment.h"

int main(int argc, char** argv) {
  try {
    cli::UseByteStandardStreams();
    std::vector<std::string> arguments = cli::Utf8Arguments(argc, argv);
    std::vector<char*> utf8Argv;
    for (std::string& argument : arguments) utf8Argv.push_back(argument.data());
    utf8Argv.push_back(nullptr);
    const cli::ParsedCommandLine parsed = cli::ParseConvertOptions(
        static_cast<int>(arguments.size()), utf8Argv.data(), std::cout, std::cerr);
    if (!parsed.options) return parsed.exitCode;
    return cli::RunBatch(*parsed.options, std::cout, std::cerr);
  } catch (const std::exception& error) {
    // Out of memory and the like: still a clear message and the failure code.
    std::cerr << "pelomir-convert: " << error.what() << '\n';
    return cli::kExitFailed;
  }
}
