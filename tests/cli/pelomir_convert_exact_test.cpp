// pelomir-convert --exact run as a process on sound files written here by libsndfile: what
// it writes, what it prints and how it exits. Expected bytes come from the exact core API.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <filesystem>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "cli/convert_fixture.h"
#include "exact/exact_pipeline.h"
#include "exact/exact_texts.h"
#include "exact/sound_decoder.h"
#include "support/exact_settings.h"
#include "support/platform.h"
#include "support/sound_writer.h"
#include "support/special_file.h"
#include "support/wav_builder.h"
#ifndef _WIN32
#include "support/bound_socket.h"
#endif

using testsupport::Bytes;

namespace {

// The tests compare this text whole, so a reworded or re-encoded message in the program must be
// changed here too. A normal run prints it on standard output; with -q it goes to standard error
// behind the program and file name.
constexpr const char* kTruncationWarning =
    "Figyelem: a digi adat legfeljebb 65535 byte lehet, a hang vége lemaradt.";

// The bytes are returned rather than written to disk, so one Bytes value can be handed both to Put
// for the process and to Expected for the in-process conversion. The two then work from identical
// input.
Bytes StereoWav16(int rateHz, double seconds) {
  return testsupport::WriteSound(SF_FORMAT_WAV | SF_FORMAT_PCM_16, rateHz, 2,
                                 testsupport::Tone(440, rateHz, seconds, 0.4, 2));
}

// What the exact core makes of file at the TVC rate with these settings, for the file.
exact::TExactResult Expected(const Bytes& file, std::uint32_t tvcRateHz,
                             const exact::TExactSettings& settings = {}, int digiType = 1,
                             int graphMode = 2) {
  // The default arguments digiType 1 and graphMode 2 stand for a command line without -t and -m.
  // Most tests pass neither, so if the program's defaults change, these must change with them.
  exact::TExactRequest request;
  request.TvcRateHz = tvcRateHz;
  request.Layout = {digiType, graphMode, true};
  request.Settings = settings;
  // The conversion runs inside the test process from memory, while the program reads the same
  // bytes from a file. A difference in the output therefore points at option parsing or file
  // handling, not at the conversion itself.
  return exact::TExactPipeline::OpenBytes(file).Convert(request);
}

}  // namespace

// Pins the whole normal report, line by line. One second at 8000 Hz gives 8000 bytes, one per
// sample in type 1. Numbers are printed with a decimal comma, and the quality line is built from
// the core's own figures so that no measured value is written here.
TEST_F(PelomirConvert, ExactConvertsA16BitStereoFileAndReportsItsQuality) {
  const Bytes file = StereoWav16(44100, 1.0);
  Put("speech.wav", file);

  const testsupport::ProcessResult result = Run({"-x", "-r", "8000", In("speech.wav")});

  const exact::TExactResult expected = Expected(file, 8000);
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.standardError, "");
  EXPECT_EQ(result.standardOutput,
            "Formátum: WAV (Microsoft), Signed 16 bit PCM; 44100 Hz/16 bit; 2 csatorna; 1,00 s\n"
            "Mentve: speech.bin\n"
            "Mérete: 8000 byte\n"
            "Rész: 0,00-1,00 s (1,00 s)\n" +
                exact::texts::QualityLine(expected.Figures) + "\n");
  EXPECT_EQ(Read(work_ / "speech.bin"), expected.Image.FDigiData);
  // No -o is given, so the output takes the input's name with .bin and lands beside it. The exact
  // listing also shows that no temporary file stays behind.
  EXPECT_EQ(Listing(), (std::set<std::string>{"speech.wav", "speech.bin"}));
}

