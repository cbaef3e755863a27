// Command-line parsing of pelomir-convert: CLI11 does the words, this file maps its
// outcomes onto our exit codes (CLI11's own codes are 100 and up).
#include "cli/convert_options.h"

#include <CLI/CLI.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "cli/exit_code.h"
#include "conversion/rate_rules.h"

#ifndef PELOMIR_VERSION
#error "PELOMIR_VERSION must be defined by the build"
#endif

namespace cli {
namespace {

// An empty path would name no file at all; say so before anything is read.
const CLI::Validator kNonEmptyPath(
    [](std::string& value) {
      return value.empty() ? std::string("the path is empty") : std::string();
    },
    "PATH");

// "2000, 4000, 8000 or 12000": the TVC rates as the help text lists them.
std::string TvcRatesText() {
  std::string text;
  for (std::size_t i = 0; i < conversion::TvcRatesHz.size(); ++i) {
    if (i > 0) text += i + 1 == conversion::TvcRatesHz.size() ? " or " : ", ";
    text += std::to_string(conversion::TvcRatesHz[i]);
  }
  return text;
}

}  // namespace

ParsedCommandLine ParseConvertOptions(int argc, const char* const* argv, std::ostream& out,
                                      std::ostream& err) {
  ConvertOptions options;
  std::string inputPath;
  std::uint32_t rateHz = 0;
  int skipFactor = 1;
  std::string outputPath;
  std::string previewPath;

  CLI::App app{"Converts an 8-bit PCM WAV file, or with --exact any sound file, into 4-bit digi "
               "data (.bin) for the TV Computer.",
               "pelomir-convert"};
  app.set_version_flag("--version", std::string("pelomir-convert ") + PELOMIR_VERSION);
  app.add_option("INPUT", inputPath,
                 "the 8-bit PCM WAV file to convert (with --exact: any sound file libsndfile reads)")
      ->required()
      ->check(kNonEmptyPath);
  app.add_option("-t,--type", options.digiType,
                 "digi type: 0 = two levels per byte (2x4 bit / byte), "
                 "1 = one level per byte beside the graphics mode (4 bit / byte + Graph. mode)")
      ->check(CLI::Range(0, 1))
      ->capture_default_str();
  app.add_option("-m,--graph-mode", options.graphMode,
                 "graphics mode in the low two bits of type 1 bytes: "
                 "0 = Graphics 2, 1 = Graphics 4, 2 = Graphics 16")
      ->check(CLI::Range(0, 2))
      ->capture_default_str();
  CLI::Option* rateOption =
      app.add_option("-r,--rate", rateHz,
                     "TVC playback rate in Hz (default: " + TvcRatesText() +
                         " when the file has that rate, else " +
                         std::to_string(conversion::RateHzOf(conversion::DefaultRateStep)) + ")")
          ->check(CLI::IsMember(std::vector<std::uint32_t>(conversion::TvcRatesHz.begin(),
                                                           conversion::TvcRatesHz.end())));
  CLI::Option* skipOption =
      app.add_option("-s,--skip", skipFactor,
                     "input samples averaged into one output sample (default: file rate / TVC "
                     "rate when that is a whole number from 1 to 9, else the factor whose rate is "
                     "nearest, with a warning on standard error)")
          ->check(CLI::Range(conversion::MinSkipFactor, conversion::MaxSkipFactor));
  app.add_option("-k,--gain", options.gainStep, "gain step k, the gain is 1 + k/10")
      ->check(CLI::Range(conversion::MinGainStep, conversion::MaxGainStep))
      ->capture_default_str();
  CLI::Option* outputOption =
      app.add_option(
             "-o,--output", outputPath,
             "the .bin file to write (default: beside INPUT, its extension replaced by .bin)")
          ->check(kNonEmptyPath);
  CLI::Option* previewOption =
      app.add_option("--preview", previewPath,
                     "also write the preview as an 8-bit mono PCM WAV at the TVC rate")
          ->check(kNonEmptyPath);
  app.add_flag("-q,--quiet", options.quiet, "print nothing on success; errors still go to stderr");
  CLI::Option* exactOption = app.add_flag(
      "-x,--exact", options.exact,
      "exact conversion: any sound file (16/24/32-bit, float, FLAC, Ogg, MP3...), resampled "
      "to the TVC rate itself and rounded to the 16 levels; no skip factor");
  skipOption->excludes(exactOption);
  app.add_flag("--dither", options.dither, "with --exact: TPDF dither before rounding")
      ->needs(exactOption);
  bool noNormalize = false;
  app.add_flag("--no-normalize", noNormalize,
               "with --exact: do not scale the sound to fill the 16 levels")
      ->needs(exactOption);

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    const int cliCode = app.exit(error, out, err);
    return ParsedCommandLine{std::nullopt, cliCode == 0 ? kExitSuccess : kExitBadUsage};
  }

  options.inputPath = inputPath;
  options.normalize = !noNormalize;
  if (rateOption->count()) options.rateHz = rateHz;
  if (skipOption->count()) options.skipFactor = skipFactor;
  if (outputOption->count()) options.outputPath = outputPath;
  if (previewOption->count()) options.previewPath = previewPath;
  return ParsedCommandLine{options, kExitSuccess};
}

}  // namespace cli
