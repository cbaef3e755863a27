// pelomir-convert -x with a part, silence trimmed, fades and a byte budget, run as a
// process on sound files written here: what it writes, says and exits with. Expected bytes
// come from the exact pipeline given the same request.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/convert_fixture.h"
#include "exact/exact_pipeline.h"
#include "exact/part_texts.h"
#include "exact/sound_decoder.h"
#include "support/sound_writer.h"
#include "support/wav_builder.h"

using testsupport::Bytes;

namespace {

constexpr int RateHz = 8000;  // the file's rate and the TVC rate: one frame is one level
constexpr std::size_t Margin = 80;  // 10 ms at 8000 Hz

Bytes MonoWav(const std::vector<float>& samples) {
  return testsupport::WriteSound(SF_FORMAT_WAV | SF_FORMAT_PCM_16, RateHz, 1, samples);
}

std::vector<float> Silence(double seconds) { return std::vector<float>(std::size_t(seconds * RateHz), 0.0f); }

std::vector<float> Join(std::initializer_list<std::vector<float>> pieces) {
  std::vector<float> all;
  for (const auto& piece : pieces) all.insert(all.end(), piece.begin(), piece.end());
  return all;
}

// What the pipeline makes of file for request at 8000 Hz, type 1.
Bytes Expected(const Bytes& file, exact::TExactRequest request) {
  request.TvcRateHz = RateHz;
  request.Layout = {1, 2, true};
  return exact::TExactPipeline::OpenBytes(file).Convert(request).Image.FDigiData;
}

// The line of stdout that starts with prefix, without its newline; empty when none does.
std::string LineStarting(const std::string& text, const std::string& prefix) {
  const std::size_t at = text.find("\n" + prefix);
  if (at == std::string::npos) return {};
  return text.substr(at + 1, text.find('\n', at + 1) - at - 1);
}

int LevelOf(std::uint8_t byte) { return (byte >> 2) & 0x0F; }

// The last levels of bin fall to level 8 one step at a time.
void ExpectEndStepsDownToSilence(const Bytes& bin) {
  ASSERT_GT(bin.size(), 2 * Margin);
  EXPECT_EQ(LevelOf(bin.back()), 8);
  int loudest = 0;  // before the fade
  for (std::size_t i = bin.size() - 3 * Margin; i < bin.size() - Margin; ++i) loudest = std::max(loudest, std::abs(LevelOf(bin[i]) - 8));
  EXPECT_GE(loudest, 5);
  for (std::size_t i = bin.size() - 2 * Margin; i < bin.size(); ++i)
    ASSERT_LE(std::abs(LevelOf(bin[i]) - LevelOf(bin[i - 1])), 1) << i;
}

}  // namespace

TEST_F(PelomirConvert, PartTakesTheFramesAskedFor) {
  // 3 s of a tone.
  const Bytes file = MonoWav(testsupport::Tone(300, RateHz, 3.0, 0.5));
  Put("s.wav", file);
  struct Row {
    std::vector<std::string> args;
    exact::TFrameRange part;
    std::string partLine;
    std::string error = "";
  };
  const std::string noSample =
      About(In("s.wav"), "Figyelem: a hang túl rövid, az eredményben nincs egyetlen hangminta sem.");
  const Row rows[] = {
      {{"--start", "1.5", "--end", "2.5"}, {12000, 8000}, "Rész: 1,50-2,50 s (1,00 s)"},
      {{"--start", "1.5", "--length", "0.25"}, {12000, 2000}, "Rész: 1,50-1,75 s (0,25 s)"},
      {{"--start", "0:01.25", "--end", "0:02"}, {10000, 6000}, "Rész: 1,25-2,00 s (0,75 s)"},
      {{"--start", "2,5"}, {20000, UINT64_MAX}, "Rész: 2,50-3,00 s (0,50 s)"},
      {{"--end", "9"}, {0, 72000}, "Rész: 0,00-3,00 s (3,00 s)"},
      // One frame is one output sample; less is nothing to store, said as for a too-short file.
      {{"--start", "1", "--end", "1.0001"}, {8000, 1}, "Rész: 1,00-1,00 s (0,00 s)"},
      {{"--start", "1", "--end", "1.00004"}, {8000, 0}, "Rész: 1,00-1,00 s (0,00 s)", noSample},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.args[0] + " " + row.args[1]);
    std::vector<std::string> args{"-x", "-r", "8000"};
    args.insert(args.end(), row.args.begin(), row.args.end());
    args.push_back(In("s.wav"));

    const testsupport::ProcessResult result = Run(args);

    ASSERT_EQ(result.exitCode, 0) << result.standardError;
    EXPECT_EQ(result.standardError, row.error);
    EXPECT_EQ(LineStarting(result.standardOutput, "Rész: "), row.partLine);
    exact::TExactRequest request;
    request.Part = row.part;
    EXPECT_EQ(Read(work_ / "s.bin"), Expected(file, request));
  }
  EXPECT_EQ(Read(work_ / "s.bin").size(), 0u);  // the last, empty part
}