TEST_F(PelomirConvert, ExactOptionsGiveTheCoreResult) {
  // tvcRateHz is the rate the program is expected to end up with, whether through -r or by its own
  // choice from fileRateHz. The options and the three fields after tvcRateHz must describe the
  // same conversion, once as text and once as core values.
  struct Row {
    const char* name;
    int fileRateHz;
    std::vector<std::string> options;
    std::uint32_t tvcRateHz;
    exact::TExactSettings settings;
    int digiType;
    int graphMode;
  };
  // An empty settings value means the core's defaults, so each row with settings changes just the
  // field its option controls. --no-normalize and --level off expect the same setting, Off, and so
  // the same bytes.
  const Row rows[] = {
      {"a 44100 Hz file plays at 4000 Hz by default", 44100, {}, 4000, {}, 1, 2},
      {"a 12000 Hz file keeps its rate by default", 12000, {}, 12000, {}, 1, 2},
      {"-r 2000 -t 0: two levels per byte", 48000, {"-r", "2000", "-t", "0"}, 2000, {}, 0, 2},
      {"-m 0 leaves the low two bits clear", 22050, {"-r", "8000", "-m", "0"}, 8000, {}, 1, 0},
      {"-k 10 doubles the normalised sound, clipping", 22050, {"-r", "8000", "-k", "10"}, 8000,
       testsupport::SettingsWith([](auto& s) { s.GainStep = 10; }), 1, 2},
      {"--no-normalize keeps the file's level", 22050, {"-r", "8000", "--no-normalize"}, 8000,
       testsupport::SettingsWith([](auto& s) { s.Level = exact::TLevelling::Off; }), 1, 2},
      {"--dither adds uniform dither", 22050, {"-r", "8000", "--dither"}, 8000,
       testsupport::SettingsWith([](auto& s) { s.Dither = true; }), 1, 2},
      {"--level loud", 22050, {"-r", "8000", "--level", "loud"}, 8000,
       testsupport::SettingsWith([](auto& s) { s.Level = exact::TLevelling::Loud; }), 1, 2},
      {"--level off", 22050, {"-r", "8000", "--level", "off"}, 8000,
       testsupport::SettingsWith([](auto& s) { s.Level = exact::TLevelling::Off; }), 1, 2},
      {"--match-rms -20", 22050, {"-r", "8000", "--match-rms", "-20"}, 8000,
       testsupport::SettingsWith([](auto& s) { s.MatchRmsDb = -20.0; }), 1, 2},
      {"--keep-polarity", 22050, {"-r", "8000", "--keep-polarity"}, 8000,
       testsupport::SettingsWith([](auto& s) { s.KeepPolarity = true; }), 1, 2},
      {"--quantiser weighted, type 0", 22050, {"-r", "8000", "--quantiser", "weighted", "-t", "0"}, 8000,
       testsupport::SettingsWith([](auto& s) { s.Quantiser = exact::TQuantiserKind::Weighted; }), 0, 2},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Bytes file = StereoWav16(row.fileRateHz, 0.5);
    Put("s.wav", file);
    std::vector<std::string> args = row.options;
    // The long --exact goes in front here, where most other tests use -x, so both spellings are
    // exercised. The row's options follow it and the input comes last.
    args.insert(args.begin(), "--exact");
    args.push_back(In("s.wav"));

    const testsupport::ProcessResult result = Run(args);

    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.standardError, "");
    // s.bin is not removed between rows, so from the second row on the program must also replace
    // an existing output. Stale bytes from the row before would show up as a difference.
    EXPECT_EQ(Read(work_ / "s.bin"),
              Expected(file, row.tvcRateHz, row.settings, row.digiType, row.graphMode).Image.FDigiData);
  }
}

TEST_F(PelomirConvert, ExactPreviewIsTheWavOfThePreviewSamplesAtTheTvcRate) {
  const Bytes file = StereoWav16(48000, 0.3);
  Put("s.wav", file);

  const testsupport::ProcessResult result = Run({"-x", "-r", "12000", "--preview", In("p.wav"), In("s.wav")});

  // An ASSERT, because without a successful run there may be no p.wav to decode in the lines
  // below.
  ASSERT_EQ(result.exitCode, 0);
  const exact::TDecodedSound preview = exact::DecodeSoundBytes(Read(work_ / "p.wav"));
  EXPECT_EQ(preview.RateHz, 12000u);
  EXPECT_EQ(preview.Bits, 8);
  const Bytes samples = Expected(file, 12000).Image.FPreviewData;
  // Equal sizes are required before the loop, which indexes both arrays by the same i.
  ASSERT_EQ(preview.Samples.size(), samples.size());
  for (std::size_t i = 0; i < samples.size(); ++i) {
    // An 8-bit WAV stores unsigned samples around 128, and the decoder returns floats. Byte 128
    // becomes 0, byte 0 becomes -1 and byte 255 becomes 127/128, about 0.992.
    ASSERT_FLOAT_EQ(preview.Samples[i], (float(samples[i]) - 128) / 128) << i;
  }
}

