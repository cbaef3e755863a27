// pelomir-convert with many inputs in one run, as a process: every file on disk after the
// run, the exit status, and the text of each file's section and of the summary. Expected
// bytes come from the core API; the exact inputs are written here by libsndfile.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "cli/convert_fixture.h"
#include "conversion/digi_converter.h"
#include "exact/exact_pipeline.h"
#include "support/convert_settings.h"
#include "support/sound_writer.h"
#include "support/wav_builder.h"

namespace fs = std::filesystem;
using testsupport::Bytes;
using testsupport::CanonicalWav;
using testsupport::ProcessResult;

namespace {

using Tree = std::map<std::string, Bytes>;  // path under the work folder -> content

// Rising samples that wrap at 256, so a shifted, skipped or missing sample changes the result:
// with step 7 the values go 0, 7, ... 252, then 259 becomes 3.
Bytes Ramp(std::size_t count, std::uint8_t step) {
  Bytes samples(count);
  for (std::size_t i = 0; i < count; ++i) samples[i] = static_cast<std::uint8_t>(i * step);
  return samples;
}

// The expected .bin of a run without -x, made from the bare samples. The caller gives the skip
// factor the program should arrive at for the asked rate: 16000 Hz to 8000 Hz is 2. The other
// settings are fixed here and have to agree with what the program uses when no option sets them.
Bytes Designed(const Bytes& samples, std::uint32_t skipFactor, int digiType = 1) {
  return conversion::Convert(samples, testsupport::Settings(digiType, skipFactor, 2, 0, true))
      .FDigiData;
}

// One rate goes both to the tone and to the file, so the two agree whatever rate a caller picks.
// At 44100 Hz, 0.05 s comes to 2205 samples.
Bytes Sound(int format, int rateHz, double seconds) {
  return testsupport::WriteSound(format, rateHz, 1, testsupport::Tone(440, rateHz, seconds, 0.5));
}

// The expected result of a run with -x, from the same file bytes the program reads. The layout is
// fixed and the settings are the defaults unless given, so it matches command lines that set
// neither.
exact::TExactResult Exact(const Bytes& file, std::uint32_t tvcRateHz, const exact::TExactSettings& settings = {}) {
  exact::TExactRequest request;
  request.TvcRateHz = tvcRateHz;
  request.Layout = {1, 2, true};
  request.Settings = settings;
  return exact::TExactPipeline::OpenBytes(file).Convert(request);
}

// Changes the one field that --match-rms stands for and leaves the rest at their defaults.
exact::TExactSettings MatchingRms(double db) {
  exact::TExactSettings settings;
  settings.MatchRmsDb = db;
  return settings;
}

// The inputs of every run: 8-bit WAVs at 8000, 16000 and 22050 Hz (no whole skip factor to
// 8000 Hz), a 16-bit WAV, FLAC and Ogg, a file that is no sound and an older .bin of it, and
// a one-sample WAV, which no skip factor above 1 turns into a level.
const Bytes kA = Ramp(400, 7);
// Twice the samples of kA at twice the rate: at 8000 Hz both come to 400 bytes, which the budget
// rows rely on.
const Bytes kB = Ramp(800, 3);
const Bytes kC = Ramp(441, 5);
// Initialised from the three sample sets above. Objects in one file are initialised in the order
// they are written, so this must stay below them. The older bad.bin is there to show a refusal
// that deletes or overwrites it, and sub/a.wav to clash with a.wav once both go to one output
// folder.
const Tree kInputs = {
    {"a.wav", CanonicalWav(kA)},
    {"b.wav", CanonicalWav(kB, 1, 16000)},
    {"c.wav", CanonicalWav(kC, 1, 22050)},
    {"d16.wav", Sound(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 0.05)},
    {"e.flac", Sound(SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 22050, 0.05)},
    {"f.ogg", Sound(SF_FORMAT_OGG | SF_FORMAT_VORBIS, 32000, 0.05)},
    {"bad.wav", Bytes(64, 'x')},
    {"bad.bin", Bytes(10, 0xAA)},
    {"sub/a.wav", CanonicalWav(Ramp(100, 9))},
    {"one.wav", CanonicalWav(Bytes{200})},
};

// The tests compare the whole tree: Reset makes a known start, the program runs, and OnDisk must
// equal With(outputs). A stray temporary or a damaged input therefore fails a test just as a
// missing output does.
class PelomirConvertBatch : public PelomirConvert {
 protected:
  // A fresh work folder holding kInputs and the empty folders out/ and pre/.
  void Reset() {
    // Outputs of an earlier row would otherwise show up in OnDisk, or pass for results of the
    // present run.
    fs::remove_all(work_);
    fs::create_directories(work_ / "out");
    fs::create_directories(work_ / "pre");
    // Put creates no folders in the code here, so sub has to exist before sub/a.wav is written.
    fs::create_directories(work_ / "sub");
    for (const auto& [name, bytes] : kInputs) Put(name, bytes);
  }

