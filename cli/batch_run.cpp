// The run of many files (see batch_run.h). Each input is prepared (read and converted) and,
// unless the set has a budget, written by a worker into its own log; the logs are printed
// on this thread in input order. With a budget, every input is prepared first, the sum is
// checked, and only then is anything written.
#include "cli/batch_run.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <ostream>
#include <sstream>
#include <thread>
#include <vector>

#include "cli/batch_plan.h"
#include "cli/batch_texts.h"
#include "cli/convert_run.h"
#include "cli/exit_code.h"
#include "cli/file_log.h"
#include "cli/ordered_jobs.h"
#include "riff/utf8_path.h"

namespace cli {
namespace {

constexpr const char* kProgramName = "pelomir-convert";

// One input of the run: its options, what it printed and what came of it.
struct TFileRun {
  const ConvertOptions* options = nullptr;
  TFileLog log;
  TPreparedFile prepared;
  int exitCode = kExitFailed;
};

unsigned JobCount(const RunOptions& run, std::size_t fileCount) {
  unsigned jobs = run.jobs;
  if (jobs == 0) jobs = std::max(1u, std::thread::hardware_concurrency());
  return static_cast<unsigned>(std::min<std::size_t>(jobs, fileCount));
}

// Prepares one input, and writes it when write is set. Out of memory and the like fail
// this file only.
void Convert(TFileRun& file, bool heading, bool write) {
  try {
    if (heading) file.log.out() << texts::FileHeading(riff::Utf8Of(file.options->inputPath)) << '\n';
    file.prepared = PrepareConversion(*file.options, file.log.out(), file.log.err());
    file.exitCode = file.prepared.exitCode;
    if (write && file.exitCode == kExitSuccess)
      file.exitCode = WritePrepared(*file.options, file.prepared, file.log.out(), file.log.err());
  } catch (const std::exception& error) {
    file.log.err() << kProgramName << ": " << riff::Utf8Of(file.options->inputPath) << ": "
                   << error.what() << '\n';
    file.exitCode = kExitFailed;
  }
}

texts::TSummaryFile SummaryOf(const TFileRun& file) {
  texts::TSummaryFile summary;
  summary.input = riff::Utf8Of(file.options->inputPath);
  summary.written = file.exitCode == kExitSuccess;
  if (summary.written) {
    summary.binBytes = file.prepared.binBytes.size();
    summary.seconds = file.prepared.tvcRateHz == 0
                          ? 0
                          : double(file.prepared.levelCount) / file.prepared.tvcRateHz;
    summary.activeRmsDb = file.prepared.activeRmsDb;
  }
  return summary;
}

// With a budget: nothing is written when the prepared files together exceed it. Returns
// whether the set fits; when not, says so on err.
bool FitsBudget(const std::vector<std::unique_ptr<TFileRun>>& files, std::uint64_t budgetBytes,
                std::ostream& err) {
  std::vector<std::string> inputs;
  std::vector<std::uint64_t> sizes;
  std::uint64_t totalBytes = 0;
  for (const auto& file : files) {
    if (file->exitCode != kExitSuccess) continue;
    inputs.push_back(riff::Utf8Of(file->options->inputPath));
    sizes.push_back(file->prepared.binBytes.size());
    totalBytes += sizes.back();
  }
  if (totalBytes <= budgetBytes) return true;
  err << kProgramName << ": ";
  for (const std::string& line : texts::OverBudgetLines(inputs, sizes, budgetBytes))
    err << line << '\n';
  return false;
}

}  // namespace

int RunBatch(const RunOptions& run, std::ostream& out, std::ostream& err) {
  const TRunPlan plan = PlanRun(run);
  if (!plan.fault.empty()) {
    err << kProgramName << ": " << plan.fault << '\n';
    return kExitBadUsage;
  }

  std::vector<std::unique_ptr<TFileRun>> files;
  files.reserve(plan.files.size());
  for (const ConvertOptions& options : plan.files) {
    files.push_back(std::make_unique<TFileRun>());
    files.back()->options = &options;
  }
  const bool many = files.size() > 1;
  const bool heading = many && !run.each.quiet;
  const bool budgeted = run.totalMaxBytes.has_value();
  RunInOrder(
      files.size(), JobCount(run, files.size()),
      [&](std::size_t i) { Convert(*files[i], heading, !budgeted); },
      [&](std::size_t i) {
        if (!budgeted) files[i]->log.Replay(out, err);
      });

  std::size_t heldBack = 0;
  if (budgeted) {
    std::ostringstream overBudget;
    const bool fits = FitsBudget(files, *run.totalMaxBytes, overBudget);
    for (auto& file : files) {
      if (file->exitCode == kExitSuccess) {
        if (fits) {
          file->exitCode =
              WritePrepared(*file->options, file->prepared, file->log.out(), file->log.err());
        } else {
          file->exitCode = kExitFailed;
          ++heldBack;
        }
      }
      file->log.Replay(out, err);
    }
    err << overBudget.str();
  }

  bool allWritten = heldBack == 0;
  bool badUsage = false;  // a file's part lies past its sound's end
  std::vector<texts::TSummaryFile> summary;
  for (const auto& file : files) {
    allWritten = allWritten && file->exitCode == kExitSuccess;
    badUsage = badUsage || file->exitCode == kExitBadUsage;
    summary.push_back(SummaryOf(*file));
  }
  if (many && !run.each.quiet) {
    for (const std::string& line : texts::SummaryLines(summary, heldBack)) out << line << '\n';
  }
  if (badUsage) return kExitBadUsage;
  return allWritten ? kExitSuccess : kExitFailed;
}

}  // namespace cli