TEST_F(PelomirConvert, ExactCutsALongFileAndSaysSo) {
  Put("long.wav", StereoWav16(44100, 20.0));  // 8000 Hz holds 8.2 s

  // Twenty seconds at 8000 Hz would need 160000 bytes, but the output stops at 65535. That is
  // 65535 / 8000 = 8.19 s, the length reported below. The second run overwrites the first one's
  // long.bin.
  const testsupport::ProcessResult loud = Run({"-x", "-r", "8000", In("long.wav")});
  const testsupport::ProcessResult quiet = Run({"-x", "-q", "-r", "8000", In("long.wav")});

  EXPECT_EQ(loud.exitCode, 0);
  // Only the fixed part of the report is matched: the search begins at the end of the format line
  // and stops before the quality figures.
  EXPECT_NE(loud.standardOutput.find("; 20,00 s\nMentve: long.bin\nMérete: 65535 byte\n"
                                     "Rész: 0,00-8,19 s (8,19 s)\nMinőség: "),
            std::string::npos);
  EXPECT_NE(loud.standardOutput.find(std::string("\n") + kTruncationWarning + "\n"), std::string::npos);
  EXPECT_EQ(quiet.exitCode, 0);
  EXPECT_EQ(quiet.standardOutput, "");
  // With -q the report disappears but the warning does not. It moves to standard error, and it
  // must be the only thing there.
  EXPECT_EQ(quiet.standardError, About(In("long.wav"), kTruncationWarning));
  EXPECT_EQ(Read(work_ / "long.bin").size(), 65535u);
}

TEST_F(PelomirConvert, ExactMatchingAnRmsSaysWhenThePeaksHoldItBack) {
  // A tone's RMS is 3 dB below its peak: -20 dBFS is within reach, -1 dBFS is not.
  Put("t.wav", StereoWav16(22050, 1.0));
  // Only the start of the warning is fixed. The level actually reached stands in the middle of the
  // message and is left open; the tests below check the text before and after it.
  const std::string held =
      "pelomir-convert: " + In("t.wav") + ": Figyelem: a kért -1,0 dBFS aktív RMS-t a hang csúcsai nem engedik; ";

  // For -20 dBFS RMS the tone's peak needs to reach only about -17 dBFS. For -1 dBFS it would have
  // to reach about +2 dBFS, above full scale, so the gain is held back and the warning appears.
  // Without --strict both runs still succeed.
  const testsupport::ProcessResult reached = Run({"-x", "-q", "-r", "8000", "--match-rms", "-20", In("t.wav")});
  const testsupport::ProcessResult short_ = Run({"-x", "-q", "-r", "8000", "--match-rms", "-1", In("t.wav")});

  EXPECT_EQ(reached.exitCode, 0);
  EXPECT_EQ(reached.standardError, "");
  EXPECT_EQ(short_.exitCode, 0);
  // rfind with position 0 can match only at the very start, so a result of 0 means the text begins
  // with held.
  EXPECT_EQ(short_.standardError.rfind(held, 0), 0u) << short_.standardError;
  EXPECT_TRUE(short_.standardError.ends_with(" dBFS lett.\n")) << short_.standardError;
  // The two runs above left t.bin. It has to go first, or the listing after the strict run could
  // not show that nothing was written.
  std::filesystem::remove(work_ / "t.bin");

  // Not what was asked: --strict fails the file and writes nothing.
  const testsupport::ProcessResult strict =
      Run({"-x", "-q", "--strict", "-r", "8000", "--match-rms", "-1", In("t.wav")});
  EXPECT_EQ(strict.exitCode, 1);
  EXPECT_EQ(strict.standardError.rfind(held, 0), 0u) << strict.standardError;
  EXPECT_EQ(Listing(), (std::set<std::string>{"t.wav"}));
}

