// pelomir-convert run as a process on WAV files built here: what it writes, what it
// prints and how it exits. Expected bytes come from the core API or from hand-worked
// examples; each test works in a fresh temporary folder.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <soxr.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "cli/convert_fixture.h"
#include "conversion/digi_converter.h"
#include "riff/riff_walk.h"
#include "support/convert_settings.h"
#include "support/files.h"
#include "support/platform.h"
#include "support/scratch_dir.h"
#include "support/wav_builder.h"

namespace fs = std::filesystem;
using testsupport::ProcessResult;
using testsupport::Bytes;
using testsupport::CanonicalWav;
using testsupport::Chunk;
using testsupport::FmtBody;
using testsupport::Riff;
using testsupport::platform::AsStored;

namespace {

// The tests compare message texts byte for byte, so the doubled full stop at the end is part of
// what is expected. The limit counts the data chunk, not the whole file: 262144 bytes of samples
// still pass in a file that is 44 bytes longer.
constexpr const char* kTooLargeMessage =
    "Túl nagy fájl. Maximum 256 kbyte méretű fájl nyitható meg..";
// Also expected when the file gives no format at all: without a fmt chunk the tool reports 0 bit,
// and 0 is not 8.
constexpr const char* kNot8BitMessage =
    "Ez nem 8 bites hangfájl. Csak 8 bites hangfájl tölthető be konvertálásra.";
// Holds just the sentence; the test puts the program name and the output's path before it and the
// newline after it.
constexpr const char* kWriteProtected = "A fájl írásvédett, ezért nem írható felül.";
// Follows the too-large and the not-8-bit refusal alike on standard error, as a second message
// about the same input.
constexpr const char* kExactHint =
    "Tipp: a --exact (-x) kapcsolóval bármilyen hangfájl átalakítható (16, 24, 32 bit, "
    "lebegőpontos, FLAC, Ogg, MP3), szűrt átmintavételezéssel.";
// 65535 is the largest count that sixteen bits hold. In a normal run this line ends standard
// output; with -q it moves to standard error, so a change of wording has to hold for both.
constexpr const char* kTruncationWarning =
    "Figyelem: a digi adat legfeljebb 65535 byte lehet, a hang vége lemaradt.";

// Deterministic, uneven sample values, so averaging and packing have something to do.
Bytes NoiseSamples(std::size_t count) {
  Bytes samples(count);
  // The fixed seed makes a failure repeat exactly from run to run. It also makes the bytes of a
  // shorter call the beginning of those of a longer one.
  std::uint32_t state = 12345;
  for (std::uint8_t& sample : samples) {
    // A linear congruential step that relies on unsigned 32-bit wrap-around. With a signed state
    // the multiplication would overflow, which is undefined.
    state = state * 1103515245u + 12345u;
    // Takes bits 16 to 23. With a modulus of 2^32 the low bits of such a generator repeat after a
    // few steps, the lowest one simply alternating, and averages over groups would then hardly
    // vary.
    sample = static_cast<std::uint8_t>(state >> 16);
  }
  return samples;
}

// Settings for the core API that match a run without -m and -k: graph mode 2 and gain step 0. The
// skip factor has no default because the caller must state the one it expects; the tool's own
// choice from the rates is then checked against a fixed number and not against the same search.
conversion::TConvertSettings SaveSettings(int digiType, std::uint32_t skipFactor, int graphMode = 2,
                                          int gainStep = 0) {
  return testsupport::Settings(digiType, skipFactor, graphMode, gainStep, true);
}

// A sparse 2 GiB file whose data chunk fills it is refused by its header alone: with far
// less address space than the file it still gets the designed line and refusal (Windows
// has no address-space limit for one process: there the same run goes uncapped).
TEST_F(PelomirConvert, RefusesAnOverLargeFileWithoutReadingIt) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "a sanitizer reserves more address space than the limit allows";
#else
  // The header promises 0xFFFFFFFF data bytes, more than the file holds, so the reported size has
  // to be limited by the file itself: 2147483648 bytes less 44 bytes of headers is 2147483604.
  const Bytes head = Riff({Chunk("fmt ", FmtBody(1, 8000, 8)), Chunk("data", {}, 0xFFFFFFFF)});
  const fs::path input = Put("huge.wav", head);
  fs::resize_file(input, std::uint64_t(2) << 30);

  // prlimit caps the address space at 268435456 bytes, an eighth of the file, and then runs the
  // tool, so loading or mapping the whole file cannot succeed. The -- keeps the tool's path and
  // arguments from being taken as options of prlimit.
  const ProcessResult result =
      testsupport::platform::kHasSpecialFiles
          ? testsupport::RunProcess(
                "/usr/bin/prlimit", {"--as=268435456", "--", PELOMIR_CONVERT_PATH, input.string()},
                scratch_)
          : Run({input.string()});

  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.standardOutput, "Mérete: 2147483604 byte; 8000 Hz/8 bit - Túl nagy fájl!\n");
  EXPECT_EQ(result.standardError, About(input.string(), kTooLargeMessage) + About(input.string(), kExactHint));
  // The refusal must come before any output is created, so not even an empty huge.bin may be
  // there.
  EXPECT_EQ(Listing(), (std::set<std::string>{"huge.wav"}));
#endif
}

TEST_F(PelomirConvert, WritesTheSaveImageBesideTheInputWithDefaults) {
  // 16000 Hz: the default rate is 4000 Hz and the multiplier search gives skip 4.
  const Bytes samples = NoiseSamples(3001);
  // The extra dot checks that just the last extension is replaced: the result is my.sound.bin, not
  // my.bin.
  Put("my.sound.wav", CanonicalWav(samples, 1, 16000));

  const ProcessResult result = Run({In("my.sound.wav")});

  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.standardError, "");
  // 3001 samples in groups of four give 750 levels; the one sample left over makes no level of its
  // own.
  EXPECT_EQ(result.standardOutput,
            "Mérete: 3001 byte; 16000 Hz/8 bit\nMentve: my.sound.bin\nMérete: 750 byte\n");
  EXPECT_EQ(Read(work_ / "my.sound.bin"),
            conversion::Convert(samples, SaveSettings(1, 4)).FDigiData);
  // Comparing the whole folder also catches a temporary file left behind by the write.
  EXPECT_EQ(Listing(), (std::set<std::string>{"my.sound.wav", "my.sound.bin"}));
}

