// The Hungarian lines of a run of many files: each file's heading, the closing summary and
// the refusal of a set over its --total-max-bytes budget. UTF-8; numbers with the decimal
// comma.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cli::texts {

// "== laser.ogg": the input as given.
std::string FileHeading(const std::string& input);

// One input of the run as the summary sees it.
struct TSummaryFile {
  std::string input;               // as given
  bool written = false;            // converted and written
  std::uint64_t binBytes = 0;      // the .bin's size, when written
  double seconds = 0;              // playing time at the TVC rate, when written
  std::optional<double> activeRmsDb;  // after levelling, when levelled
};

// The closing lines: the count of files written and of files refused or failed, the bytes
// written, the longest and the shortest sound, and each file's active RMS where levelled.
// heldBack counts files converted but not written because the set is over its budget.
std::vector<std::string> SummaryLines(const std::vector<TSummaryFile>& files, std::size_t heldBack);

// A set over its budget: the total and by how much it is over, then each file's size and
// its part of the excess, in proportion to its size, in whole bytes that add up to the
// excess (shrunk by these, the set would just fit).
std::vector<std::string> OverBudgetLines(const std::vector<std::string>& inputs,
                                         const std::vector<std::uint64_t>& binBytes,
                                         std::uint64_t budgetBytes);

}  // namespace cli::texts
