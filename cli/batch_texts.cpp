// The Hungarian lines of a run of many files (see batch_texts.h).
#include "cli/batch_texts.h"

#include <algorithm>
#include <numeric>

#include "exact/exact_texts.h"

namespace cli::texts {
namespace {

std::string SoundText(const TSummaryFile& file) {
  std::string text = file.input;
  text += ", ";
  text += exact::texts::DecimalText(file.seconds, 2);
  text += " s (";
  text += std::to_string(file.binBytes);
  text += " byte)";
  return text;
}

// The excess shared in proportion to the sizes, in whole bytes that add up to it: each
// file's share rounded down, then the bytes left over one each to the largest remainders
// (the earlier file first among equals). No share exceeds its file's size.
std::vector<std::uint64_t> ExcessParts(const std::vector<std::uint64_t>& sizes, std::uint64_t excess) {
  const std::uint64_t total = std::accumulate(sizes.begin(), sizes.end(), std::uint64_t(0));
  std::vector<std::uint64_t> parts(sizes.size(), 0);
  // Nothing to share out, and the division below needs a total above zero.
  if (total == 0) return parts;
  std::vector<std::uint64_t> remainders(sizes.size());
  std::uint64_t left = excess;
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    // Sizes 100, 200 and 300 with an excess of 100: the shares round down to 16, 33 and 50 with
    // remainders 400, 200 and 0, so one byte is left and the first file gets it, making 17.
    parts[i] = excess * sizes[i] / total;
    remainders[i] = excess * sizes[i] % total;
    left -= parts[i];
  }
  // Indexes are sorted, not the parts, so parts stays in the order of sizes.
  std::vector<std::size_t> order(sizes.size());
  std::iota(order.begin(), order.end(), std::size_t(0));
  std::stable_sort(order.begin(), order.end(),
                   [&](std::size_t a, std::size_t b) { return remainders[a] > remainders[b]; });
  // The bytes left are fewer than the files, since each rounding loses less than one byte, so
  // order[i] stays in range and no file gets two.
  for (std::size_t i = 0; i < left; ++i) ++parts[order[i]];
  return parts;
}

}  // namespace

std::string FileHeading(const std::string& input) { return "== " + input; }

std::vector<std::string> SummaryLines(const std::vector<TSummaryFile>& files, std::size_t heldBack) {
  // Pointers into files, which outlives them; the totals, lengths and levels below cover written
  // files only.
  std::vector<const TSummaryFile*> written;
  for (const TSummaryFile& file : files)
    if (file.written) written.push_back(&file);
  // Held-back files are unwritten too, so they are taken off here and counted apart: of 5 files
  // with none written and 4 held back, 1 failed. heldBack must count only unwritten files, or the
  // unsigned difference wraps.
  const std::size_t failed = files.size() - written.size() - heldBack;
  std::uint64_t totalBytes = 0;
  for (const TSummaryFile* file : written) totalBytes += file->binBytes;

  std::vector<std::string> lines{"== Összesítés"};
  std::string counts = "Elkészült: " + std::to_string(written.size()) +
                       " fájl; elutasítva vagy sikertelen: " + std::to_string(failed) + " fájl";
  if (heldBack > 0) counts += "; a keret miatt kimaradt: " + std::to_string(heldBack) + " fájl";
  lines.push_back(counts);
  lines.push_back("Kiírva: " + std::to_string(totalBytes) + " byte");
  // With nothing written there is no longest or shortest to point at. A single file fills both
  // lines.
  if (!written.empty()) {
    // The first of equals, so the line does not depend on the threads.
    const auto byLength = [](const TSummaryFile* a, const TSummaryFile* b) {
      return a->seconds < b->seconds;
    };
    const TSummaryFile* longest = *std::max_element(written.begin(), written.end(), byLength);
    const TSummaryFile* shortest = *std::min_element(written.begin(), written.end(), byLength);
    lines.push_back("Leghosszabb: " + SoundText(*longest));
    lines.push_back("Legrövidebb: " + SoundText(*shortest));
  }
  // The heading appears only if some written file has a level to list; those without one are
  // skipped below it.
  bool levelled = false;
  for (const TSummaryFile* file : written) levelled = levelled || file->activeRmsDb.has_value();
  if (levelled) {
    lines.push_back("Aktív RMS a szintezés után:");
    for (const TSummaryFile* file : written) {
      if (!file->activeRmsDb) continue;
      lines.push_back("  " + file->input + ": " + exact::texts::DecimalText(*file->activeRmsDb, 1) +
                      " dBFS");
    }
  }
  return lines;
}

// inputs and binBytes run in parallel, one entry per file.
std::vector<std::string> OverBudgetLines(const std::vector<std::string>& inputs,
                                         const std::vector<std::uint64_t>& binBytes,
                                         std::uint64_t budgetBytes) {
  const std::uint64_t totalBytes = std::accumulate(binBytes.begin(), binBytes.end(), std::uint64_t(0));
  // Call only when the total is over the budget: the difference is unsigned and would wrap. For
  // files of 700 and 500 bytes against 1000, the excess is 200 and the shares are 117 and 83.
  const std::uint64_t excess = totalBytes - budgetBytes;
  std::vector<std::string> lines{
      "A .bin fájlok együtt " + std::to_string(totalBytes) + " byte-ot tennének ki, " +
      std::to_string(excess) + " byte-tal többet a --total-max-bytes keretnél (" +
      std::to_string(budgetBytes) + " byte); egy fájl sem készült el."};
  const std::vector<std::uint64_t> parts = ExcessParts(binBytes, excess);
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    lines.push_back("  " + inputs[i] + ": " + std::to_string(binBytes[i]) +
                    " byte, a túllépésből rá eső rész " + std::to_string(parts[i]) + " byte");
  }
  return lines;
}

}  // namespace cli::texts