TEST_F(PelomirConvert, WritesTheHandWorkedBytesForEachOption) {
  struct Row {
    const char* name;
    Bytes wav;
    std::vector<std::string> options;
    // In type 1 a byte is the level times 4 plus the graph mode, and the last byte also carries
    // 0x40. The level is the upper half of the 8-bit sample after gain, mixing and averaging. For
    // 0x90 as the last sample in mode 2: level 9, 36 + 2 + 64 = 102 = 0x66.
    Bytes bin;
  };
  // Levels 8, 15, 0, 7 and 9. 0x7F next to 0x80 shows that the low four bits are cut off: rounding
  // would lift 0x7F to level 8 and give 0x22 where 0x1E is expected.
  const Bytes fiveLevels = {0x80, 0xFF, 0x00, 0x7F, 0x90};
  // Levels 1, 3, 0, 0, 8, 8, 15, packed with the first of a pair in the low nibble: 0x31, then
  // 0x00, then 0x88. A zero byte would read as the terminator, so the second pair is stored as
  // 0x07. The seventh sample has no partner and is dropped.
  const Bytes sevenForPairs = {0x12, 0x34, 0x05, 0x0A, 0x80, 0x80, 0xF0};
  // In threes: 16 + 20 + 31 = 67, mean 22, level 1, and 100 + 101 + 103 = 304, mean 101, level 6;
  // the seventh sample is dropped. In mode 1 that is 0x05 and 0x18 + 1 + 0x40 = 0x59. With skip 6
  // the one group has mean 371 / 6 = 61, level 3, which gives 0x4D.
  const Bytes twoGroupsOfThree = {0x10, 0x14, 0x1F, 0x64, 0x65, 0x67, 0x07};
  // Means 53, 20, 85 and 5, so levels 3, 1, 5 and 0, packed as 0x13 and 0x05. Taking the first
  // sample of each group without averaging would give level 0 throughout. The last two samples
  // fill no group.
  const Bytes fourGroupsOfThree = {0x00, 0x00, 0xA0, 0x00, 0x00, 0x3C, 0x00,
                                   0x00, 0xFF, 0x00, 0x00, 0x10, 0x00, 0x00};
  // Worked gain rows: with -k 10, 0xA0 is 32 above 128 and becomes 192, level 12, while 0xC0 would
  // reach 256 and is held at 255. With --gain 5 the factor is 1.5, and 0x75 lands on 111.5;
  // rounding to the even 112 gives level 7 and 0x5E, where 111 would give level 6. In the stereo
  // row the last frame, 0 and 1, has mean 0.5 and stays at level 0.
  const Row rows[] = {
      {"defaults at 8000 Hz: one level per byte, Graphics 16, end flag on the last",
       CanonicalWav(fiveLevels),
       {},
       {0x22, 0x3E, 0x02, 0x1E, 0x66}},
      {"-m 0 leaves the low two bits clear",
       CanonicalWav(fiveLevels),
       {"-m", "0"},
       {0x20, 0x3C, 0x00, 0x1C, 0x64}},
      {"-t 0 packs two levels per byte, 0x00 never a data byte, one terminator",
       CanonicalWav(sevenForPairs),
       {"-t", "0"},
       {0x31, 0x07, 0x88, 0x00}},
      {"--type 0 --skip 3 averages the groups before packing",
       CanonicalWav(fourGroupsOfThree),
       {"--type", "0", "--skip", "3"},
       {0x13, 0x05, 0x00}},
      {"-s 3 -m 1 averages groups of three and drops the rest",
       CanonicalWav(twoGroupsOfThree),
       {"-s", "3", "-m", "1"},
       {0x05, 0x59}},
      {"--rate 8000 finds skip 3 for a 24000 Hz file",
       CanonicalWav(twoGroupsOfThree, 1, 24000),
       {"--graph-mode", "1", "--rate", "8000"},
       {0x05, 0x59}},
      {"a 24000 Hz file plays at 4000 Hz with skip 6 by default",
       CanonicalWav(twoGroupsOfThree, 1, 24000),
       {"-m", "1"},
       {0x4D}},
      {"-s wins over the multiplier search",
       CanonicalWav(twoGroupsOfThree, 1, 24000),
       {"-m", "1", "-r", "4000", "-s", "3"},
       {0x05, 0x59}},
      {"-s 1 -r 2000 on a 22050 Hz file keeps skip 1 and says nothing",
       CanonicalWav({0x80, 0xFF}, 1, 22050),
       {"-r", "2000", "-s", "1"},
       {0x22, 0x7E}},
      {"-k 10 doubles the distance from 128, limited to 1..255",
       CanonicalWav({0xA0, 0xC0, 0x60, 0x00, 0x80}),
       {"-k", "10"},
       {0x32, 0x3E, 0x12, 0x02, 0x62}},
      {"--gain 5 rounds exact halves to even",
       CanonicalWav({0x81, 0x8B, 0x75}),
       {"--gain", "5"},
       {0x22, 0x26, 0x5E}},
      {"-t 0 -k 10 applies the gain to packed levels too",
       CanonicalWav({0xA0, 0xC0, 0x60, 0x00}),
       {"-t", "0", "-k", "10"},
       {0xFC, 0x04, 0x00}},
      {"stereo frames are mixed down to their mean",
       CanonicalWav({0x7F, 0x81, 0xFF, 0xFD, 0x00, 0x01}, 2),
       {},
       {0x22, 0x3E, 0x42}},
      {"a LIST chunk before the data never becomes samples",
       Riff({Chunk("fmt ", FmtBody(1, 8000, 8)),
             Chunk("LIST", {'I', 'N', 'F', 'O', 'I', 'S', 'F', 'T'}), Chunk("data", fiveLevels)}),
       {},
       {0x22, 0x3E, 0x02, 0x1E, 0x66}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const fs::path wav = Put("s.wav", row.wav);
    std::vector<std::string> args = row.options;
    args.push_back(wav.string());

    const ProcessResult result = Run(args);

    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.standardError, "");
    EXPECT_EQ(Read(work_ / "s.bin"), row.bin);
    // Without this a run that wrote nothing could pass on the bytes of the row before: two
    // neighbouring rows expect the same 0x05, 0x59.
    fs::remove(work_ / "s.bin");
  }
}