  // Every file under the work folder, hidden temporaries included.
  Tree OnDisk() const {
    Tree tree;
    // Folders are left out, so the empty out/ and pre/ need no entry in the expected trees. The
    // keys use forward slashes, as kInputs does.
    for (const auto& entry : fs::recursive_directory_iterator(work_))
      if (!entry.is_directory())
        tree[fs::relative(entry.path(), work_).generic_string()] = Read(entry.path());
    return tree;
  }

  // The inputs with outputs added or replaced.
  static Tree With(const Tree& outputs) {
    // An output named like an input replaces its content, so the result still holds one entry per
    // path.
    Tree tree = kInputs;
    for (const auto& [name, bytes] : outputs) tree[name] = bytes;
    return tree;
  }

  // args with each name of a work file turned into its path.
  std::vector<std::string> Args(const std::vector<std::string>& args) const {
    // The program runs in the scratch folder, so a bare work file name would not be found there.
    // Options, numbers and names not in kInputs pass unchanged; a file added later by Put must be
    // given through In() instead.
    std::vector<std::string> paths;
    for (const std::string& arg : args)
      paths.push_back(kInputs.count(arg) || arg == "out" || arg == "pre" || arg == "sub" ? In(arg) : arg);
    return paths;
  }
};

TEST_F(PelomirConvertBatch, WritesEveryFileItCanAndNothingOfTheOthers) {
  // Several rows expect these two results, so they are computed once, before the table.
  const exact::TExactResult d16 = Exact(kInputs.at("d16.wav"), 8000);
  const exact::TExactResult a = Exact(kInputs.at("a.wav"), 8000);
  struct Row {
    const char* name;
    std::vector<std::string> args;
    // In these rows 0 means every file was written, 1 that a file was refused or failed or the set
    // went over its budget, and 2 bad usage, with nothing changed on disk.
    int exitCode;
    Tree disk;  // everything on disk after the run
  };
  // The skip factors follow from the rates: a.wav has 8000 / 8000 = 1 and b.wav 16000 / 8000 = 2,
  // so each gives 400 bytes and the pair exactly 800. For c.wav, 22050 / 3 is 7350 Hz, which is
  // near but not 8000, so --strict turns it down. Skipping by 9 leaves one.wav, with its single
  // sample, an empty result.
  const Row rows[] = {
      {"designed files beside their inputs; a refusal changes nothing",
       {"-r", "8000", "a.wav", "b.wav", "bad.wav"},
       1,
       With({{"a.bin", Designed(kA, 1)}, {"b.bin", Designed(kB, 2)}})},
      {"mixed formats with -x into -O",
       {"-x", "-r", "8000", "-O", "out", "a.wav", "d16.wav", "e.flac", "f.ogg"},
       0,
       With({{"out/a.bin", a.Image.FDigiData},
             {"out/d16.bin", d16.Image.FDigiData},
             {"out/e.bin", Exact(kInputs.at("e.flac"), 8000).Image.FDigiData},
             {"out/f.bin", Exact(kInputs.at("f.ogg"), 8000).Image.FDigiData}})},
      {"-x refuses what is no sound and writes the rest",
       {"-x", "-r", "8000", "-O", "out", "bad.wav", "d16.wav"},
       1,
       With({{"out/d16.bin", d16.Image.FDigiData}})},
      {"previews into --preview-dir as <name>.wav",
       {"-x", "-r", "8000", "--preview-dir", "pre", "a.wav", "d16.wav"},
       0,
       With({{"a.bin", a.Image.FDigiData},
             {"d16.bin", d16.Image.FDigiData},
             {"pre/a.wav", CanonicalWav(a.Image.FPreviewData)},
             {"pre/d16.wav", CanonicalWav(d16.Image.FPreviewData)}})},
      {"--match-rms levels each file of a set; --strict fails each file its peaks hold back (a tone reaches about -4 dBFS)",
       {"-x", "--strict", "-r", "8000", "--match-rms", "-2", "-O", "out", "d16.wav", "e.flac"},
       1,
       kInputs},
      {"--match-rms levels each file of a set to one loudness",
       {"-x", "-r", "8000", "--match-rms", "-20", "-O", "out", "d16.wav", "e.flac"},
       0,
       With({{"out/d16.bin", Exact(kInputs.at("d16.wav"), 8000, MatchingRms(-20)).Image.FDigiData},
             {"out/e.bin", Exact(kInputs.at("e.flac"), 8000, MatchingRms(-20)).Image.FDigiData}})},
      {"--strict fails the file whose rate is off and writes the others",
       {"--strict", "-r", "8000", "a.wav", "c.wav", "b.wav"},
       1,
       With({{"a.bin", Designed(kA, 1)}, {"b.bin", Designed(kB, 2)}})},
      {"--strict fails a result with no sample and writes the others",
       {"--strict", "-r", "8000", "-s", "9", "one.wav", "b.wav"},
       1,
       With({{"b.bin", Designed(kB, 9)}})},
      {"without --strict a result with no sample is written",
       {"-r", "8000", "-s", "9", "one.wav"},
       0,
       With({{"one.bin", Bytes{}}})},
      {"without --strict the rate that is off is a warning only",
       {"-r", "8000", "c.wav"},
       0,
       With({{"c.bin", Designed(kC, 3)}})},
      {"a budget the set keeps",
       {"--total-max-bytes", "800", "-r", "8000", "a.wav", "b.wav"},
       0,
       With({{"a.bin", Designed(kA, 1)}, {"b.bin", Designed(kB, 2)}})},
      {"a budget one byte too small writes nothing",
       {"--total-max-bytes", "799", "-r", "8000", "a.wav", "b.wav"},
       1,
       kInputs},
      {"a refused file does not count against the budget",
       {"--total-max-bytes", "400", "-r", "8000", "a.wav", "bad.wav"},
       1,
       With({{"a.bin", Designed(kA, 1)}})},
      {"two inputs onto one output: usage, nothing read or written",
       {"-O", "out", "a.wav", "sub/a.wav"},
       2,
       kInputs},
      {"one input twice", {"a.wav", "b.wav", "a.wav"}, 2, kInputs},
      {"a preview onto another input", {"--preview-dir", ".", "bad.wav"}, 2, kInputs},
      {"-o for two inputs", {"-o", "x.bin", "a.wav", "b.wav"}, 2, kInputs},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The rows share one work folder, so each must begin from the untouched inputs.
    Reset();
    std::vector<std::string> args = Args(row.args);
    // Args leaves "." alone, and to the program it would mean the scratch folder. Here it becomes
    // the work folder, so that the preview bad.wav lands on the input of that name.
    for (std::string& arg : args)
      if (arg == ".") arg = work_.string();

    const ProcessResult result = Run(args);

    EXPECT_EQ(result.exitCode, row.exitCode) << result.standardError;
    EXPECT_EQ(OnDisk(), row.disk);
  }
}

TEST_F(PelomirConvertBatch, HeadsEachFileAndSumsUpTheRun) {
  Reset();

  const ProcessResult result = Run(Args({"-r", "8000", "-t", "0", "a.wav", "bad.wav", "b.wav"}));

  EXPECT_EQ(result.exitCode, 1);
  // Type 0 packs 400 samples into 200 bytes, and the closing 0 byte makes the file 201, so two
  // files come to 402. Both last 400 / 8000 = 0.05 s; in such a tie the first input is named as
  // the longest and as the shortest. The refused file keeps its section but counts in neither size
  // nor length.
  EXPECT_EQ(result.standardOutput,
            "== " + In("a.wav") + "\n"
            "Mérete: 400 byte; 8000 Hz/8 bit\n"
            "Mentve: a.bin\n"
            "Mérete: 200 byte (a fájl: 201 byte, a lezáró 0 byte-tal)\n"
            "== " + In("bad.wav") + "\n"
            "Mérete: 0 byte; 0 Hz/0 bit - Nem 8 bites hangminta!\n"
            "== " + In("b.wav") + "\n"
            "Mérete: 800 byte; 16000 Hz/8 bit\n"
            "Mentve: b.bin\n"
            "Mérete: 200 byte (a fájl: 201 byte, a lezáró 0 byte-tal)\n"
            "== Összesítés\n"
            "Elkészült: 2 fájl; elutasítva vagy sikertelen: 1 fájl\n"
            "Kiírva: 402 byte\n"
            "Leghosszabb: " + In("a.wav") + ", 0,05 s (201 byte)\n"
            "Legrövidebb: " + In("a.wav") + ", 0,05 s (201 byte)\n");
  // The refusal takes two lines, the reason and then the hint, and both name the file, so they
  // make sense without the headings on standard output.
  EXPECT_EQ(result.standardError,
            About(In("bad.wav"), "Ez nem 8 bites hangfájl. Csak 8 bites hangfájl tölthető be konvertálásra.") +
                About(In("bad.wav"), "Tipp: a --exact (-x) kapcsolóval bármilyen hangfájl átalakítható (16, 24, "
                                     "32 bit, lebegőpontos, FLAC, Ogg, MP3), szűrt átmintavételezéssel."));
}

TEST_F(PelomirConvertBatch, MatchingAnRmsSumsUpEachFilesLoudness) {
  Reset();

  const ProcessResult result = Run(Args({"-x", "-r", "8000", "--match-rms", "-20", "d16.wav", "e.flac"}));

  EXPECT_EQ(result.exitCode, 0) << result.standardError;
  // Just the end of the output is compared, as the loudness list closes the summary. Two inputs of
  // different rate and format must both arrive at the asked level.
  EXPECT_TRUE(result.standardOutput.ends_with("Aktív RMS a szintezés után:\n"
                                              "  " + In("d16.wav") + ": -20,0 dBFS\n"
                                              "  " + In("e.flac") + ": -20,0 dBFS\n"))
      << result.standardOutput;
}

TEST_F(PelomirConvertBatch, QuietPrintsNeitherHeadingsNorSummary) {
  Reset();

  const ProcessResult result = Run(Args({"-q", "-r", "8000", "a.wav", "b.wav"}));

  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.standardOutput, "");
  EXPECT_EQ(result.standardError, "");
  // Being quiet affects the text alone: the same files are written as without -q.
  EXPECT_EQ(OnDisk(), With({{"a.bin", Designed(kA, 1)}, {"b.bin", Designed(kB, 2)}}));
}