TEST_F(PelomirConvert, ExactWarnsOfADamagedFileAndConvertsWhatItHolds) {
  // One second of mono FLAC, then damaged by the helper. The damaged bytes serve as the program's
  // input, as the source of the expected warning and as the source of the expected output.
  const Bytes flac = testsupport::Damaged(
      testsupport::WriteSound(SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100, 1,
                              testsupport::Tone(440, 44100, 1.0, 0.5)),
      0.5);
  Put("serult.flac", flac);

  const testsupport::ProcessResult result = Run({"-x", "-q", "-r", "8000", In("serult.flac")});

  const exact::TDecodedSound sound = exact::DecodeSoundBytes(flac, {8000, 1});
  // Guards the test's own premise: if the damaged FLAC decoded without a complaint, there would be
  // no warning to compare.
  ASSERT_NE(sound.DamageReason, "");
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.standardError, About(In("serult.flac"), exact::texts::DamagedSoundWarning(sound)));
  // A damaged file still gives an output, and it equals what the core makes of the same damaged
  // bytes.
  EXPECT_EQ(Read(work_ / "serult.bin"), Expected(flac, 8000).Image.FDigiData);
}

// libmpg123 ends quietly at a run of 0xFF bytes inside an MP3, and a float file may hold
// NaN or infinite samples: each converts with a warning, and --strict fails it.
TEST_F(PelomirConvert, ExactWarnsOfAShortDecodeAndOfSamplesThatAreNoNumbers) {
  // Six seconds at 8000 Hz is 48000 bytes, below the 65535 limit, so the decoder has to read as
  // far as the damage. With a longer sound and a later break, the cut could come first and hide
  // it.
  Bytes mp3 = testsupport::WriteSound(SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 44100, 1,
                                      testsupport::Tone(440, 44100, 6.0, 0.5));
  // The run starts two fifths into the file, at roughly 2.4 s of the 6 s. The warning expected
  // below reports 2,25 s as readable.
  std::fill_n(mp3.begin() + std::ptrdiff_t(mp3.size() * 2 / 5), 200, 0xFF);
  std::vector<float> frames(2 * 8000);  // stereo: NaN on the right, +inf every other left
  // The pattern repeats every four values: infinity, NaN, 0.25, NaN. Of the 16000 values 8000 are
  // NaN and 4000 infinite, which makes the 12000 in the warning; each channel's sample counts
  // separately.
  for (std::size_t i = 0; i < frames.size(); ++i) frames[i] = i % 2 ? NAN : (i % 4 == 0 ? INFINITY : 0.25f);
  struct Row {
    const char* name;
    const char* file;
    Bytes bytes;
    std::string warning;
  };
  const Row rows[] = {
      {"an MP3 whose decoder stops at damage", "serult.mp3", mp3,
       "Figyelem: a fájl sérült, belőle 2,25 s hang olvasható be."},
      {"a float WAV with NaN and infinite samples", "nan.wav",
       testsupport::WriteSound(SF_FORMAT_WAV | SF_FORMAT_FLOAT, 8000, 2, frames),
       "Figyelem: a fájl 12000 mintája nem szám vagy végtelen; ezek helyén csend szól."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Put(row.file, row.bytes);
    const std::string input = In(row.file);

    // The strict run comes first, while out.bin does not exist yet, so its absence afterwards
    // shows that the run wrote nothing.
    const testsupport::ProcessResult strict = Run({"-x", "-q", "--strict", "-r", "8000", "-o", In("out.bin"), input});
    EXPECT_EQ(strict.exitCode, 1);
    // Two lines are expected in this order: the warning itself, then the statement that --strict
    // turned it into a failure.
    EXPECT_EQ(strict.standardError,
              About(input, row.warning) +
                  About(input, "A --strict kapcsoló miatt a fenti figyelmeztetés hibának számít; a fájl nem készült el."));
    EXPECT_FALSE(std::filesystem::exists(work_ / "out.bin"));

    const testsupport::ProcessResult result = Run({"-x", "-q", "-r", "8000", "-o", In("out.bin"), input});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.standardError, About(input, row.warning));
    EXPECT_EQ(Read(work_ / "out.bin"), Expected(row.bytes, 8000).Image.FDigiData);
    // Clears the output so that the next row's strict run again starts without out.bin.
    std::filesystem::remove(work_ / "out.bin");
  }
}