TEST_F(PelomirConvert, WithoutAWholeSkipFactorTakesTheNearestAndWarns) {
  struct Row {
    const char* name;
    std::uint32_t fileRateHz;
    std::vector<std::string> options;
    std::uint32_t skipFactor;
    std::string warning;  // empty: none
  };
  // Nearest is measured in Hz, not as a ratio. For 11025 Hz at 8000 Hz, skip 2 is off by 2487.5 Hz
  // and skip 1 by 3025 Hz, so 2 wins although 11025 / 8000 = 1.38 is the smaller ratio beside 8000
  // / 5512.5 = 1.45. The percentage in the warning is the TVC rate over the rate obtained: 8000 /
  // 7350 = 1.088, so 8.8% faster.
  const Row rows[] = {
      {"22050 Hz at 8000 Hz: 7350 Hz", 22050, {"-r", "8000"}, 3,
       "Figyelem: egyik egész kihagyás sem adja pontosan a 8000 Hz-et; a legközelebbi, 3, "
       "7350,0 Hz-et ad, így a TVC 8,8%-kal gyorsabban játssza le. Pontos hangmagasság és "
       "hossz: --exact"},
      {"11025 Hz at 8000 Hz: 5512.5 Hz is nearer than 11025 Hz", 11025, {"-r", "8000"}, 2,
       "Figyelem: egyik egész kihagyás sem adja pontosan a 8000 Hz-et; a legközelebbi, 2, "
       "5512,5 Hz-et ad, így a TVC 45,1%-kal gyorsabban játssza le. Pontos hangmagasság és "
       "hossz: --exact"},
      {"44100 Hz at the default 4000 Hz: 4009.1 Hz", 44100, {}, 11,
       "Figyelem: egyik egész kihagyás sem adja pontosan a 4000 Hz-et; a legközelebbi, 11, "
       "4009,1 Hz-et ad, így a TVC 0,2%-kal lassabban játssza le. Pontos hangmagasság és "
       "hossz: --exact"},
      {"8000 Hz at 12000 Hz: the file is slower", 8000, {"-r", "12000"}, 1,
       "Figyelem: egyik egész kihagyás sem adja pontosan a 12000 Hz-et; a legközelebbi, 1, "
       "8000,0 Hz-et ad, így a TVC 50,0%-kal gyorsabban játssza le. Pontos hangmagasság és "
       "hossz: --exact"},
      {"20000 Hz at 2000 Hz: 10 is whole, beyond the search, and says nothing", 20000,
       {"-r", "2000"}, 10, ""},
  };
  const Bytes samples = NoiseSamples(2000);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Put("s.wav", CanonicalWav(samples, 1, row.fileRateHz));
    std::vector<std::string> args = row.options;
    args.push_back(In("s.wav"));

    const ProcessResult result = Run(args);

    EXPECT_EQ(result.exitCode, 0);
    // A factor that fits exactly must leave standard error empty, so the 20000 Hz row fails on any
    // stray warning. The exit code stays 0 either way.
    EXPECT_EQ(result.standardError, row.warning.empty() ? "" : About(In("s.wav"), row.warning));
    // Ties the factor named in the warning to the one really used: 2000 samples give 666 levels
    // with skip 3 but 1000 with skip 2, so a mismatch shows in the length already.
    EXPECT_EQ(Read(work_ / "s.bin"),
              conversion::Convert(samples, SaveSettings(1, row.skipFactor)).FDigiData);
  }
}

TEST_F(PelomirConvert, OutputOptionWritesThereAndReportsTheNameWithoutFolder) {
  fs::create_directory(work_ / "out");
  Put("s.wav", CanonicalWav({0x80, 0xFF, 0x00, 0x7F, 0x90}));

  const ProcessResult result = Run({"-o", (work_ / "out" / "sound.digi").string(), In("s.wav")});

  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.standardOutput,
            "Mérete: 5 byte; 8000 Hz/8 bit\nMentve: sound.digi\nMérete: 5 byte\n");
  EXPECT_EQ(Read(work_ / "out" / "sound.digi"), (Bytes{0x22, 0x3E, 0x02, 0x1E, 0x66}));
  // With -o there is no s.bin beside the input: the given path replaces the default one and is not
  // written in addition to it.
  EXPECT_EQ(Listing(), (std::set<std::string>{"s.wav", "out"}));
}

TEST_F(PelomirConvert, WritesOutputsWhoseNamesAreAsLongAsAllowed) {
  const std::string stem(251, 'n');  // stem + ".wav" is 255 bytes, the usual name limit
  Put(stem + ".wav", CanonicalWav({0x80, 0xFF}));
  // Also 255 bytes long. A write that goes through a helper file named by lengthening the output's
  // name would pass the limit here and fail, for the .bin as well as for the preview.
  const std::string previewName = std::string(251, 'p') + ".wav";

  const ProcessResult result = Run({"--preview", In(previewName), In(stem + ".wav")});

  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.standardError, "");
  EXPECT_EQ(Read(work_ / (stem + ".bin")), (Bytes{0x22, 0x7E}));
  // A 44-byte header and one preview byte for each of the two levels; an even body needs no pad
  // byte.
  EXPECT_EQ(Read(work_ / previewName).size(), 44u + 2u);
  EXPECT_EQ(Listing(), (std::set<std::string>{stem + ".wav", stem + ".bin", previewName}));
}

