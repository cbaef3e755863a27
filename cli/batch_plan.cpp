// The plan of a run (see batch_plan.h). Paths are compared as files: symlinked folders and
// hard links name one file, existing or not, so a key per path replaces a comparison of
// every pair.
#include "cli/batch_plan.h"

#include <map>
#include <optional>
#include <system_error>
#include <utility>

#include "conversion/digi_file.h"
#include "riff/utf8_path.h"

#if !defined(_WIN32)
#include <sys/stat.h>
#endif

namespace cli {
namespace {

// The file a path names: its resolved path, and for an existing file its device and inode.
struct TFileKey {
  std::string resolved;
  std::optional<std::pair<unsigned long long, unsigned long long>> node;
};

TFileKey KeyOf(const std::filesystem::path& path) {
  TFileKey key;
  std::error_code error;
  std::filesystem::path resolved = std::filesystem::weakly_canonical(path, error);
  if (error) resolved = std::filesystem::absolute(path, error).lexically_normal();
  key.resolved = riff::Utf8Of(resolved);
#if defined(_WIN32) || defined(__APPLE__)
  // The usual file systems there ignore case: "Laser.bin" and "laser.bin" are one file, and
  // for an output not yet written only the name can tell. Letters beyond ASCII are left be.
  for (char& c : key.resolved)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
#endif
#if !defined(_WIN32)
  struct stat status {};
  if (::stat(path.c_str(), &status) == 0) key.node = {status.st_dev, status.st_ino};
#endif
  return key;
}

// The files named so far, each with what it is in the run.
class TFileRegister {
 public:
  struct TUse {
    enum Kind { kInput, kOutput, kPreview } kind;
    std::size_t file;  // index in the plan
  };

  // The earlier use of the file key names, if any; registers this use otherwise.
  std::optional<TUse> Claim(const TFileKey& key, TUse use) {
    if (const auto found = byPath_.find(key.resolved); found != byPath_.end()) return found->second;
    if (key.node) {
      if (const auto found = byNode_.find(*key.node); found != byNode_.end()) return found->second;
      byNode_.emplace(*key.node, use);
    }
    byPath_.emplace(key.resolved, use);
    return std::nullopt;
  }

 private:
  std::map<std::string, TUse> byPath_;
  std::map<std::pair<unsigned long long, unsigned long long>, TUse> byNode_;
};

// "laser.ogg" -> "laser.wav", by the rule of the .bin's name.
std::string PreviewFileNameFor(const std::string& fileName) {
  const std::string binName = conversion::BinFileNameFor(fileName);
  return binName.substr(0, binName.size() - 4) + ".wav";  // BinFileNameFor ends in ".bin"
}

std::string Quoted(const std::filesystem::path& path) { return "„" + riff::Utf8Of(path) + "”"; }

// The sentence for an output that meets an earlier use of its file.
std::string ClashText(const TRunPlan& plan, TFileRegister::TUse earlier, TFileRegister::TUse now,
                      const std::filesystem::path& path) {
  const std::string what = now.kind == TFileRegister::TUse::kPreview ? "Az előnézet" : "A kimenet";
  switch (earlier.kind) {
    case TFileRegister::TUse::kInput:
      return what + " felülírná a(z) " + Quoted(plan.files[earlier.file].inputPath) +
             " bemenetet: " + Quoted(path) + ".";
    case TFileRegister::TUse::kOutput:
    case TFileRegister::TUse::kPreview:
      if (earlier.file == now.file) return "Az előnézet és a kimenet ugyanaz a fájl: " + Quoted(path) + ".";
      return "Két bemenet ugyanabba a fájlba írna: " + Quoted(path) + " (" +
             Quoted(plan.files[earlier.file].inputPath) + " és " +
             Quoted(plan.files[now.file].inputPath) + ").";
  }
  return {};
}

}  // namespace

TRunPlan PlanRun(const RunOptions& run) {
  TRunPlan plan;
  plan.files.reserve(run.inputPaths.size());
  for (const std::filesystem::path& input : run.inputPaths) {
    ConvertOptions options = run.each;
    options.inputPath = input;
    const std::string name = riff::Utf8Of(input.filename());
    if (run.outputPath) {
      options.outputPath = run.outputPath;
    } else if (run.outputDir) {
      options.outputPath = *run.outputDir / riff::PathFromUtf8(conversion::BinFileNameFor(name));
    } else {
      options.outputPath = conversion::BinPathBeside(input);
    }
    if (run.previewPath) {
      options.previewPath = run.previewPath;
    } else if (run.previewDir) {
      options.previewPath = *run.previewDir / riff::PathFromUtf8(PreviewFileNameFor(name));
    }
    plan.files.push_back(std::move(options));
  }

  // Inputs first, so an output over any input is seen whatever the order.
  using TUse = TFileRegister::TUse;
  TFileRegister files;
  for (std::size_t i = 0; i < plan.files.size(); ++i) files.Claim(KeyOf(plan.files[i].inputPath), {TUse::kInput, i});
  for (std::size_t i = 0; i < plan.files.size(); ++i) {
    const ConvertOptions& options = plan.files[i];
    const TUse output{TUse::kOutput, i};
    if (const auto earlier = files.Claim(KeyOf(*options.outputPath), output)) {
      plan.fault = ClashText(plan, *earlier, output, *options.outputPath);
      return plan;
    }
    if (!options.previewPath) continue;
    const TUse preview{TUse::kPreview, i};
    if (const auto earlier = files.Claim(KeyOf(*options.previewPath), preview)) {
      plan.fault = ClashText(plan, *earlier, preview, *options.previewPath);
      return plan;
    }
  }
  return plan;
}

}  // namespace cli