namespace {

// A 16-bit mono WAV header (RF64 with its ds64 chunk when rf64) whose data fills a file of
// fileBytes bytes; the caller makes the file that long, sparse.
Bytes HeaderOfHugeWav(std::uint32_t rateHz, std::uint64_t fileBytes, bool rf64) {
  const Bytes fmt = testsupport::FmtBody(1, rateHz, 16);
  Bytes b;
  testsupport::PutId(b, rf64 ? "RF64" : "RIFF");
  // A plain header is 12 bytes of RIFF and WAVE, 8 + 16 for the fmt chunk and 8 for the data
  // chunk's head, 44 together. RF64 adds the ds64 chunk of 8 + 28 bytes, which makes 80. If a
  // chunk is added or resized, these numbers must follow, or the declared sizes no longer fit the
  // file.
  const std::uint64_t headerBytes = rf64 ? 80 : 44;
  const std::uint64_t dataBytes = fileBytes - headerBytes;
  // In RF64 the value 0xFFFFFFFF in a 32-bit size field sends the reader to ds64 for the real
  // size. A file of 5 GiB needs that, since its size does not fit in 32 bits; 2 GiB still does.
  testsupport::PutU32(b, rf64 ? 0xFFFFFFFF : std::uint32_t(fileBytes - 8));
  testsupport::PutId(b, "WAVE");
  if (rf64) {
    testsupport::PutId(b, "ds64");
    // The ds64 body is three 64-bit values and one 32-bit table length: 3 * 8 + 4 = 28 bytes.
    testsupport::PutU32(b, 28);
    // The order is fixed by the format: RIFF size, data size, frame count. A mono 16-bit frame is
    // 2 bytes, hence the division. Each value goes out low half first: for 5 GiB, fileBytes - 8 is
    // 0x13FFFFFF8, written as 0x3FFFFFF8 and then 1.
    for (const std::uint64_t v : {fileBytes - 8, dataBytes, dataBytes / 2}) {
      testsupport::PutU32(b, std::uint32_t(v));
      testsupport::PutU32(b, std::uint32_t(v >> 32));
    }
    testsupport::PutU32(b, 0);  // no table
  }
  testsupport::PutId(b, "fmt ");
  testsupport::PutU32(b, std::uint32_t(fmt.size()));
  b.insert(b.end(), fmt.begin(), fmt.end());
  testsupport::PutId(b, "data");
  testsupport::PutU32(b, rf64 ? 0xFFFFFFFF : std::uint32_t(dataBytes));
  return b;
}

}  // namespace