TEST_F(PelomirConvert, ReplacesAnEarlierOutputWhole) {
  Put("s.wav", CanonicalWav({0x80, 0xFF}));
  // Much longer than the two bytes that replace it, so writing over the old content without
  // shortening the file would leave 98 bytes of 0xAA at the end.
  Put("s.bin", Bytes(100, 0xAA));

  const ProcessResult result = Run({In("s.wav")});

  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(Read(work_ / "s.bin"), (Bytes{0x22, 0x7E}));
  EXPECT_EQ(Listing(), (std::set<std::string>{"s.wav", "s.bin"}));
}

TEST_F(PelomirConvert, QuietPrintsNothingAndStillWrites) {
  Put("s.wav", CanonicalWav({0x80, 0xFF}));

  const ProcessResult result = Run({"-q", In("s.wav")});

  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.standardOutput, "");
  // Nothing in this sound calls for a warning. Quiet drops the report but not the warnings, so a
  // cut or an empty result would still show up here.
  EXPECT_EQ(result.standardError, "");
  EXPECT_EQ(Read(work_ / "s.bin"), (Bytes{0x22, 0x7E}));
}

TEST_F(PelomirConvert, CutsWhatDoesNotFitSixteenBitsAndSaysSo) {
  struct Row {
    const char* name;
    std::size_t sampleCount;
    std::vector<std::string> options;
    int digiType;
    // For type 0 the memo's count leaves out the terminator, so it is one less than the size of
    // the file on disk.
    const char* sizeLine;  // the count the memo reports
  };
  // 70000 samples make 70000 bytes in type 1, cut to 65535. Type 0 puts two samples in a byte, so
  // it takes 140000 to reach 70000 bytes; 65534 of them are kept, because the terminator has to
  // fit within the same 65535.
  const Row rows[] = {
      {"type 1 keeps 65535 samples", 70000, {}, 1, "Mérete: 65535 byte\n"},
      {"type 0 keeps 65534 data bytes and the terminator", 140000, {"-t", "0"}, 0,
       "Mérete: 65534 byte (a fájl: 65535 byte, a lezáró 0 byte-tal)\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Bytes samples = NoiseSamples(row.sampleCount);
    Put("long.wav", CanonicalWav(samples));
    std::vector<std::string> args = row.options;
    args.push_back(In("long.wav"));

    const ProcessResult result = Run(args);

    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.standardError, "");
    // The first line gives the sample count of the input before the cut and the size line what was
    // kept. The warning comes last, and the cut is no failure: the exit code is 0 and the file is
    // written.
    EXPECT_EQ(result.standardOutput, "Mérete: " + std::to_string(row.sampleCount) +
                                         " byte; 8000 Hz/8 bit\nMentve: long.bin\n" + row.sizeLine +
                                         kTruncationWarning + "\n");
    const Bytes bin = Read(work_ / "long.bin");
    EXPECT_EQ(bin.size(), 65535u);
    EXPECT_EQ(bin, conversion::Convert(samples, SaveSettings(row.digiType, 1)).FDigiData);
  }
}

TEST_F(PelomirConvert, QuietStillWarnsOnStandardErrorWhenTheSoundIsCut) {
  Put("long.wav", CanonicalWav(NoiseSamples(70000)));

  const ProcessResult result = Run({"--quiet", In("long.wav")});

  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.standardOutput, "");
  // On standard error the warning names its input, whereas on standard output it stands bare after
  // the size line.
  EXPECT_EQ(result.standardError, About(In("long.wav"), kTruncationWarning));
}

TEST_F(PelomirConvert, PreviewIsACanonicalWavOfThePackedLevels) {
  Put("s.wav", CanonicalWav({0x12, 0x34, 0x05, 0x0A, 0x80, 0x80, 0xF0}));

  const ProcessResult result = Run({"-t", "0", "--preview", In("p.wav"), In("s.wav")});

  ASSERT_EQ(result.exitCode, 0) << result.standardError;
  // The preview is built from the stored bytes, not from the input: the pair saved as 0x07 plays
  // as nibbles 7 and 0, here 0x80 and 0x10, although both of its samples were level 0. The
  // unpaired seventh sample and the terminator have no place in it, which leaves 6 samples.
  const Bytes expected = {
      'R',  'I',  'F',  'F',  42,   0,    0, 0, 'W', 'A', 'V', 'E',  // RIFF, 36 + 6 bytes
      'f',  'm',  't',  ' ',  16,   0,    0, 0, 1,   0,   1,   0,    // PCM, mono
      0x40, 0x1F, 0,    0,    0x40, 0x1F, 0, 0, 1,   0,   8,   0,    // 8000 Hz, 8000 B/s, 1, 8 bit
      'd',  'a',  't',  'a',  6,    0,    0, 0,                      // 6 samples
      0x20, 0x40, 0x80, 0x10, 0x8F, 0x8F};                           // 31 07 88, low nibble first
  EXPECT_EQ(Read(work_ / "p.wav"), expected);
  EXPECT_EQ(Read(work_ / "s.bin"), (Bytes{0x31, 0x07, 0x88, 0x00}));
}

