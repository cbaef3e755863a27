// Runs a program as a child process for tests and collects what it said and how it ended.
// No shell is involved: the arguments reach the program exactly as given.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace clitest {

struct ProcessResult {
  int exitCode = -1;  // the child's exit status; -1 when it did not exit normally
  std::string standardOutput;
  std::string standardError;
};

// Starts program with args (argv[0] is program itself), stdin from /dev/null, and waits.
// Its output is captured through files in scratchFolder, which must exist.
ProcessResult RunProcess(const std::filesystem::path& program, const std::vector<std::string>& args,
                         const std::filesystem::path& scratchFolder);

}  // namespace clitest