TEST_F(PelomirConvertBatch, StrictSaysWhyTheFileFailed) {
  Reset();
  // 70000 samples at skip factor 1 would need 70000 bytes, more than the 65535 the digi data can
  // hold. The file is not in kInputs, hence In() in the command line below.
  Put("long.wav", CanonicalWav(Ramp(70000, 1)));

  const ProcessResult result = Run(Args({"--strict", "-q", "-r", "8000", "c.wav", In("long.wav")}));

  EXPECT_EQ(result.exitCode, 1);
  // Standard error alone still tells which file each warning is about.
  const std::string refusal =
      "A --strict kapcsoló miatt a fenti figyelmeztetés hibának számít; a fájl nem készült el.";
  // Factor 3 gives 22050 / 3 = 7350 Hz, closer to 8000 than the 11025 Hz of factor 2. Played at
  // 8000 Hz that is 8000 / 7350 = 1.088, or 8.8% too fast. The warnings appear in spite of -q, and
  // each is followed by the line that turns it into a failure.
  EXPECT_EQ(result.standardError,
            About(In("c.wav"), "Figyelem: egyik egész kihagyás sem adja pontosan a 8000 Hz-et; a legközelebbi, 3, "
                               "7350,0 Hz-et ad, így a TVC 8,8%-kal gyorsabban játssza le. Pontos hangmagasság "
                               "és hossz: --exact") +
                About(In("c.wav"), refusal) +
                About(In("long.wav"), "Figyelem: a digi adat legfeljebb 65535 byte lehet, a hang vége lemaradt.") +
                About(In("long.wav"), refusal));
  EXPECT_FALSE(fs::exists(work_ / "c.bin"));
  EXPECT_FALSE(fs::exists(work_ / "long.bin"));
}

