// Hungarian sentences for a refused command line: CLI11's parse errors reworded, naming the
// option, and the run's own usage faults. Texts only; printing and the exit code are the
// caller's.
#pragma once

#include <CLI/CLI.hpp>

#include <string>
#include <vector>

namespace cli {

// The sentence for a CLI11 parse error (not help or version). remaining is what CLI11 could
// not place (App::remaining() after the failure): a file name starting with '-' shows there.
std::string UsageErrorText(const CLI::ParseError& error, const std::vector<std::string>& remaining);

// The line after every usage error.
extern const char* const HelpHint;

// CLI11's help in Hungarian: its labels and the help and version flags' descriptions. The
// option names, value types and ranges stay as CLI11 prints them.
void UseHungarianHelp(CLI::App& app);

}  // namespace cli