TEST_F(PelomirConvert, PreviewPlaysAtTheTvcRateAndPadsAnOddBody) {
  // 16000 Hz at -r 8000: skip 2, 1001 preview samples, so the data chunk needs a pad byte.
  const Bytes samples = NoiseSamples(2003);
  Put("s.wav", CanonicalWav(samples, 1, 16000));

  const ProcessResult result =
      Run({"-r", "8000", "-k", "7", "--preview", In("p.wav"), In("s.wav")});

  ASSERT_EQ(result.exitCode, 0) << result.standardError;
  // The gain has to be in these settings too: the test expects -k 7 to act on the preview as well
  // as on the saved bytes.
  const conversion::TDigiImage image = conversion::Convert(samples, SaveSettings(1, 2, 2, 7));
  ASSERT_EQ(image.FPreviewData.size(), 1001u);
  const Bytes preview = Read(work_ / "p.wav");
  // RIFF chunks start on even offsets, so an odd body of 1001 bytes is followed by one pad byte.
  ASSERT_EQ(preview.size(), 44u + 1001u + 1u);
  const riff::ChunkWalk walk = riff::WalkChunks(preview);
  ASSERT_TRUE(walk.ok());
  ASSERT_TRUE(walk.fmtUsable);
  EXPECT_EQ(walk.format.formatTag, 1);
  EXPECT_EQ(walk.format.channels, 1);
  // The TVC rate of the run, not the 16000 Hz of the input: skip 2 has halved the number of
  // samples, so the preview keeps the length of the sound.
  EXPECT_EQ(walk.format.samplesPerSec, 8000u);
  EXPECT_EQ(walk.format.avgBytesPerSec, 8000u);
  EXPECT_EQ(walk.format.blockAlign, 1);
  EXPECT_EQ(walk.format.bitsPerSample, 8);
  EXPECT_EQ(walk.dataStart, 44u);
  // The data chunk's own size leaves out the pad byte, while the RIFF size below includes it.
  EXPECT_EQ(walk.dataSize, 1001u);
  EXPECT_EQ(Bytes(preview.begin() + 44, preview.end() - 1), image.FPreviewData);
  EXPECT_EQ(preview.back(), 0);
  // Put together from little-endian bytes. The size counts everything after the first 8 bytes of
  // the file: 1046 - 8 = 1038.
  const std::uint32_t riffSize = preview[4] | preview[5] << 8 | preview[6] << 16 | preview[7] << 24;
  EXPECT_EQ(riffSize, preview.size() - 8);
  EXPECT_EQ(Read(work_ / "s.bin"), image.FDigiData);
}

TEST_F(PelomirConvert, AcceptsExactlyTheSizeLimit) {
  Put("s.wav", CanonicalWav(Bytes(262144, 0x80)));

  // Skip 5 brings 262144 samples down to 52428 bytes, four samples being left over. That is under
  // 65535, so the expected output needs no truncation warning.
  const ProcessResult result = Run({"-s", "5", In("s.wav")});

  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.standardOutput,
            "Mérete: 262144 byte; 8000 Hz/8 bit\nMentve: s.bin\nMérete: 52428 byte\n");
}

TEST_F(PelomirConvert, RefusesAnUnfitInputAndWritesNothing) {
  struct Row {
    const char* name;
    Bytes wav;
    const char* line;
    const char* message;
  };
  // The size is judged before the sample width, so the 300000-byte 16-bit file gets just the first
  // refusal. Data without a fmt chunk still has its 3 bytes counted, whereas a file that is no
  // RIFF has no data chunk to count and reports 0.
  const Row rows[] = {
      {"one data byte over the limit", CanonicalWav(Bytes(262145, 0x80)),
       "Mérete: 262145 byte; 8000 Hz/8 bit - Túl nagy fájl!\n", kTooLargeMessage},
      {"16 bits per sample", CanonicalWav(Bytes(1000, 0x00), 1, 8000, 16),
       "Mérete: 1000 byte; 8000 Hz/16 bit - Nem 8 bites hangminta!\n", kNot8BitMessage},
      {"too large and 16-bit: only too large", CanonicalWav(Bytes(300000, 0x00), 1, 22050, 16),
       "Mérete: 300000 byte; 22050 Hz/16 bit - Túl nagy fájl!\n", kTooLargeMessage},
      {"no fmt chunk: 0 Hz and 0 bit", Riff({Chunk("data", {0x80, 0x80, 0x80})}),
       "Mérete: 3 byte; 0 Hz/0 bit - Nem 8 bites hangminta!\n", kNot8BitMessage},
      {"not a RIFF file at all", Bytes(100, 'x'),
       "Mérete: 0 byte; 0 Hz/0 bit - Nem 8 bites hangminta!\n", kNot8BitMessage},
  };
  // Stands in for a result saved earlier; a refused input must leave it as it was.
  const Bytes earlierBin(10, 0xAA);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Put("s.wav", row.wav);
    Put("s.bin", earlierBin);

    const ProcessResult result = Run({"--preview", In("p.wav"), In("s.wav")});

    EXPECT_EQ(result.exitCode, 1);
    // The size line is still printed, now with the reason at its end, and no Mentve line follows.
    EXPECT_EQ(result.standardOutput, row.line);
    EXPECT_EQ(result.standardError,
              About(In("s.wav"), row.message) + About(In("s.wav"), kExactHint));
    EXPECT_EQ(Read(work_ / "s.bin"), earlierBin);
    // p.wav was asked for in each row, so its absence shows that the preview is held back together
    // with the .bin.
    EXPECT_EQ(Listing(), (std::set<std::string>{"s.wav", "s.bin"}));
  }
}

TEST_F(PelomirConvert, FailsNamingTheFileAndWhyWhenItCannotBeWritten) {
  struct Row {
    const char* name;
    std::vector<std::string> options;
    const char* message;
    std::string failingPath;
  };
  const char* const notFolder = "A fájl nem írható ki: az útvonal egyik tagja nem mappa.";
  const char* const folder = "A fájl nem írható ki: ez egy mappa, nem fájl.";
  const char* const missing = "A fájl nem írható ki: nincs ilyen fájl vagy mappa.";
  // Windows finds no path under a regular file at all.
  const char* const underFile = testsupport::platform::kWindows ? missing : notFolder;
  Put("plain", {'x'});
  fs::create_directory(work_ / "folder");
  // The last two rows have one good and one bad target, once each way round. They hold the tool to
  // checking both before it replaces either: other.bin must keep its old bytes and p.wav must not
  // appear.
  const Row rows[] = {
      {"-o under a regular file", {"-o", In("plain/x.bin")}, underFile, In("plain/x.bin")},
      {"-o naming a directory", {"-o", In("folder")}, folder, In("folder")},
      {"-o in a missing folder", {"-o", In("missing/x.bin")}, missing, In("missing/x.bin")},
      {"--preview under a regular file", {"--preview", In("plain/p.wav")}, underFile, In("plain/p.wav")},
      {"--preview naming a directory", {"--preview", In("folder")}, folder, In("folder")},
      {"-o fine but --preview a directory", {"-o", In("other.bin"), "--preview", In("folder")}, folder,
       In("folder")},
      {"--preview fine but -o a directory", {"-o", In("folder"), "--preview", In("p.wav")}, folder,
       In("folder")},
  };
  const Bytes earlierBin(10, 0xAA);
  Put("s.wav", CanonicalWav({0x80, 0xFF}));
  Put("s.bin", earlierBin);
  Put("other.bin", earlierBin);
  // Taken after the obstacles and earlier results are in place; since no row may change the
  // folder, one listing serves them all.
  const std::set<std::string> before = Listing();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    std::vector<std::string> args = row.options;
    args.push_back(In("s.wav"));

    const ProcessResult result = Run(args);

    EXPECT_EQ(result.exitCode, 1);
    // The input is read and reported before the outputs fail, hence its line, but nothing may be
    // reported as saved.
    EXPECT_EQ(result.standardOutput, "Mérete: 2 byte; 8000 Hz/8 bit\n");
    EXPECT_EQ(result.standardError,
              "pelomir-convert: " + row.failingPath + ": " + row.message + "\n");
    EXPECT_EQ(Read(work_ / "s.bin"), earlierBin);
    EXPECT_EQ(Read(work_ / "other.bin"), earlierBin);
    EXPECT_EQ(Listing(), before);
    // The listing shows names in the work folder alone, so a file dropped inside the directory
    // named as output has to be looked for separately.
    EXPECT_TRUE(fs::is_empty(work_ / "folder"));
  }
}

