// Command-line parsing of pelomir-convert: CLI11 does the words, this file lists the
// options with their Hungarian descriptions and maps CLI11's outcomes onto our exit codes
// (CLI11's own codes are 100 and up) and our sentences (usage_errors.h).
//
// Adding an option: a field in ConvertOptions (one input's conversion) or RunOptions (the
// run), and one add_option/add_flag line in the group below that it belongs to, with a
// Hungarian description and a check from option_checks.h. A std::optional field binds
// directly and stays empty when the option is not given.
#include "cli/convert_options.h"

#include <CLI/CLI.hpp>
#include <cmath>
#include <ostream>
#include <string>
#include <vector>

#include "cli/exact_choice_words.h"
#include "cli/exit_code.h"
#include "cli/option_checks.h"
#include "cli/usage_errors.h"
#include "cli/version_text.h"
#include "conversion/rate_rules.h"
#include "exact/byte_budget.h"
#include "exact/fades.h"
#include "exact/part_texts.h"
#include "exact/silence_trim.h"
#include "riff/utf8_path.h"

namespace cli {
namespace {

// "2000, 4000, 8000 vagy 12000": the TVC rates as the help text lists them.
std::string TvcRatesText() {
  std::string text;
  for (std::size_t i = 0; i < conversion::TvcRatesHz.size(); ++i) {
    // The separator goes in front of every rate but the first, and the last one gets the word
    // instead of the comma: with four rates, i = 3 gives 3 + 1 == 4, so " vagy ". The text follows
    // the rate table, so a rate added there shows up in the help by itself.
    if (i > 0) text += i + 1 == conversion::TvcRatesHz.size() ? " vagy " : ", ";
    text += std::to_string(conversion::TvcRatesHz[i]);
  }
  return text;
}

// The inputs and where their outputs go.
void AddFileOptions(CLI::App& app, RunOptions& run) {
  // Binding to a vector lets the positional take several words. required() makes CLI11 refuse an
  // empty list, so code after a successful parse may count on at least one input.
  app.add_option("INPUT", run.inputPaths,
                 "a bemeneti fájlok, a megadás sorrendjében: 8 bites PCM WAV (a --exact "
                 "kapcsolóval bármilyen hangfájl, amelyet a libsndfile beolvas)")
      ->required()
      ->check(NonEmptyPath());
  // The pointer is kept only so that --output-dir can exclude this option: one names a single
  // file, the other a folder for all of them.
  CLI::Option* output =
      app.add_option("-o,--output", run.outputPath,
                     "a kiírandó .bin fájl (alapértelmezés: a bemenet mellé, a kiterjesztése "
                     "helyén .bin); csak egy bemenettel")
          ->check(NonEmptyPath());
  app.add_option("-O,--output-dir", run.outputDir,
                 "egy már létező mappa, ahová a .bin fájlok kerülnek (a bemenetek mellé helyett)")
      ->check(ExistingFolder())
      ->excludes(output);
  // Kept for the same reason as output above: --preview-dir excludes it further down.
  CLI::Option* preview =
      app.add_option("--preview", run.previewPath,
                     "az előnézet kiírása 8 bites mono PCM WAV-ként is, a TVC frekvenciáján; "
                     "csak egy bemenettel")
          ->check(NonEmptyPath());
  app.add_option("--preview-dir", run.previewDir,
                 "egy már létező mappa, ahová minden bemenet előnézete <név>.wav néven kerül")
      ->check(ExistingFolder())
      ->excludes(preview);
}

// How each input is converted.
void AddConversionOptions(CLI::App& app, ConvertOptions& options) {
  // capture_default_str() copies the field's present value into the help, so the default shown is
  // the initializer in ConvertOptions and has no second copy here to keep in step.
  app.add_option("-t,--type", options.digiType,
                 "digi típus: 0 = két szint egy byte-ban (2x4 bit / byte), 1 = egy szint egy "
                 "byte-ban a grafikus mód mellett (4 bit / byte + Graph. mode)")
      ->check(WholeRange(0, 1))
      ->capture_default_str();
  app.add_option("-m,--graph-mode", options.graphMode,
                 "grafikus mód az 1-es típus byte-jainak alsó két bitjén: 0 = Graphics 2, "
                 "1 = Graphics 4, 2 = Graphics 16")
      ->check(WholeRange(0, 2))
      ->capture_default_str();
  // No captured default here: the field is optional and stays empty without -r, since the rate
  // then depends on each input file. The check takes its list from the same table as the help
  // text.
  app.add_option("-r,--rate", options.rateHz,
                 "a TVC lejátszási frekvenciája Hz-ben (alapértelmezés: a fájlé, ha " +
                     TvcRatesText() + ", különben " +
                     std::to_string(conversion::RateHzOf(conversion::DefaultRateStep)) + ")")
      ->check(OneOf(std::vector<std::uint32_t>(conversion::TvcRatesHz.begin(),
                                               conversion::TvcRatesHz.end())));
  // The range is the one the factor search works with. Left empty, the factor is worked out per
  // input during the conversion, because it needs the file's own rate.
  CLI::Option* skip =
      app.add_option("-s,--skip", options.skipFactor,
                     "ennyi bemeneti minta átlaga lesz egy kimeneti minta (alapértelmezés: a "
                     "fájl frekvenciája / a TVC frekvenciája, ha ez 1 és 9 közötti egész szám, "
                     "különben az a tényező, amelyiké a legközelebb esik hozzá, figyelmeztetéssel "
                     "a hibakimeneten)")
          ->check(WholeRange(conversion::MinSkipFactor, conversion::MaxSkipFactor));
  app.add_option("-k,--gain", options.gainStep, "erősítési fokozat (k), az erősítés 1 + k/10")
      ->check(WholeRange(conversion::MinGainStep, conversion::MaxGainStep))
      ->capture_default_str();
  CLI::Option* exact = app.add_flag(
      "-x,--exact", options.exact,
      "pontos átalakítás: bármilyen hangfájl (16/24/32 bit, lebegőpontos, FLAC, Ogg, MP3...), "
      "szűrt átmintavételezéssel magára a TVC frekvenciájára, a 16 szintre kerekítve; "
      "kihagyás nélkül");
  // Stated here and not in the chain above, because the --exact option does not exist yet when
  // --skip is added. The exact conversion resamples and has no use for a skip factor.
  skip->excludes(exact);
  // CLI11 runs the check before the callback, so LevellingOf gets only words that
  // WordOf(LevellingWords()) let through. The dereference relies on that: a word listed there but
  // unknown to LevellingOf would dereference an empty optional. Without the option the callback
  // does not run and the field keeps its Peak initializer.
  CLI::Option* level =
      app.add_option_function<std::string>(
             "--level", [&options](const std::string& word) { options.level = *LevellingOf(word); },
             "a --exact kapcsolóval: a hang szintje: peak = a hangosabb oldal csúcsa éppen kitölti a "
             "szinteket, semmi sem vágódik (alapértelmezés); loud = a félhullámok csúcsainak 99,7 "
             "százaléka tölti ki, a többit lágy korlátozó fogja vissza; off = a fájl saját szintje")
          ->check(WordOf(LevellingWords()))
          ->needs(exact);
  // Writes the same field as --level, so the two exclude each other; otherwise the level would
  // depend on which callback ran last.
  CLI::Option* noNormalize =
      app.add_flag_callback(
             "--no-normalize", [&options] { options.level = exact::TLevelling::Off; },
             "a --exact kapcsolóval: ugyanaz, mint a --level off")
          ->needs(exact)
          ->excludes(level);
  // A measured target takes the place of a levelling mode, hence the exclusion of both options
  // that set one. The field is optional because every number in the range is a real request,
  // leaving none to mean "not given".
  app.add_option("--match-rms", options.matchRmsDb,
                 "a --exact kapcsolóval: a szintet úgy állítja, hogy a hang aktív részének (a "
                 "leghangosabb 20 ms-ánál legfeljebb 40 dB-lel halkabb részeinek) RMS-e ennyi dBFS "
                 "legyen, lágy korlátozóval; ha a hang csúcsai nem engedik, figyelmeztet")
      ->check(DecimalRange(MinMatchRmsDb, MaxMatchRmsDb))
      ->needs(exact)
      ->excludes(level)
      ->excludes(noNormalize);
  app.add_flag("--keep-polarity", options.keepPolarity,
               "a --exact kapcsolóval: a hang nem fordul meg (alapértelmezés szerint a hangosabb "
               "félhullám kerül a szint alá, ahol 8 lépés van, nem 7)")
      ->needs(exact);
  // Works as --level does: the check must admit only words QuantiserOf knows, since its result is
  // dereferenced untested.
  app.add_option_function<std::string>(
         "--quantiser",
         [&options](const std::string& word) { options.quantiser = *QuantiserOf(word); },
         "a --exact kapcsolóval: round = minden minta a legközelebbi szintre (alapértelmezés); "
         "weighted = a szintek sorozata, amelynek hibája a fülnek és a kis hangszóróknak a "
         "legkevésbé hallható (A-súlyozás és egyenletes súly keveréke)")
      ->check(WordOf(QuantiserWords()))
      ->needs(exact);
  // The clash with --quantiser weighted depends on that option's value, not on its presence, so
  // excludes() cannot express it; DitherFault tests it after parsing.
  app.add_flag("--dither", options.dither,
               "a --exact kapcsolóval, kerekítéskor: egyenletes eloszlású (RPDF), +-1/2 szintnyi "
               "dither a kerekítés előtt")
      ->needs(exact);
  // Unlike its neighbours this has no needs(exact): the designed conversion can also depart from
  // what was asked, for example with a skip factor that only comes near the TVC rate.
  app.add_flag("--strict", options.strict,
               "hiba, ha az eredmény nem az, amit kértek (egész kihagyás nélkül eltérő "
               "frekvencia, levágott vég, csak részben olvasható sérült fájl, egyetlen mintát "
               "sem tartalmazó eredmény, a --match-rms szintjét el nem érő hang): az a fájl nem készül el");
}

// Which part of the file the exact conversion takes, and how its ends are shaped.
void AddPartOptions(CLI::App& app, ConvertOptions& options) {
  // get_option throws when the name is not registered, so AddConversionOptions has to run before
  // this function.
  CLI::Option* exact = app.get_option("--exact");
  const std::string timeForms = " (másodperc, például 12.5, vagy perc:másodperc, például 1:10.25)";
  // transform() and not check(), because the word itself has to change before CLI11 reads it as a
  // double: 1:10.25 stands for 70.25 seconds.
  app.add_option("--start", options.startSeconds,
                 "a --exact kapcsolóval: az átalakított rész kezdete a fájlban" + timeForms)
      ->transform(TimeOfSound())
      ->needs(exact);
  CLI::Option* end =
      app.add_option("--end", options.endSeconds,
                     "a --exact kapcsolóval: az átalakított rész vége a fájlban" + timeForms)
          ->transform(TimeOfSound())
          ->needs(exact);
  // An end and a length both fix where the part stops, so only one may be given; Part() turns the
  // length into an end.
  app.add_option("--length", options.lengthSeconds,
                 "a --exact kapcsolóval: az átalakított rész hossza a kezdettől" + timeForms)
      ->transform(TimeOfSound())
      ->needs(exact)
      ->excludes(end);
  app.add_flag("--trim-silence", options.trimSilence,
               "a --exact kapcsolóval: a rész elején és végén a csend (ami 4 biten úgyis a 8-as "
               "szint) levágása, " + std::to_string(exact::TrimMarginMilliseconds) + " ms ráhagyással")
      ->needs(exact);
  const std::string fadeRange = " (a hang belsejébe eső vég mindig legalább " +
                                std::to_string(exact::EdgeFadeMilliseconds) + " ms alatt halkul el)";
  app.add_option("--fade-in", options.fadeInMs,
                 "a --exact kapcsolóval: a rész eleje ennyi ezredmásodperc alatt hangosodik fel" + fadeRange)
      ->check(WholeRange(exact::MinFadeMilliseconds, exact::MaxFadeMilliseconds))
      ->needs(exact);
  app.add_option("--fade-out", options.fadeOutMs,
                 "a --exact kapcsolóval: a rész vége ennyi ezredmásodperc alatt halkul el" + fadeRange)
      ->check(WholeRange(exact::MinFadeMilliseconds, exact::MaxFadeMilliseconds))
      ->needs(exact);
  // This limit is per file and cuts the sound to fit. --total-max-bytes, by contrast, refuses the
  // whole set and cuts nothing.
  app.add_option("--max-bytes", options.maxBytes,
                 "a --exact kapcsolóval: a .bin fájl legfeljebb ennyi byte; ami nem fér bele, "
                 "lemarad, a vége elhalkul")
      ->check(WholeRange(exact::MinBudgetBytes, exact::MaxBudgetBytes))
      ->capture_default_str()
      ->needs(exact);
}

// The run as a whole.
void AddRunOptions(CLI::App& app, RunOptions& run) {
  // The check starts at 1, so the field's 0 can only mean that the option was not given, which
  // stands for one job per core.
  app.add_option("-j,--jobs", run.jobs,
                 "ennyi fájl alakul át egyszerre (alapértelmezés: a processzormagok száma, "
                 "legfeljebb a bemenetek száma)")
      ->check(WholeRange(1, 256));
  // The field is optional because 0 is an accepted budget and must stay distinct from no budget at
  // all. The upper end is 2^32 - 1, while the field itself has 64 bits.
  app.add_option("--total-max-bytes", run.totalMaxBytes,
                 "a .bin fájlok együttes felső határa byte-ban; ha a készlet nagyobb, egy fájl "
                 "sem készül el, és kiderül, mennyivel lépi túl")
      ->check(WholeRange(0, 4294967295));
  // Stored in the per-input options although it is given once for the run, because the conversion
  // and the write of each file read it there.
  app.add_flag("-q,--quiet", run.each.quiet,
               "sikeres futáskor semmit sem ír ki; a hibák a hibakimenetre mennek");
}

// Dither is added before rounding; the weighted search has no rounding to add it to.
std::string DitherFault(const ConvertOptions& options) {
  // An empty string means no fault, here and in the two functions below. Dither without --exact
  // never gets this far: needs(exact) has refused it during the parse.
  if (options.dither && options.quantiser != exact::TQuantiserKind::Round)
    return "A --dither kapcsoló csak kerekítéssel (--quantiser round) adható meg.";
  return {};
}

// A part that ends before it starts.
std::string EndBeforeStartFault(const ConvertOptions& options) {
  // No input has been opened yet, so the sound's length is unknown. An infinite length keeps any
  // start from counting as past the end, which leaves only the order of the two times to test:
  // --start 5 --end 3 is refused here, a start beyond the real end only once the file is open.
  if (exact::CheckPart(options.Part(), HUGE_VAL) == exact::PartFault::EndBeforeStart)
    return exact::texts::PartFaultText(exact::PartFault::EndBeforeStart, 0);
  return {};
}

// Faults CLI11 cannot see: an option for one file given with several.
std::string OneInputFault(const RunOptions& run) {
  // The clash depends on how many inputs there are, so it can be judged only after the whole line
  // is parsed. With one input both options are fine.
  if (run.inputPaths.size() < 2) return {};
  if (run.outputPath)
    return "A -o kapcsoló csak egy bemeneti fájllal adható meg; több fájlhoz: -O MAPPA.";
  if (run.previewPath)
    return "A --preview kapcsoló csak egy bemeneti fájllal adható meg; több fájlhoz: "
           "--preview-dir MAPPA.";
  return {};
}

// CLI11 makes each path with path(std::string), which on Windows reads the words in the ANSI
// code page: they are made again from the UTF-8 words themselves.
void PathsFromUtf8(const CLI::App& app, RunOptions& run) {
  // The parse has already filled this list; without the clear, every input would be in it twice.
  run.inputPaths.clear();
  // results() holds the words as typed, in the order given, so the order of the inputs survives
  // the rebuild.
  for (const std::string& word : app.get_option("INPUT")->results())
    run.inputPaths.push_back(riff::PathFromUtf8(word));
  // Every optional path option of the run needs a row here: one left out would keep the path CLI11
  // made, wrong on Windows for names outside the ANSI code page.
  const std::pair<const char*, std::optional<std::filesystem::path>*> named[] = {
      {"--output", &run.outputPath},
      {"--output-dir", &run.outputDir},
      {"--preview", &run.previewPath},
      {"--preview-dir", &run.previewDir}};
  // An option that was not given has no words, and back() on its empty results would be undefined,
  // so only paths the parse has set are made again.
  for (const auto& [name, path] : named)
    if (*path) *path = riff::PathFromUtf8(app.get_option(name)->results().back());
}

void PrintUsageError(std::ostream& err, const std::string& sentence) {
  err << "pelomir-convert: " << sentence << '\n' << HelpHint << '\n';
}

}  // namespace

exact::TSoundPart ConvertOptions::Part() const {
  exact::TSoundPart part;
  part.StartSeconds = startSeconds.value_or(0);
  if (endSeconds) part.EndSeconds = endSeconds;
  // Seconds are counted from the start, so --start 70.25 --length 2.5 ends at 72.75; without
  // --start it ends at 2.5. The command line never gives both an end and a length; code that fills
  // the fields itself should know that the length wins.
  if (lengthSeconds) part.EndSeconds = part.StartSeconds + *lengthSeconds;
  return part;
}

ParsedCommandLine ParseConvertOptions(int argc, const char* const* argv, std::ostream& out,
                                      std::ostream& err) {
  // The options below bind to the fields of this object by reference, and the callbacks capture it
  // too, so it has to stay in place until the parse is over. Only a finished copy is returned.
  RunOptions run;
  CLI::App app{"8 bites PCM WAV fájlt, a --exact kapcsolóval bármilyen hangfájlt alakít 4 bites "
               "digi adattá (.bin) a TV Computer számára. Több bemenet egy futásban is "
               "megadható.",
               "pelomir-convert"};
  UseHungarianHelp(app);
  app.set_version_flag("--version", VersionText,
                       "kiírja a program verzióját, és kilép");
  AddFileOptions(app, run);
  AddConversionOptions(app, run.each);
  // Must come after AddConversionOptions, which registers the --exact option that this group looks
  // up.
  AddPartOptions(app, run.each);
  AddRunOptions(app, run);

  try {
    // CLI11 reports every outcome but a plain parse by throwing, --help and --version included.
    app.parse(argc, argv);
  } catch (const CLI::Success& success) {
    // Success derives from ParseError, so this handler has to stand first, or a request for help
    // would end as a usage error. exit() is called for its printing; its return value is not used.
    app.exit(success, out, err);
    return ParsedCommandLine{std::nullopt, kExitSuccess};
  } catch (const CLI::ParseError& error) {
    // remaining() hands over the words CLI11 could match to no option, so that the sentence can
    // name them.
    PrintUsageError(err, UsageErrorText(error, app.remaining()));
    return ParsedCommandLine{std::nullopt, kExitBadUsage};
  }
  // Needs the words that the parse stored, so it cannot run earlier, and it must come before run
  // is returned, or the caller would get the paths CLI11 made.
  PathsFromUtf8(app, run);
  // All three checks are evaluated, but only the first fault in this order is printed, so the user
  // gets one sentence at a time, as with CLI11's own errors.
  for (const std::string& fault : {OneInputFault(run), DitherFault(run.each), EndBeforeStartFault(run.each)}) {
    if (fault.empty()) continue;
    PrintUsageError(err, fault);
    return ParsedCommandLine{std::nullopt, kExitBadUsage};
  }
  // The exit code beside a set options field is only a filler: the run's real result is not known
  // until its files are converted.
  return ParsedCommandLine{run, kExitSuccess};
}

}  // namespace cli