// Sparse files of 2 and 5 GiB: a rate no sound is recorded at is refused by the header
// alone, and at a real rate only what the output holds is decoded, so a run with far less
// address space than the file still ends as it should.
TEST_F(PelomirConvert, ExactRefusesAnAbsurdRateByTheHeaderAloneAndDecodesAHugeFileInLittleMemory) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "a sanitizer reserves more address space than the limit allows";
#else
  const std::string tooHigh = "A fájl mintavételi frekvenciája (2147483647 Hz) túl nagy: legfeljebb 768000 Hz lehet.";
  struct Row {
    const char* name;
    std::uint32_t rateHz;
    std::uint64_t fileBytes;
    bool rf64;
    std::string refusal;  // empty: converted, cut at 65535 bytes
  };
  // The two absurd rates go through both header kinds. The last row holds about 15.5 hours of
  // sound at 48000 Hz, far more than the output can take, so it converts and must report the cut.
  const Row rows[] = {
      {"WAV of 2 GiB at 2147483647 Hz", 2147483647, std::uint64_t(2) << 30, false, tooHigh},
      {"RF64 of 5 GiB at 2147483647 Hz", 2147483647, std::uint64_t(5) << 30, true, tooHigh},
      {"RF64 of 5 GiB at 48000 Hz", 48000, std::uint64_t(5) << 30, true, ""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::filesystem::path input = Put("huge.wav", HeaderOfHugeWav(row.rateHz, row.fileBytes, row.rf64));
    // Only the header has been written so far. Growing the file to the length that the header
    // declares adds bytes that read as zero, so the sound is silence.
    std::filesystem::resize_file(input, row.fileBytes);

#ifdef _WIN32
    // Windows has no address-space limit to run under; the refusal and the cut still show.
    const testsupport::ProcessResult result =
        testsupport::RunProcess(PELOMIR_CONVERT_PATH, {"-x", "-q", "-o", In("huge.bin"), input.string()}, scratch_);
#else
    // The converter becomes an argument of prlimit, which limits its address space to 268435456
    // bytes, 256 MiB. The files are 8 and 20 times that size, so mapping or loading one whole
    // would fail. The -- keeps prlimit from taking the converter's options as its own, and the
    // exit code seen here is the converter's.
    const testsupport::ProcessResult result = testsupport::RunProcess(
        "/usr/bin/prlimit", {"--as=268435456", "--", PELOMIR_CONVERT_PATH, "-x", "-q", "-o", In("huge.bin"), input.string()},
        scratch_);
#endif

    if (row.refusal.empty()) {
      EXPECT_EQ(result.exitCode, 0);
      EXPECT_EQ(result.standardError, About(input.string(), kTruncationWarning));
      EXPECT_EQ(std::filesystem::file_size(work_ / "huge.bin"), 65535u);
    } else {
      EXPECT_EQ(result.exitCode, 1);
      EXPECT_EQ(result.standardError, "pelomir-convert: " + input.string() + ": " + row.refusal + "\n");
      EXPECT_FALSE(std::filesystem::exists(work_ / "huge.bin"));
    }
    // A refused row has no huge.bin; remove then just returns false, so one call serves both
    // outcomes.
    std::filesystem::remove(work_ / "huge.bin");
    std::filesystem::remove(input);
  }
#endif
}

// Windows loads the codec DLLs from the program's own folder only, which holds the real ones.
#ifndef _WIN32
// A libsoxr.so.0 that is no library, found first through LD_LIBRARY_PATH: the run says so
// before anything else, once, naming the file and the library.
TEST_F(PelomirConvert, ExactSaysOnlyThatALibraryIsMissingNamingTheFile) {
  Put("s.wav", StereoWav16(8000, 0.1));
  std::filesystem::create_directory(work_ / "lib");
  // 200 bytes are enough to hold an ELF header, so the loader gets as far as checking it and
  // answers "invalid ELF header". A much shorter file would be rejected as too short, with another
  // text than the one expected below.
  const std::string notALibrary(200, 'x');
  Put("lib/libsoxr.so.0", Bytes(notALibrary.begin(), notALibrary.end()));
  testsupport::ProcessOptions options;
  // The loader searches LD_LIBRARY_PATH before the system's own directories, so the fake file wins
  // even where a real libsoxr is installed.
  options.environment = {{"LD_LIBRARY_PATH", (work_ / "lib").string()}};

  const testsupport::ProcessResult result =
      testsupport::RunProcess(PELOMIR_CONVERT_PATH, {"-x", In("s.wav")}, scratch_, options);

  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.standardOutput, "");
  // The message comes from the program, so the library must be loaded while it runs. Were it
  // linked at build time, the loader would stop the process before it could name the input file.
  EXPECT_EQ(result.standardError, "pelomir-convert: " + In("s.wav") +
                                      ": A pontos átalakításhoz szükséges libsoxr.so.0 programkönyvtár nem "
                                      "tölthető be. A betöltő válasza: invalid ELF header\n");
  EXPECT_EQ(Listing(), (std::set<std::string>{"s.wav", "lib"}));
}

#endif