// An output whose owner write bit is cleared is kept as it is, and so is every other
// output of the run; the rule holds for root as well.
// Too little sound for one level: the file is written as the window would save it, and
// standard error says so, also with -q.
TEST_F(PelomirConvert, WarnsOfAResultThatHoldsNoSample) {
  const std::string warning =
      About(In("s.wav"), "Figyelem: a hang túl rövid, az eredményben nincs egyetlen hangminta sem.");
  struct Row {
    const char* name;
    Bytes wav;
    std::vector<std::string> options;
    Bytes bin;
  };
  // In each row the samples do not fill one unit: one sample where a level takes nine, or one
  // level where a byte takes two. Type 1 then writes an empty file, while type 0 still writes its
  // terminator.
  const Row rows[] = {
      {"one sample, nine to a level", CanonicalWav({0x80}), {"-s", "9"}, {}},
      {"a data chunk too short for one pair gives just the terminator", CanonicalWav({0x90}), {"-t", "0"},
       {0x00}},
      {"exact, type 0: one level of a pair", CanonicalWav({0x80}), {"-x", "-t", "0"}, {0x00}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Put("s.wav", row.wav);
    std::vector<std::string> args = row.options;
    args.insert(args.end(), {"-q", In("s.wav")});

    const ProcessResult result = Run(args);

    // A result without samples is a warning, not a refusal, so the run succeeds and writes the
    // file.
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.standardOutput, "");
    EXPECT_EQ(result.standardError, warning);
    EXPECT_EQ(Read(work_ / "s.bin"), row.bin);
  }
}

TEST_F(PelomirConvert, RefusesAWriteProtectedOutputAndChangesNothing) {
  struct Row {
    const char* name;
    std::vector<std::string> options;
    std::string protectedPath;
  };
  // In the last row -o can be written and just the preview is protected; other.bin must stay
  // unchanged all the same, so the check has to cover both targets before the first write.
  const Row rows[] = {
      {"the .bin beside the input", {}, In("s.bin")},
      {"-o", {"-o", In("other.bin")}, In("other.bin")},
      {"--preview", {"--preview", In("p.wav")}, In("p.wav")},
      {"--preview, with -o writable", {"-o", In("other.bin"), "--preview", In("p.wav")}, In("p.wav")},
  };
  const Bytes earlier(10, 0xAA);
  Put("s.wav", CanonicalWav({0x80, 0xFF}));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    for (const char* name : {"s.bin", "other.bin", "p.wav"}) {
      Put(name, earlier);
      // The row before left one of these files at 0444. Setting each back to 0644 makes the one
      // protected below the sole reason for the refusal.
      fs::permissions(work_ / name, fs::perms(0644));
    }
    fs::permissions(row.protectedPath, fs::perms(0444));
    const std::set<std::string> before = Listing();
    std::vector<std::string> args = row.options;
    args.push_back(In("s.wav"));

    const ProcessResult result = Run(args);

    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.standardError,
              "pelomir-convert: " + row.protectedPath + ": " + kWriteProtected + "\n");
    // Looks at all three files, including those the row does not name, to catch a partial or
    // misplaced write.
    for (const char* name : {"s.bin", "other.bin", "p.wav"}) EXPECT_EQ(Read(work_ / name), earlier) << name;
    // The refusal must not touch the mode either, as a tool that made the file writable first and
    // then gave up would do.
    EXPECT_EQ(fs::status(row.protectedPath).permissions(), fs::perms(0444));
    EXPECT_EQ(Listing(), before);
  }
}

// FIFOs exist on POSIX only.
#ifndef _WIN32
// A FIFO in the work folder, never a real device: the run must refuse it, not replace it.
TEST_F(PelomirConvert, RefusesAnOutputThatIsAFifoAndChangesNothing) {
  const std::string refusal =
      "Ez nem közönséges fájl (hanem például cső vagy eszköz), ezért nem írható felül.";
  struct Row {
    const char* name;
    std::vector<std::string> options;
  };
  const Row rows[] = {
      {"-o", {"-o", In("f.bin")}},
      {"--preview", {"--preview", In("f.bin")}},
  };
  Put("s.wav", CanonicalWav({0x80, 0xFF}));
  ASSERT_EQ(::mkfifo((work_ / "f.bin").c_str(), 0644), 0);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::set<std::string> before = Listing();
    std::vector<std::string> args = row.options;
    args.push_back(In("s.wav"));

    const ProcessResult result = Run(args);

    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.standardError, "pelomir-convert: " + In("f.bin") + ": " + refusal + "\n");
    // Content cannot be compared for a FIFO, so its kind is: a rename over it would leave a
    // regular file under the same name.
    EXPECT_TRUE(fs::is_fifo(work_ / "f.bin"));
    EXPECT_EQ(Listing(), before);
  }
}

