// The run of pelomir-convert: the designed conversion of an 8-bit WAV, or the exact one of
// any sound file. Both outputs are written in full before either replaces anything; then
// the preview is committed first and the .bin, the product, last.
#include "cli/convert_run.h"

#include <exception>
#include <optional>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

#include "cli/convert_texts.h"
#include "cli/exit_code.h"
#include "cli/preview_wav.h"
#include "conversion/conversion_error.h"
#include "conversion/digi_converter.h"
#include "conversion/digi_file.h"
#include "conversion/rate_rules.h"
#include "conversion/sample_input.h"
#include "conversion/staged_file.h"
#include "exact/codec_libraries.h"
#include "exact/exact_conversion.h"
#include "exact/exact_texts.h"
#include "exact/sound_decoder.h"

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

// The skip factor of a designed run: the one given, else the multiplier search, else the
// factor whose effective rate is nearest to the TVC rate, with a warning on err when that
// rate is not the TVC rate itself.
std::uint32_t SkipFactorFor(const ConvertOptions& options, std::uint32_t fileRateHz,
                            std::uint32_t tvcRateHz, std::ostream& err) {
  if (options.skipFactor) return static_cast<std::uint32_t>(*options.skipFactor);
  if (const auto multiplier =
          conversion::MultiplierFor(conversion::RateStepFor(tvcRateHz), fileRateHz)) {
    return static_cast<std::uint32_t>(*multiplier);
  }
  if (fileRateHz == 0) return 1;  // no rate to come near to
  const int nearest = conversion::NearestSkipFactor(tvcRateHz, fileRateHz);
  if (std::uint64_t(nearest) * tvcRateHz != fileRateHz) {
    err << texts::NearestSkipWarning(nearest, fileRateHz, tvcRateHz) << '\n';
  }
  return static_cast<std::uint32_t>(nearest);
}

void PrintError(std::ostream& err, const std::filesystem::path& path, const std::string& text) {
  err << kProgramName << ": " << path.string() << ": " << text << '\n';
}

// Stages both outputs before committing either (a full disk or a bad folder then changes
// nothing), commits them, and reports: the save lines with extraLines after the size.
int SaveAndReport(const ConvertOptions& options, const std::filesystem::path& binPath,
                  const conversion::TDigiImage& image, std::uint32_t tvcRateHz,
                  const std::vector<std::string>& extraLines, std::ostream& out,
                  std::ostream& err) {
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

  auto reportLines = conversion::SaveReportLines(binPath.filename().string(), image);
  constexpr std::size_t kSizeLineEnd = 2;  // "Mentve: ...", "Mérete: ..."
  reportLines.insert(reportLines.begin() + kSizeLineEnd, extraLines.begin(), extraLines.end());
  if (!options.quiet) {
    for (const std::string& line : reportLines) out << line << '\n';
  } else if (image.Truncated) {
    // Quiet still must not hide that the end of the sound was lost.
    err << conversion::TruncationWarning << '\n';
  }
  return kExitSuccess;
}

// The designed conversion: an 8-bit WAV, checked as the window checks it.
int RunDesigned(const ConvertOptions& options, const std::filesystem::path& binPath,
                std::ostream& out, std::ostream& err) {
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
    err << texts::ExactHint << '\n';
    return kExitFailed;
  }

  const std::uint32_t tvcRateHz =
      options.rateHz.value_or(conversion::RateHzOf(conversion::RateStepFor(input.SamplesPerSec)));
  conversion::TConvertSettings settings;
  settings.DigiType = options.digiType;
  settings.GraphMode = options.graphMode;
  settings.GainStep = options.gainStep;
  settings.SkipFactor = SkipFactorFor(options, input.SamplesPerSec, tvcRateHz, err);
  settings.ForSave = true;
  const conversion::TDigiImage image = conversion::Convert(input.FSamples, settings);
  return SaveAndReport(options, binPath, image, tvcRateHz, {}, out, err);
}

// The exact conversion: any sound file, decoded only as far as the output holds.
int RunExact(const ConvertOptions& options, const std::filesystem::path& binPath,
             std::ostream& out, std::ostream& err) {
  exact::TDecodeLimit limit;
  limit.DigiType = options.digiType;
  limit.RateFromFile = !options.rateHz;
  limit.TvcRateHz = options.rateHz.value_or(0);
  exact::TDecodedSound sound;
  try {
    // Both libraries before anything is said: a missing one is the run's only line.
    exact::codecs::LoadBoth();
    sound = exact::DecodeSoundFile(options.inputPath, limit);
  } catch (const std::exception& error) {
    PrintError(err, options.inputPath, exact::texts::ErrorText(error));
    return kExitFailed;
  }
  if (!options.quiet) out << exact::texts::SourceLine(sound) << '\n';
  if (!sound.DamageReason.empty()) err << exact::texts::DamagedSoundWarning(sound) << '\n';

  const std::uint32_t tvcRateHz = exact::TvcRateOf(limit, sound.RateHz);
  const exact::TExactSettings settings{options.gainStep, options.normalize, options.dither};
  const conversion::TLayoutSettings layout{options.digiType, options.graphMode, true};
  exact::TExactResult result;
  try {
    result = exact::ConvertExact(exact::Resample(sound, tvcRateHz), settings, layout);
  } catch (const std::exception& error) {
    // Out of memory or a resampler's refusal: still about this file.
    PrintError(err, options.inputPath, exact::texts::ErrorText(error));
    return kExitFailed;
  }
  return SaveAndReport(options, binPath, result.Image, tvcRateHz,
                       {exact::texts::QualityLine(result.Figures)}, out, err);
}

}  // namespace

int RunConversion(const ConvertOptions& options, std::ostream& out, std::ostream& err) {
  const std::filesystem::path binPath =
      options.outputPath.value_or(conversion::BinPathBeside(options.inputPath));
  if (const std::string clash = OutputClash(options, binPath); !clash.empty()) {
    err << kProgramName << ": " << clash << '\n';
    return kExitBadUsage;
  }
  return options.exact ? RunExact(options, binPath, out, err)
                       : RunDesigned(options, binPath, out, err);
}

}  // namespace cli