TEST_F(PelomirConvertBatch, OverBudgetSaysByHowMuchPerFileAndInTotal) {
  struct Row {
    const char* name;
    const char* budget;
    std::vector<std::string> inputs;
    std::string total;                // the total, the excess and the budget
    // Runs parallel to inputs, one text for each. The parts of a row add up to its excess: 100 +
    // 100, 1 + 0, and 2 + 1. In the last row 3 bytes split 400 to 100 give 2.4 and 0.6; the whole
    // parts make 2, and the byte left goes to the 0.6.
    std::vector<std::string> shares;  // per input: its size and its part of the excess
  };
  // a.wav and b.wav give 400 bytes each, sub/a.wav 100.
  const Row rows[] = {
      {"equal parts", "600", {"a.wav", "b.wav"}, "800 byte-ot tennének ki, 200 byte-tal többet a "
       "--total-max-bytes keretnél (600 byte)", {"400 byte, a túllépésből rá eső rész 100 byte",
       "400 byte, a túllépésből rá eső rész 100 byte"}},
      {"one byte over: one file's part, not each's", "799", {"a.wav", "b.wav"}, "800 byte-ot tennének ki, "
       "1 byte-tal többet a --total-max-bytes keretnél (799 byte)", {"400 byte, a túllépésből rá eső rész 1 byte",
       "400 byte, a túllépésből rá eső rész 0 byte"}},
      {"the byte left over goes to the largest remainder (2,4 and 0,6)", "497", {"a.wav", "sub/a.wav"},
       "500 byte-ot tennének ki, 3 byte-tal többet a --total-max-bytes keretnél (497 byte)",
       {"400 byte, a túllépésből rá eső rész 2 byte", "100 byte, a túllépésből rá eső rész 1 byte"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Reset();
    std::vector<std::string> args = {"--total-max-bytes", row.budget, "-q", "-r", "8000"};
    // One heading line, then a line per input in the order of the command line; the loop builds
    // the arguments and this text side by side so that they cannot drift apart.
    std::string expected = "pelomir-convert: A .bin fájlok együtt " + row.total + "; egy fájl sem készült el.\n";
    for (std::size_t i = 0; i < row.inputs.size(); ++i) {
      args.push_back(row.inputs[i]);
      expected += "  " + In(row.inputs[i]) + ": " + row.shares[i] + "\n";
    }

    const ProcessResult result = Run(Args(args));

    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.standardError, expected);
    // Nothing may be written even though each file alone would fit the budget, so the total has to
    // be known before the first output is put in place.
    EXPECT_EQ(OnDisk(), kInputs);
  }
}

// The number of jobs changes neither a byte on disk nor a character printed.
TEST_F(PelomirConvertBatch, OneJobAndEightGiveTheSameFilesAndText) {
  std::vector<std::string> inputs;
  for (int i = 0; i < 12; ++i) {
    for (const char* name : {"a.wav", "b.wav", "d16.wav", "e.flac", "f.ogg"}) {
      // The number in front keeps the 60 names apart, and with them their outputs in the shared
      // folder: 0a.wav becomes 0a.bin, 11a.wav becomes 11a.bin.
      const std::string copy = std::to_string(i) + name;
      inputs.push_back(copy);
    }
  }
  ProcessResult results[2];
  Tree disks[2];
  const char* jobs[2] = {"1", "8"};
  for (int run = 0; run < 2; ++run) {
    // Both runs use the same paths, so their texts can be compared character by character. Without
    // the reset the second run would find the outputs of the first.
    Reset();
    std::vector<std::string> args = {"-x", "-r", "8000", "-O", In("out"), "-j", jobs[run]};
    for (const std::string& name : inputs) {
      // Strips the leading digits to find the original: 11d16.wav gives d16.wav, as the search
      // stops at the first character that is no digit and the 16 stays.
      Put(name, kInputs.at(name.substr(name.find_first_not_of("0123456789"))));
      args.push_back(In(name));
    }
    results[run] = Run(args);
    disks[run] = OnDisk();
  }
  // Equal runs could also be equally wrong, so the first must succeed on its own; the second is
  // then held against it.
  EXPECT_EQ(results[0].exitCode, 0) << results[0].standardError;
  EXPECT_EQ(results[1].exitCode, results[0].exitCode);
  EXPECT_EQ(results[1].standardOutput, results[0].standardOutput);
  EXPECT_EQ(results[1].standardError, results[0].standardError);
  EXPECT_EQ(disks[1], disks[0]);
  // Guards against two runs that agree because both wrote too little: 10 original files, 60 copies
  // and 60 outputs make 130.
  EXPECT_EQ(disks[0].size(), kInputs.size() + 2 * inputs.size());
}

}  // namespace