#endif

TEST_F(PelomirConvert, ReplacedOutputsKeepTheirPermissionBits) {
  Put("s.wav", CanonicalWav({0x80, 0xFF}));
  Put("s.bin", Bytes(10, 0xAA));
  Put("p.wav", Bytes(10, 0xAA));
  // One mode narrower and one wider than the 0644 a new file gets under the common umask 022.
  // Neither comes about by chance: 0600 shows that nothing is opened up, and 0664 that the group's
  // write bit survives the umask.
  fs::permissions(work_ / "s.bin", fs::perms(0600));
  fs::permissions(work_ / "p.wav", fs::perms(0664));

  const ProcessResult result = Run({"--preview", In("p.wav"), In("s.wav")});

  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(Read(work_ / "s.bin"), (Bytes{0x22, 0x7E}));
  // AsStored turns the wanted bits into what the platform can be expected to report, so the test
  // need not assume that each system keeps all of them.
  EXPECT_EQ(fs::status(work_ / "s.bin").permissions(), AsStored(fs::perms(0600)));
  EXPECT_EQ(fs::status(work_ / "p.wav").permissions(), AsStored(fs::perms(0664)));
  // Makes sure that the preview was really replaced; an untouched p.wav would pass the check of
  // its mode too.
  EXPECT_NE(Read(work_ / "p.wav"), Bytes(10, 0xAA));
}

TEST_F(PelomirConvert, FailsNamingTheFileAndWhyWhenTheInputCannotBeRead) {
  const ProcessResult result = Run({In("missing.wav")});

  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.standardOutput, "");
  EXPECT_EQ(result.standardError,
            "pelomir-convert: " + In("missing.wav") + ": A fájl nem olvasható be: nincs ilyen fájl vagy mappa.\n");
  // An input that cannot be opened must not leave an empty missing.bin behind.
  EXPECT_TRUE(Listing().empty());
}

TEST_F(PelomirConvert, RejectsBadUsageBeforeReadingAnything) {
  struct Row {
    const char* name;
    std::vector<std::string> args;
  };
  const std::string input = In("s.wav");
  // The path clashes need no -o to arise: s.bin is the default output of s.wav, so a preview of
  // that name collides with it. With two inputs a single -o or --preview path cannot serve both.
  const Row rows[] = {
      {"unknown option", {"--loud", input}},
      {"type 2", {"-t", "2", input}},
      {"type not a number", {"--type", "one", input}},
      {"graph mode 3", {"-m", "3", input}},
      {"skip 12", {"-s", "12", input}},
      {"skip 0", {"--skip", "0", input}},
      {"rate 3000", {"-r", "3000", input}},
      {"gain 41", {"-k", "41", input}},
      {"gain -1", {"--gain=-1", input}},
      {"missing input", {"-t", "0"}},
      {"-o with two inputs", {"-o", In("x.bin"), input, In("t.wav")}},
      {"--preview with two inputs", {"--preview", In("p.wav"), input, In("t.wav")}},
      {"output without its value", {input, "-o"}},
      {"empty output path", {"-o", "", input}},
      {"output over the input", {"-o", input, input}},
      {"preview over the input", {"--preview", input, input}},
      {"preview over the output", {"--preview", In("s.bin"), input}},
      // A missing input would fail with 1 if it were read; usage is judged first.
      {"bad option beside a missing input", {"-k", "41", In("missing.wav")}},
      {"output over a missing input", {"-o", In("missing.wav"), In("missing.wav")}},
  };
  const Bytes wav = CanonicalWav({0x80, 0xFF});
  const Bytes earlierBin(10, 0xAA);
  Put("s.wav", wav);
  Put("t.wav", wav);
  Put("s.bin", earlierBin);
  const std::set<std::string> before = Listing();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);

    const ProcessResult result = Run(row.args);

    // 2 marks a faulty command line, 1 a file that cannot be read, converted or written. The rows
    // with a missing input depend on that difference.
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.standardOutput, "");
    EXPECT_NE(result.standardError, "");
    EXPECT_EQ(Read(work_ / "s.bin"), earlierBin);
    // Guards the rows that name the input as an output: had the clash been noticed after writing,
    // the sound itself would be lost.
    EXPECT_EQ(Read(work_ / "s.wav"), wav);
    EXPECT_EQ(Listing(), before);
  }
}

