// The run of pelomir-convert. Both outputs are written in full before either replaces
// anything; then the preview is committed first and the .bin, the product, last.
#include "cli/convert_run.h"

#include <exception>
#include <optional>
#include <ostream>
#include <string>
#include <system_error>

#include "cli/exit_code.h"
#include "cli/preview_wav.h"
#include "conversion/digi_converter.h"
#include "conversion/digi_file.h"
#include "conversion/rate_rules.h"
#include "conversion/sample_input.h"
#include "conversion/staged_file.h"

namespace cli {
namespace {

constexpr const char* kProgramName = "pelomir-convert";

// True when a and b name one file, existing or not (symlinked folders and hard links too).
bool SameFile(const std::filesystem::path& a, const std::filesystem::path& b) {
  std::error_code error;
  if (std::filesystem::equivalent(a, b, error)) return true;
  const auto canonicalA = std::filesystem::weakly_canonical(a, error);
  if (error) return false;
  const auto canonicalB = std::filesystem::weakly_canonical(b, error);
  return !error && canonicalA == canonicalB;
}

// A usage fault that needs the paths resolved: an output over the input, or two outputs
// on one file. Empty when the paths are fine.
std::string OutputClash(const ConvertOptions& options, const std::filesystem::path& binPath) {
  if (SameFile(binPath, options.inputPath))
    return "the output would replace the input " + options.inputPath.string();
  if (!options.previewPath) return {};
  if (SameFile(*options.previewPath, options.inputPath))
    return "the preview would replace the input " + options.inputPath.string();
  if (SameFile(*options.previewPath, binPath))
    return "the preview and the output are the same file " + binPath.string();
  return {};
}

conversion::TConvertSettings SettingsFor(const ConvertOptions& options, std::uint32_t fileRateHz,
                                         std::uint32_t tvcRateHz) {
  conversion::TConvertSettings settings;
  settings.DigiType = options.digiType;
  settings.GraphMode = options.graphMode;
  settings.GainStep = options.gainStep;
  settings.SkipFactor = static_cast<std::uint32_t>(options.skipFactor.value_or(
      conversion::MultiplierFor(conversion::RateStepFor(tvcRateHz), fileRateHz).value_or(1)));
  settings.ForSave = true;
  return settings;
}

void PrintError(std::ostream& err, const std::filesystem::path& path, const std::string& text) {
  err << kProgramName << ": " << path.string() << ": " << text << '\n';
}

}  // namespace

int RunConversion(const ConvertOptions& options, std::ostream& out, std::ostream& err) {
  const std::filesystem::path binPath =
      options.outputPath.value_or(conversion::BinPathBeside(options.inputPath));
  if (const std::string clash = OutputClash(options, binPath); !clash.empty()) {
    err << kProgramName << ": " << clash << '\n';
    return kExitBadUsage;
  }

  conversion::TSampleInput input;
  try {
    input = conversion::ReadSamples(options.inputPath);
  } catch (const std::exception& error) {
    PrintError(err, options.inputPath, error.what());
    return kExitFailed;
  }

  const conversion::TSampleCheck check =
      conversion::CheckSamples(input.FDataBytes, input.SamplesPerSec, input.BitsPerSample);
  if (!options.quiet) out << check.line << '\n';
  if (check.verdict != conversion::svAccepted) {
    PrintError(err, options.inputPath, conversion::VerdictMessage(check.verdict));
    return kExitFailed;
  }

  const std::uint32_t tvcRateHz =
      options.rateHz.value_or(conversion::RateHzOf(conversion::RateStepFor(input.SamplesPerSec)));
  const conversion::TDigiImage image =
      conversion::Convert(input.FSamples, SettingsFor(options, input.SamplesPerSec, tvcRateHz));

  // Stage both before committing either: a full disk or a bad folder then changes nothing.
  const std::filesystem::path* failingPath = &binPath;
  try {
    conversion::TStagedFile bin(binPath, image.FDigiData);
    std::optional<conversion::TStagedFile> preview;
    if (options.previewPath) {
      failingPath = &*options.previewPath;
      preview.emplace(*options.previewPath, PreviewWavBytes(image.FPreviewData, tvcRateHz));
      preview->Commit();
    }
    failingPath = &binPath;
    bin.Commit();
  } catch (const std::exception& error) {
    PrintError(err, *failingPath, error.what());
    return kExitFailed;
  }

  const auto reportLines = conversion::SaveReportLines(binPath.filename().string(), image);
  if (!options.quiet) {
    for (const std::string& line : reportLines) out << line << '\n';
  } else if (image.Truncated) {
    // Quiet still must not hide that the end of the sound was lost.
    err << conversion::TruncationWarning << '\n';
  }
  return kExitSuccess;
}

}  // namespace cli