// libmpg123 would print its own notes on the damaged frames, even with -q.
TEST_F(PelomirConvert, ExactLetsNoDecoderNoteOfADamagedMp3Through) {
  Bytes mp3 = testsupport::WriteSound(SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 44100, 1,
                                      testsupport::Tone(440, 44100, 3.0, 0.5));
  // Overwrites 2000 bytes from one third of the file on, about 1 s into the sound. The values look
  // irregular but are the same on each run: i = 0, 1, 2 would give 7, 138 and 13. As 131 is odd,
  // 256 neighbouring bytes take each byte value once.
  for (std::size_t i = mp3.size() / 3; i < mp3.size() / 3 + 2000; ++i) mp3[i] = std::uint8_t(i * 131 + 7);
  Put("serult.mp3", mp3);

  const testsupport::ProcessResult result = Run({"-x", "-q", "-r", "8000", In("serult.mp3")});

  EXPECT_EQ(result.exitCode, 0);
  std::size_t lineStart = 0;
  // Walks standard error line by line and accepts only the program's own damage warning for this
  // file. The number of lines is left open, and none at all passes too.
  while (lineStart < result.standardError.size()) {
    const std::size_t lineEnd = result.standardError.find('\n', lineStart);
    const std::string line = result.standardError.substr(lineStart, lineEnd - lineStart);
    EXPECT_EQ(line.rfind("pelomir-convert: " + In("serult.mp3") + ": Figyelem: a fájl sérült", 0), 0u) << line;
    // When no newline is left, substr has already taken the rest. The loop must end here, because
    // npos + 1 wraps to 0 and would start again at the first line.
    if (lineEnd == std::string::npos) break;
    lineStart = lineEnd + 1;
  }
}

TEST_F(PelomirConvert, ExactRefusesWhatItCannotReadAndWritesNothing) {
  const Bytes wav = StereoWav16(8000, 0.1);
  const Bytes unknownCodec = testsupport::UnknownCodecWav();
  // libsndfile's own reason follows the first sentence of an unreadable file.
  const std::string unreadable = "A fájl nem olvasható be hangként. A libsndfile válasza: ";
  const std::string noFrames = "A fájlban nincs egyetlen hangminta sem.\n";
  const std::string badRate = "A fájl mintavételi frekvenciája vagy csatornaszáma érvénytelen.\n";
  const std::string noReason = "A fájl nem olvasható be hangként.\n";
  const Bytes mp3 = testsupport::WriteSound(SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 44100, 1,
                                            testsupport::Tone(440, 44100, 0.5, 0.5));
  struct Row {
    const char* name;
    Bytes bytes;
    // A reference on purpose: the check below tells the libsndfile rows by the address of their
    // string. A row must name one of the strings above; a copy or a literal would have another
    // address and be compared as a whole message.
    const std::string& message;  // the whole message, or its start before libsndfile's reason
  };
  // The cuts follow the WAV layout. Byte 10 lies inside the 12-byte RIFF header, byte 28 lies
  // halfway through the fmt body at 20 to 35, and 44 bytes are a complete header without a sample.
  const Row rows[] = {
      {"0 bytes", {}, unreadable},
      {"not a sound file", Bytes(300, 'x'), unreadable},
      {"cut inside the RIFF header", Bytes(wav.begin(), wav.begin() + 10), unreadable},
      {"cut inside the fmt chunk", Bytes(wav.begin(), wav.begin() + 28), unreadable},
      {"cut before the first frame", Bytes(wav.begin(), wav.begin() + 44), noFrames},
      {"an unknown codec", unknownCodec, unreadable},
      {"a rate of 0 Hz", testsupport::CanonicalWav(Bytes(100, 0x80), 1, 0), badRate},
      // libsndfile's reason would be that the file is not a regular file.
      {"an MP3 cut after its first frame's header", Bytes(mp3.begin(), mp3.begin() + 16), noReason},
  };
  const Bytes earlierBin(10, 0xAA);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Put("s.wav", row.bytes);
    // An output from an earlier run is put back before each row. A refusal must leave it
    // untouched, neither emptied nor deleted.
    Put("s.bin", earlierBin);

    const testsupport::ProcessResult result = Run({"-x", "--preview", In("p.wav"), In("s.wav")});

    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.standardOutput, "");
    const std::string prefix = "pelomir-convert: " + In("s.wav") + ": ";
    const std::string expected = prefix + row.message;
    if (&row.message == &unreadable) {
      EXPECT_EQ(result.standardError.substr(0, expected.size()), expected);
      // The one extra character is the closing newline, so the size must exceed it for a reason to
      // be there at all. The reason's wording belongs to libsndfile and is not checked.
      EXPECT_GT(result.standardError.size(), expected.size() + 1) << "no reason follows";
    } else {
      EXPECT_EQ(result.standardError, expected);
    }
    EXPECT_EQ(Read(work_ / "s.bin"), earlierBin);
    // Neither a preview nor a temporary file may remain, although --preview was given.
    EXPECT_EQ(Listing(), (std::set<std::string>{"s.wav", "s.bin"}));
  }
}