// CLI11's own messages come out as Hungarian sentences naming the option, and so do the
// faults of the paths; every one is followed by the pointer to --help.
TEST_F(PelomirConvert, SaysWhatIsWrongWithTheCommandLineInHungarian) {
  struct Row {
    const char* name;
    std::vector<std::string> args;
    std::string sentence;
    // False for the last two rows, where two paths clash: their message ends after the sentence,
    // without the line that points to --help.
    bool aboutOptions = true;  // followed by the pointer to --help
  };
  const std::string input = In("s.wav");
  // The sentences use an option's long name even when the short one was typed, so a bare -o is
  // reported as --output; the row with two inputs is different and names -o. An unknown option is
  // reported ahead of a missing input, and -laser.wav also gets advice for file names, which
  // --loud does not.
  const Row rows[] = {
      {"unknown option", {"--loud", input}, "Ismeretlen kapcsoló: --loud."},
      {"two unknown options", {"--loud", "-y", input}, "Ismeretlen kapcsolók: --loud -y."},
      {"a file name starting with a dash", {"-laser.wav"},
       "Ismeretlen kapcsoló: -laser.wav. Ha ez fájlnév, a -- után adja meg (pelomir-convert -- "
       "-laser.wav), vagy ./-laser.wav alakban."},
      {"no input", {"-t", "0"}, "Nincs megadva bemeneti fájl."},
      {"only the end of the options", {"-x", "--"}, "Nincs megadva bemeneti fájl."},
      {"an unknown option before the end of the options", {"--loud", "--"},
       "Ismeretlen kapcsoló: --loud."},
      {"missing value", {input, "-o"}, "A --output kapcsoló után hiányzik az érték."},
      {"out of range", {"-t", "2", input},
       "A --type kapcsoló értéke nem lehet „2” (0 és 1 közötti egész szám kell)."},
      {"not a number", {"--gain", "sok", input},
       "A --gain kapcsoló értéke nem lehet „sok” (0 és 40 közötti egész szám kell)."},
      {"not a TVC rate", {"-r", "3000", input},
       "A --rate kapcsoló értéke nem lehet „3000” (2000, 4000, 8000 vagy 12000 lehet)."},
      {"empty path", {"-o", "", input}, "A --output kapcsoló értéke nem lehet üres."},
      {"empty input", {""}, "A bemeneti fájl (INPUT) neve nem lehet üres."},
      {"missing output folder", {"-O", In("nowhere"), input},
       "A --output-dir kapcsoló értéke nem lehet „" + In("nowhere") +
           "” (nincs ilyen mappa; előbb létre kell hozni)."},
      {"output folder that is a file", {"-O", input, input},
       "A --output-dir kapcsoló értéke nem lehet „" + input + "” (ez nem mappa, hanem fájl)."},
      {"excluded options", {"-x", "-s", "2", input},
       "A --skip kapcsoló és a --exact kapcsoló együtt nem adható meg."},
      {"needed option", {"--dither", input},
       "A --dither kapcsoló csak a --exact kapcsolóval együtt adható meg."},
      {"not a levelling", {"-x", "--level", "max", input},
       "A --level kapcsoló értéke nem lehet „max” (peak, loud vagy off lehet)."},
      {"not a quantiser", {"-x", "--quantiser", "viterbi", input},
       "A --quantiser kapcsoló értéke nem lehet „viterbi” (round vagy weighted lehet)."},
      {"an RMS above full scale", {"-x", "--match-rms", "3", input},
       "A --match-rms kapcsoló értéke nem lehet „3” (-40,0 és 0,0 közötti szám kell)."},
      {"a level and a match", {"-x", "--level", "loud", "--match-rms", "-16", input},
       "A --level kapcsoló és a --match-rms kapcsoló együtt nem adható meg."},
      {"dither with the weighted search", {"-x", "--quantiser", "weighted", "--dither", input},
       "A --dither kapcsoló csak kerekítéssel (--quantiser round) adható meg."},
      {"given twice", {"-t", "0", "-t", "1", input}, "A --type kapcsoló csak egyszer adható meg."},
      {"-o with two inputs", {"-o", In("x.bin"), input, In("t.wav")},
       "A -o kapcsoló csak egy bemeneti fájllal adható meg; több fájlhoz: -O MAPPA."},
      {"output over the input", {"-o", input, input},
       "A kimenet felülírná a(z) „" + input + "” bemenetet: „" + input + "”.", false},
      {"preview over the output", {"--preview", In("s.bin"), input},
       "Az előnézet és a kimenet ugyanaz a fájl: „" + In("s.bin") + "”.", false},
  };
  Put("s.wav", CanonicalWav({0x80, 0xFF}));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);

    const ProcessResult result = Run(row.args);

    EXPECT_EQ(result.exitCode, 2);
    // Compares the whole of standard error, so a second message or an English remainder from the
    // parser would fail the row.
    EXPECT_EQ(result.standardError,
              "pelomir-convert: " + row.sentence + "\n" +
                  (row.aboutOptions ? "A kapcsolók leírása: pelomir-convert --help\n" : ""));
  }
}

TEST_F(PelomirConvert, HelpListsEveryOptionOnStandardOutput) {
  for (const char* flag : {"-h", "--help"}) {
    SCOPED_TRACE(flag);
    const ProcessResult result = Run({flag});

    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.standardError, "");
    // Searches for fragments, not for the full text, so descriptions may be reworded freely while
    // each option and its range stay listed.
    for (const char* option :
         {"Használat: pelomir-convert", "INPUT", "-t,--type", "-m,--graph-mode", "-r,--rate",
          "-s,--skip", "-k,--gain", "-o,--output", "--preview", "-q,--quiet", "--version",
          "-x,--exact", "--dither", "--no-normalize", "--level", "--match-rms",
          "--keep-polarity", "--quantiser", "{peak,loud,off}", "-O,--output-dir", "--preview-dir",
          "-j,--jobs", "--total-max-bytes", "--strict", "INT in [0 - 1]", "{2000,4000,8000,12000}"}) {
      EXPECT_NE(result.standardOutput.find(option), std::string::npos) << option;
    }
    // Headings and descriptions that CLI11 prints by default. One of them showing up means that a
    // text of the library has not been replaced by a Hungarian one.
    for (const char* english : {"Usage", "Options:", "Positionals:", "Print this help",
                                "Display program version", "REQUIRED"}) {
      EXPECT_EQ(result.standardOutput.find(english), std::string::npos) << english;
    }
    // The default skip factor as it is chosen, the nearest one included.
    EXPECT_NE(result.standardOutput.find("ha ez 1 és 9 közötti egész szám, különben az a tényező, "
                                         "amelyiké a legközelebb esik hozzá, figyelmeztetéssel a "
                                         "hibakimeneten"),
              std::string::npos);
  }
}

// The libraries' versions as they themselves tell them, linked here directly.
TEST_F(PelomirConvert, VersionPrintsTheProjectVersionAndTheSoundLibrariesInUse) {
  // sf_command fills this buffer and needs no open file for the version query, hence the null
  // handle.
  char sndfileVersion[128] = {};
  ::sf_command(nullptr, SFC_GET_LIB_VERSION, sndfileVersion, sizeof sndfileVersion);

  const ProcessResult result = Run({"--version"});

  EXPECT_EQ(result.exitCode, 0);
  // PELOMIR_VERSION is joined to its neighbours as a string literal at compile time, so the build
  // has to define it with its quotes. The order is fixed: the tool, then libsndfile, then soxr,
  // one to a line.
  EXPECT_EQ(result.standardOutput, std::string("pelomir-convert " PELOMIR_VERSION "\n") + sndfileVersion +
                                       "\n" + ::soxr_version() + "\n");
  EXPECT_EQ(result.standardError, "");
}

}  // namespace
