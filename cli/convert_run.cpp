// One input's conversion: the designed one of an 8-bit WAV, or the exact one of any sound
// file, up to the bytes of both outputs; and the write of those bytes.
#include "cli/convert_run.h"

#include <cmath>
#include <exception>
#include <new>
#include <optional>
#include <ostream>
#include <string>
#include <system_error>
#include <vector>

#include "cli/convert_texts.h"
#include "cli/exit_code.h"
#include "cli/preview_wav.h"
#include "conversion/digi_converter.h"
#include "conversion/conversion_error.h"
#include "conversion/conversion_texts.h"
#include "conversion/digi_file.h"
#include "conversion/io_failure_text.h"
#include "conversion/rate_rules.h"
#include "conversion/sample_input.h"
#include "conversion/staged_file.h"
#include "exact/exact_pipeline.h"
#include "exact/exact_texts.h"
#include "exact/part_texts.h"
#include "exact/sound_part.h"
#include "riff/utf8_path.h"

namespace cli {
namespace {

constexpr const char* kProgramName = "pelomir-convert";

// Every line on err names its file, warnings as errors, so that a run of many files can
// be read with err kept apart from out (a build log, 2>file).
void PrintError(std::ostream& err, const std::filesystem::path& path, const std::string& text) {
  err << kProgramName << ": " << riff::Utf8Of(path) << ": " << text << '\n';
}

TPreparedFile Failed() {
  TPreparedFile failed;
  failed.exitCode = kExitFailed;
  return failed;
}

// The warnings that say the result is not what was asked: printed where they arise, and
// kept so that --strict can fail the file on them.
struct TDepartures {
  std::filesystem::path path;  // the input the warnings are about
  std::vector<std::string> lines;