TEST_F(PelomirConvert, ExactRefusesADirectoryFifoSocketOrDeviceWithoutBlocking) {
  std::filesystem::create_directory(work_ / "d.wav");
  // Opening a FIFO to read normally waits for a writer, and none ever comes here. A program that
  // opened the input before checking its kind would hang instead of refusing.
  const std::string fifo = testsupport::NotRegularFile(work_, "f.wav").string();
  const std::string notRegular =
      "Ez nem közönséges fájl (hanem például cső vagy eszköz), ezért nem olvasható be.";
  struct Row {
    const char* name;
    std::string input;
    std::string message;
  };
  std::vector<Row> rows = {
      {"a directory", In("d.wav"), "A fájl nem olvasható be: ez egy mappa, nem fájl."},
      {"a FIFO", fifo, notRegular},
      {"a device", testsupport::platform::kDevicePath, notRegular},
  };
#ifndef _WIN32
  // Only POSIX has sockets in the file system.
  const testsupport::BoundSocket socket(work_ / "s.wav");
  // Without a bound socket s.wav would not exist, and the row would test a missing file instead.
  ASSERT_TRUE(socket.Bound());
  rows.push_back({"a socket", In("s.wav"), notRegular});
#endif
  // Taken after all the special files exist, so that any new entry must come from the program.
  const std::set<std::string> before = Listing();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The output is named explicitly because it would otherwise go beside the input. For the
    // device that is a directory outside work_, where the listing could not see it.
    const testsupport::ProcessResult result = Run({"-x", "-o", In("out.bin"), row.input});

    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.standardError, "pelomir-convert: " + row.input + ": " + row.message + "\n");
    EXPECT_EQ(Listing(), before);
  }
}

TEST_F(PelomirConvert, ExactOptionsAreUsageErrorsWhereTheyDoNotApply) {
  Put("s.wav", StereoWav16(8000, 0.1));
  const std::set<std::string> before = Listing();
  // The first two rows combine skipping with exact mode, with --exact before and after it and in
  // both spellings. The others give an option of exact mode without -x.
  const std::vector<std::vector<std::string>> rows = {
      {"-x", "-s", "2", In("s.wav")},
      {"--skip", "1", "--exact", In("s.wav")},
      {"--dither", In("s.wav")},
      {"--no-normalize", In("s.wav")},
      {"--level", "loud", In("s.wav")},
      {"--match-rms", "-16", In("s.wav")},
      {"--keep-polarity", In("s.wav")},
      {"--quantiser", "weighted", In("s.wav")},
  };
  for (const auto& args : rows) {
    // Reads two elements, so each row needs at least two arguments; the input path is the second
    // where the option takes no value.
    SCOPED_TRACE(args[0] + " " + args[1]);
    const testsupport::ProcessResult result = Run(args);

    // Usage errors exit with 2, while a file that cannot be converted gives 1. The input here is a
    // valid WAV, so the refusal can only come from the options.
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.standardOutput, "");
    EXPECT_NE(result.standardError, "");
    EXPECT_EQ(Listing(), before);
  }
}