TEST_F(PelomirConvert, PartOutsideTheSoundOrWithoutExactIsBadUsage) {
  Put("s.wav", MonoWav(testsupport::Tone(300, RateHz, 3.0, 0.5)));
  const std::string file = In("s.wav");
  struct Row {
    std::vector<std::string> args;
    std::string error;  // the start of standard error
  };
  const Row rows[] = {
      {{"-x", "--start", "3", file}, "pelomir-convert: " + file + ": A kezdet a hang végén vagy utána van (a hang 3,00 s hosszú)."},
      {{"-x", "--start", "1:10", file}, "pelomir-convert: " + file + ": A kezdet a hang végén vagy utána van (a hang 3,00 s hosszú)."},
      {{"-x", "--start", "2", "--end", "1", file}, "pelomir-convert: A rész vége a kezdete előtt van."},
      {{"-x", "--end", "1", "--length", "1", file}, "pelomir-convert: "},
      {{"-x", "--start", "fél", file}, "pelomir-convert: "},
      {{"--start", "1", file}, "pelomir-convert: "},
      {{"--trim-silence", file}, "pelomir-convert: "},
      {{"--max-bytes", "100", file}, "pelomir-convert: "},
      {{"-x", "--max-bytes", "0", file}, "pelomir-convert: "},
      {{"-x", "--max-bytes", "65536", file}, "pelomir-convert: "},
      {{"-x", "--fade-in", "5001", file}, "pelomir-convert: "},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.args[0] + " " + row.args[1]);
    const testsupport::ProcessResult result = Run(row.args);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.standardError.substr(0, row.error.size()), row.error);
    EXPECT_EQ(result.standardOutput.find("Mentve"), std::string::npos);
    EXPECT_EQ(Listing(), (std::set<std::string>{"s.wav"}));
  }
}

// Of many inputs, one whose sound ends before the start: the others are written, and the
// run exits as bad usage.
TEST_F(PelomirConvert, PartPastTheEndOfOneOfManyInputsIsBadUsage) {
  Put("short.wav", MonoWav(testsupport::Tone(300, RateHz, 1.0, 0.5)));
  Put("long.wav", MonoWav(testsupport::Tone(300, RateHz, 3.0, 0.5)));

  const testsupport::ProcessResult result =
      Run({"-x", "-q", "-r", "8000", "--start", "2", In("short.wav"), In("long.wav")});

  EXPECT_EQ(result.exitCode, 2);
  EXPECT_EQ(result.standardError,
            "pelomir-convert: " + In("short.wav") + ": A kezdet a hang végén vagy utána van (a hang 1,00 s hosszú).\n");
  EXPECT_EQ(Listing(), (std::set<std::string>{"short.wav", "long.wav", "long.bin"}));
  EXPECT_EQ(Read(work_ / "long.bin").size(), 8000u);
}

// A damaged file whose decoding stops before the part's start: the file's fault, not the
// command line's (exit 1, nothing written).
TEST_F(PelomirConvert, PartPastTheDamageOfAFileIsRefusedAsDamage) {
  Bytes vorbis = testsupport::WriteSound(SF_FORMAT_OGG | SF_FORMAT_VORBIS, 44100, 1,
                                         testsupport::Tone(440, 44100, 6.0, 0.5));
  std::fill_n(vorbis.begin() + std::ptrdiff_t(vorbis.size() * 7 / 10), 2000, 0);
  Put("serult.ogg", vorbis);
  const exact::TDecodedSound readable = exact::DecodeSoundBytes(vorbis, {2000, 0});
  ASSERT_TRUE(readable.Damaged);
  ASSERT_LT(readable.DurationSeconds(), 5.0);

  const testsupport::ProcessResult result = Run({"-x", "--start", "5", In("serult.ogg")});

  EXPECT_EQ(result.exitCode, 1);
  EXPECT_EQ(result.standardError, "pelomir-convert: " + In("serult.ogg") + ": " +
                                      exact::texts::PartPastDamageText(readable.DurationSeconds()) + "\n");
  EXPECT_EQ(Listing(), (std::set<std::string>{"serult.ogg"}));
}