  void Warn(std::ostream& err, std::string line) {
    PrintError(err, path, line);
    lines.push_back(std::move(line));
  }
};

// The skip factor of a designed run: the one given, else the multiplier search, else the
// factor whose effective rate is nearest to the TVC rate, with a warning when that rate is
// not the TVC rate itself.
std::uint32_t SkipFactorFor(const ConvertOptions& options, std::uint32_t fileRateHz,
                            std::uint32_t tvcRateHz, TDepartures& departures, std::ostream& err) {
  if (options.skipFactor) return static_cast<std::uint32_t>(*options.skipFactor);
  if (const auto multiplier =
          conversion::MultiplierFor(conversion::RateStepFor(tvcRateHz), fileRateHz)) {
    return static_cast<std::uint32_t>(*multiplier);
  }
  if (fileRateHz == 0) return 1;  // no rate to come near to
  const int nearest = conversion::NearestSkipFactor(tvcRateHz, fileRateHz);
  if (std::uint64_t(nearest) * tvcRateHz != fileRateHz) {
    departures.Warn(err, texts::NearestSkipWarning(nearest, fileRateHz, tvcRateHz));
  }
  return static_cast<std::uint32_t>(nearest);
}

// The save report: "Mentve: ...", the size (with the file's own size where the terminator
// makes it differ), extraLines, and truncationWarning when the sound was cut.
std::vector<std::string> ReportLines(const std::filesystem::path& binPath,
                                     const conversion::TDigiImage& image,
                                     const std::vector<std::string>& extraLines,
                                     const std::string& truncationWarning) {
  auto lines = conversion::SaveReportLines(riff::Utf8Of(binPath.filename()), image);
  constexpr std::size_t kSizeLine = 1;  // "Mentve: ...", "Mérete: ..."
  if (image.FDigiData.size() != image.FDigiSize)
    lines[kSizeLine] += texts::FileSizeSuffix(image.FDigiData.size());
  if (image.Truncated) lines.back() = truncationWarning;
  lines.insert(lines.begin() + kSizeLine + 1, extraLines.begin(), extraLines.end());
  return lines;
}

// The converted image as the outputs' bytes, unless --strict fails it.
TPreparedFile Prepared(const ConvertOptions& options, const std::filesystem::path& binPath,
                       conversion::TDigiImage image, std::uint32_t tvcRateHz,
                       const std::vector<std::string>& extraLines, const TDepartures& departures,
                       const std::string& truncationWarning, std::ostream& err) {
  // No level at all plays nothing: never what was asked.
  const bool noSample = image.FPreviewData.empty();
  // The file is still written, as the window saves it, unless --strict fails it.
  if (noSample) PrintError(err, options.inputPath, conversion::texts::NoSampleWarning);
  if (options.strict && (image.Truncated || noSample || !departures.lines.empty())) {
    // The cut's warning is otherwise part of the report, which a failed file never prints.
    if (image.Truncated) PrintError(err, options.inputPath, truncationWarning);
    PrintError(err, options.inputPath, texts::StrictRefusal);
    return Failed();
  }
  TPreparedFile prepared;
  prepared.binPath = binPath;
  prepared.reportLines = ReportLines(binPath, image, extraLines, truncationWarning);
  prepared.truncated = image.Truncated;
  if (image.Truncated) prepared.truncationWarning = truncationWarning;
  prepared.tvcRateHz = tvcRateHz;
  prepared.levelCount = image.FPreviewData.size();
  if (options.previewPath) {
    prepared.previewPath = options.previewPath;
    prepared.previewBytes = PreviewWavBytes(image.FPreviewData, tvcRateHz);
  }
  prepared.binBytes = std::move(image.FDigiData);
  return prepared;
}

// The designed conversion: an 8-bit WAV, checked as the window checks it.
TPreparedFile RunDesigned(const ConvertOptions& options, const std::filesystem::path& binPath,
                          std::ostream& out, std::ostream& err) {
  conversion::TSampleInput input;
  try {
    input = conversion::ReadSamples(options.inputPath);
  } catch (const std::exception& error) {
    PrintError(err, options.inputPath, exact::texts::ErrorText(error));
    return Failed();
  }

  const conversion::TSampleCheck check =
      conversion::CheckSamples(input.FDataBytes, input.SamplesPerSec, input.BitsPerSample);
  if (!options.quiet) out << check.line << '\n';
  if (check.verdict != conversion::svAccepted) {
    PrintError(err, options.inputPath, conversion::VerdictMessage(check.verdict));
    PrintError(err, options.inputPath, texts::ExactHint);
    return Failed();
  }

  const std::uint32_t tvcRateHz =
      options.rateHz.value_or(conversion::RateHzOf(conversion::RateStepFor(input.SamplesPerSec)));
  TDepartures departures{options.inputPath, {}};
  conversion::TConvertSettings settings;
  settings.DigiType = options.digiType;
  settings.GraphMode = options.graphMode;
  settings.GainStep = options.gainStep;
  settings.SkipFactor = SkipFactorFor(options, input.SamplesPerSec, tvcRateHz, departures, err);
  settings.ForSave = true;
  return Prepared(options, binPath, conversion::Convert(input.FSamples, settings), tvcRateHz, {},
                  departures, conversion::TruncationWarning, err);
}

// A part that starts at or past the sound's end: bad usage, as an end before the start is.
TPreparedFile PartRefused(const ConvertOptions& options, double durationSeconds, std::ostream& err) {
  PrintError(err, options.inputPath, exact::texts::PartFaultText(exact::PartFault::StartPastEnd, durationSeconds));
  TPreparedFile refused;
  refused.exitCode = kExitBadUsage;
  return refused;
}

// The exact conversion: any sound file, of it only the part asked for, decoded only as far
// as the output holds.
TPreparedFile RunExact(const ConvertOptions& options, const std::filesystem::path& binPath,
                       std::ostream& out, std::ostream& err) {
  exact::TExactRequest request;
  request.MaxBytes = options.maxBytes;
  request.Shaping = {options.trimSilence, options.fadeInMs, options.fadeOutMs};
  request.Layout = {options.digiType, options.graphMode, true};
  request.Settings.GainStep = options.gainStep;
  request.Settings.Level = options.level;
  request.Settings.MatchRmsDb = options.matchRmsDb;
  request.Settings.KeepPolarity = options.keepPolarity;
  request.Settings.Quantiser = options.quantiser;
  request.Settings.Dither = options.dither;
  const exact::TSoundPart part = options.Part();
  std::optional<exact::TExactPipeline> pipeline;
  double declaredSeconds = HUGE_VAL;  // none declared: no start lies past it
  try {
    pipeline.emplace(exact::TExactPipeline::OpenFile(options.inputPath));
    const exact::TSoundInfo& info = pipeline->Info();
    // Without -r, the file's own rate picks the TVC rate, as in the designed path.
    request.TvcRateHz = options.rateHz.value_or(conversion::RateHzOf(conversion::RateStepFor(info.RateHz)));
    if (info.DeclaredFrames > 0) declaredSeconds = double(info.DeclaredFrames) / info.RateHz;
    if (exact::CheckPart(part, declaredSeconds) == exact::PartFault::StartPastEnd)
      return PartRefused(options, declaredSeconds, err);
    // The declared length may be an estimate (MP3): the part reads on to the real end.
    request.Part = exact::FrameRangeOf(part, info.RateHz);
    pipeline->Decoded(request);
  } catch (const exact::DecodeError& error) {
    // Nothing from the start on, in a file that holds frames before it: the file is damaged
    // before the start, or the sound ends there.
    const exact::DecodeErrorKind kind = error.Kind();
    if (request.Part.First > 0 && (kind == exact::DecodeErrorKind::NoFrames || kind == exact::DecodeErrorKind::Unreadable)) {
      const exact::TDecodedSound& soFar = pipeline->DecodedSoFar();
      if (soFar.Damaged) {
        PrintError(err, options.inputPath, exact::texts::PartPastDamageText(soFar.DurationSeconds()));
        return Failed();
      }
      if (kind == exact::DecodeErrorKind::NoFrames) return PartRefused(options, soFar.DurationSeconds(), err);
    }
    PrintError(err, options.inputPath, exact::texts::ErrorText(error));
    return Failed();
  } catch (const std::exception& error) {
    PrintError(err, options.inputPath, exact::texts::ErrorText(error));
    return Failed();
  }
  if (!options.quiet) out << exact::texts::SourceLine(pipeline->DecodedSoFar()) << '\n';

  exact::TExactResult result;
  try {
    result = pipeline->Convert(request);
  } catch (const std::exception& error) {
    // Out of memory, a read that fails or a resampler's refusal: still about this file.
    PrintError(err, options.inputPath, exact::texts::ErrorText(error));
    return Failed();
  }
  TDepartures departures{options.inputPath, {}};
  const exact::TDecodedSound& sound = pipeline->DecodedSoFar();
  if (sound.Damaged) departures.Warn(err, exact::texts::DamagedSoundWarning(sound));
  if (sound.NonFiniteCount > 0) departures.Warn(err, exact::texts::NonFiniteWarning(sound));
  if (options.matchRmsDb && result.Figures.RmsHeldByPeak)
    departures.Warn(err, exact::texts::RmsHeldWarning(result.Figures, *options.matchRmsDb));
  const std::vector<std::string> lines{
      exact::texts::PartLine(pipeline->Shaped(request), sound.RateHz, request.Shaping.TrimSilence),
      exact::texts::QualityLine(result.Figures)};
  TPreparedFile prepared = Prepared(options, binPath, std::move(result.Image), request.TvcRateHz, lines,
                                    departures, exact::texts::BudgetCutWarning(request.MaxBytes), err);
  if (options.matchRmsDb) prepared.activeRmsDb = result.Figures.ActiveRmsDbfs;
  return prepared;
}

}  // namespace

TPreparedFile PrepareConversion(const ConvertOptions& options, std::ostream& out,
                                std::ostream& err) {
  const std::filesystem::path binPath =
      options.outputPath.value_or(conversion::BinPathBeside(options.inputPath));
  try {
    return options.exact ? RunExact(options, binPath, out, err)
                         : RunDesigned(options, binPath, out, err);
  } catch (const std::bad_alloc& error) {
    // Wherever memory ran out, the message still names the file.
    PrintError(err, options.inputPath, exact::texts::ErrorText(error));
    return Failed();
  }
}

int WritePrepared(const ConvertOptions& options, const TPreparedFile& prepared, std::ostream& out,
                  std::ostream& err) {
  const std::filesystem::path* failingPath = &prepared.binPath;
  try {
    conversion::TStagedFile bin(prepared.binPath, prepared.binBytes);
    std::optional<conversion::TStagedFile> preview;
    if (prepared.previewPath) {
      failingPath = &*prepared.previewPath;
      preview.emplace(*prepared.previewPath, prepared.previewBytes);
      preview->Commit();
    }
    failingPath = &prepared.binPath;
    bin.Commit();
  } catch (const conversion::IoError& error) {
    PrintError(err, *failingPath, conversion::texts::WriteFailureText(error));
    return kExitFailed;
  } catch (const std::exception& error) {
    PrintError(err, *failingPath, exact::texts::ErrorText(error));
    return kExitFailed;
  }

  if (!options.quiet) {
    for (const std::string& line : prepared.reportLines) out << line << '\n';
  } else if (prepared.truncated) {
    // Quiet still must not hide that the end of the sound was lost.
    PrintError(err, options.inputPath, prepared.truncationWarning);
  }
  return kExitSuccess;
}

}  // namespace cli
