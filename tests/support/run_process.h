// Runs a program as a child process for tests and collects what it said and how it ended.
// No shell is involved: the arguments reach the program exactly as given.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

struct ProcessResult {
  int exitCode = -1;  // the child's exit status; -1 when it did not exit normally
  bool timedOut = false;  // still running at the timeout, so it was killed
  std::string standardOutput;
  std::string standardError;
};

struct ProcessOptions {
  // Changes to this process's environment for the child: a value sets the variable,
  // none removes it.
  std::vector<std::pair<std::string, std::optional<std::string>>> environment;
  // Longest wait before the child is killed; zero waits as long as it runs.
  std::chrono::milliseconds timeout{0};
};

// Starts program with args (argv[0] is program itself), stdin from /dev/null, and waits.
// Its output is captured through files in scratchFolder, which must exist.
ProcessResult RunProcess(const std::filesystem::path& program, const std::vector<std::string>& args,
                         const std::filesystem::path& scratchFolder, const ProcessOptions& options = {});

}  // namespace testsupport