// A spoken line's shape: 0.8 s of silence, 0.5 s of sound, 0.8 s of silence. Trimmed, it
// keeps the sound and 10 ms on either side; a sound silent throughout keeps its length.
TEST_F(PelomirConvert, TrimSilenceKeepsTheSoundAndSaysHowMuchWent) {
  const Bytes spoken = MonoWav(Join({Silence(0.8), testsupport::Tone(300, RateHz, 0.5, 0.5), Silence(0.8)}));
  Put("line.wav", spoken);
  Put("quiet.wav", MonoWav(Silence(0.5)));

  const testsupport::ProcessResult whole = Run({"-x", "-r", "8000", In("line.wav"), "-o", In("whole.bin")});
  const testsupport::ProcessResult trimmed = Run({"-x", "-r", "8000", "--trim-silence", In("line.wav")});
  const testsupport::ProcessResult quiet = Run({"-x", "-r", "8000", "--trim-silence", In("quiet.wav")});

  ASSERT_EQ(whole.exitCode, 0);
  EXPECT_EQ(Read(work_ / "whole.bin").size(), 16800u);
  ASSERT_EQ(trimmed.exitCode, 0);
  const Bytes bin = Read(work_ / "line.bin");
  EXPECT_NEAR(double(bin.size()), 4000 + 2 * Margin, 3);
  EXPECT_EQ(LineStarting(trimmed.standardOutput, "Rész: "), "Rész: 0,79-1,31 s (0,52 s); csend levágva: 1,58 s");
  exact::TExactRequest request;
  request.Shaping.TrimSilence = true;
  EXPECT_EQ(bin, Expected(spoken, request));
  // The margins are silence, the sound starts and ends right after them.
  EXPECT_EQ(LevelOf(bin[Margin - 2]), 8);
  EXPECT_NE(LevelOf(bin[Margin + 2]), 8);
  EXPECT_NE(LevelOf(bin[bin.size() - Margin - 3]), 8);
  ASSERT_EQ(quiet.exitCode, 0);
  EXPECT_EQ(Read(work_ / "quiet.bin").size(), 4000u);
  EXPECT_EQ(LineStarting(quiet.standardOutput, "Rész: "), "Rész: 0,00-0,50 s (0,50 s); csend levágva: 0,00 s");
}

// An end chosen inside a loud sound, or a cut at the budget, fades to level 8 and never
// ends on a jump; asked fades are as long as asked.
TEST_F(PelomirConvert, EndsInsideTheSoundFadeToSilence) {
  const Bytes loud = MonoWav(testsupport::Tone(50, RateHz, 3.0, 0.9));
  Put("loud.wav", loud);

  const testsupport::ProcessResult chosen = Run({"-x", "-r", "8000", "--end", "1.5", In("loud.wav"), "-o", In("end.bin")});
  const testsupport::ProcessResult budget = Run({"-x", "-r", "8000", "--max-bytes", "3000", In("loud.wav"), "-o", In("cut.bin")});
  const testsupport::ProcessResult strict = Run({"-x", "-r", "8000", "--max-bytes", "3000", "--strict", In("loud.wav"), "-o", In("strict.bin")});
  const testsupport::ProcessResult quietCut = Run({"-x", "-q", "-r", "8000", "--max-bytes", "3000", In("loud.wav"), "-o", In("q.bin")});
  const testsupport::ProcessResult faded = Run({"-x", "-r", "8000", "--fade-in", "250", "--fade-out", "500", In("loud.wav"), "-o", In("fade.bin")});

  const std::string budgetWarning = "Figyelem: a digi adat legfeljebb 3000 byte lehet, a hang vége lemaradt.";
  ASSERT_EQ(chosen.exitCode, 0);
  EXPECT_EQ(Read(work_ / "end.bin").size(), 12000u);
  ExpectEndStepsDownToSilence(Read(work_ / "end.bin"));
  EXPECT_EQ(chosen.standardOutput.find("Figyelem"), std::string::npos);  // a part is no cut

  ASSERT_EQ(budget.exitCode, 0);
  const Bytes cut = Read(work_ / "cut.bin");
  EXPECT_EQ(cut.size(), 3000u);
  ExpectEndStepsDownToSilence(cut);
  EXPECT_NE(budget.standardOutput.find("\nRész: 0,00-0,38 s (0,38 s)\n"), std::string::npos);
  EXPECT_NE(budget.standardOutput.find("\n" + budgetWarning + "\n"), std::string::npos);
  exact::TExactRequest request;
  request.MaxBytes = 3000;
  EXPECT_EQ(cut, Expected(loud, request));

  EXPECT_EQ(strict.exitCode, 1);
  EXPECT_EQ(strict.standardError.rfind(About(In("loud.wav"), budgetWarning), 0), 0u) << strict.standardError;
  EXPECT_FALSE(std::filesystem::exists(work_ / "strict.bin"));
  EXPECT_EQ(quietCut.standardError, About(In("loud.wav"), budgetWarning));

  ASSERT_EQ(faded.exitCode, 0);
  const Bytes fade = Read(work_ / "fade.bin");
  ASSERT_EQ(fade.size(), 24000u);
  EXPECT_EQ(LevelOf(fade.front()), 8);
  EXPECT_EQ(LevelOf(fade.back()), 8);
  request = {};
  request.Shaping.FadeInMilliseconds = 250;
  request.Shaping.FadeOutMilliseconds = 500;
  EXPECT_EQ(fade, Expected(loud, request));
}
