#include "exact/part_shaping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "exact/exact_conversion.h"
#include "exact/fades.h"
#include "exact/exact_pipeline.h"
#include "exact/part_texts.h"

using exact::ShapePart;
using exact::TPartFrame;
using exact::TPartSettings;
using exact::TShapedPart;

namespace {

constexpr std::uint32_t RateHz = 8000;
constexpr std::size_t Margin = 80;  // 10 ms at 8000 Hz

std::vector<float> Silence(std::size_t frames) { return std::vector<float>(frames, 0.0f); }

std::vector<float> Tone(std::size_t frames, double hz = 200, double amplitude = 0.5) {
  std::vector<float> s(frames);
  for (std::size_t i = 0; i < frames; ++i)
    s[i] = float(amplitude * std::sin(2 * std::numbers::pi * hz * double(i) / RateHz));
  return s;
}

std::vector<float> Join(std::initializer_list<std::vector<float>> pieces) {
  std::vector<float> all;
  for (const auto& piece : pieces) all.insert(all.end(), piece.begin(), piece.end());
  return all;
}

// A file of frames read from firstFrame on, counting what was asked for.
struct FakeFile {
  std::vector<float> frames;
  std::uint64_t position = 0;
  std::uint64_t framesRead = 0;

  exact::TMonoReader Reader() {
    return [this](std::size_t count, std::vector<float>& mono) {
      const std::size_t got = std::size_t(std::min<std::uint64_t>(count, frames.size() - position));
      mono.insert(mono.end(), frames.begin() + std::ptrdiff_t(position),
                  frames.begin() + std::ptrdiff_t(position + got));
      position += got;
      framesRead += got;
      return got;
    };
  }
};

TShapedPart Shape(FakeFile& file, const TPartSettings& part, std::uint64_t first = 0,
                  std::optional<std::uint64_t> end = std::nullopt, std::uint32_t maxBytes = exact::MaxBudgetBytes) {
  file.position = first;
  const TPartFrame frame{RateHz, RateHz, 1, maxBytes, first, end, file.frames.size()};
  return ShapePart(file.Reader(), frame, part, exact::TExactSettings{});
}

// The whole file within a budget of maxBytes.
TShapedPart ShapeWithin(FakeFile& file, std::uint32_t maxBytes, const TPartSettings& part = {}) {
  return Shape(file, part, 0, std::nullopt, maxBytes);
}

TEST(PartShaping, TrimsSilentEdgesToTheMargin) {
  // A spoken line's shape: 0.8 s of silence, 0.5 s of sound, 0.8 s of silence.
  FakeFile file{Join({Silence(6400), Tone(4000), Silence(6400)})};
  const TShapedPart shaped = Shape(file, {.TrimSilence = true});
  // The tone rises from 0 at its first sample, so its first level off 8 is the next one.
  EXPECT_EQ(shaped.FirstFrame, 6400 + 1 - Margin);
  EXPECT_NEAR(double(shaped.Samples.size()), 4000 + 2 * Margin, 3);
  EXPECT_EQ(shaped.TrimmedFrames, file.frames.size() - shaped.Samples.size());
  EXPECT_FALSE(shaped.BudgetCut);
  EXPECT_EQ(exact::texts::PartLine(shaped, RateHz, true),
            "Rész: 0,79-1,31 s (0,52 s); csend levágva: 1,58 s");
}

TEST(PartShaping, JudgesSilenceAtTheTvcRate) {
  // A 44100 Hz file: a 440 Hz tone, then a 6000 Hz one (faded in and out over 50 ms, so its
  // edges do not click), which 8000 Hz cannot carry: at the TVC rate that is silence, and it
  // is trimmed as silence is.
  constexpr std::uint32_t FileHz = 44100;
  const auto toneAt = [](std::size_t frames, double hz, double amplitude) {
    std::vector<float> s(frames);
    for (std::size_t i = 0; i < frames; ++i)
      s[i] = float(amplitude * std::sin(2 * std::numbers::pi * hz * double(i) / FileHz));
    return s;
  };
  std::vector<float> high = toneAt(13230, 6000, 0.3);
  exact::ApplyFades(high, exact::FramesOfMilliseconds(50, FileHz), exact::FramesOfMilliseconds(50, FileHz));
  FakeFile file{Join({Silence(22050), toneAt(22050, 440, 0.5), high, Silence(22050)})};
  const TPartFrame frame{FileHz, 8000, 1, exact::MaxBudgetBytes, 0, std::nullopt, file.frames.size()};
  const TShapedPart shaped = ShapePart(file.Reader(), frame, {.TrimSilence = true}, exact::TExactSettings{});
  const double margin = 441;  // 10 ms
  EXPECT_NEAR(double(shaped.FirstFrame), 22050 - margin, 45);
  EXPECT_NEAR(double(shaped.EndFrame()), 44100 + margin, 45);
}

TEST(PartShaping, LeavesASoundSilentThroughoutWhole) {
  FakeFile file{Silence(4000)};
  const TShapedPart shaped = Shape(file, {.TrimSilence = true});
  EXPECT_EQ(shaped.Samples, file.frames);
  EXPECT_EQ(shaped.TrimmedFrames, 0u);
}

TEST(PartShaping, CutsAtTheBudgetAndReadsNoFurther) {
  FakeFile file{Tone(40000)};
  const TShapedPart shaped = ShapeWithin(file, 1000);
  EXPECT_TRUE(shaped.BudgetCut);
  EXPECT_EQ(shaped.Samples.size(), 1000u);
  EXPECT_EQ(shaped.StoredLevels, 1000u);
  EXPECT_EQ(file.framesRead, 1001u);  // one past the budget tells that it cuts
  // The cut end fades to the mean over 10 ms; the start, the file's own, does not.
  EXPECT_NEAR(shaped.Samples.back(), 0.0f, 1e-6);  // the mean of whole periods
  EXPECT_EQ(shaped.Samples[0], file.frames[0]);
  EXPECT_EQ(shaped.Samples[1], file.frames[1]);
  EXPECT_EQ(shaped.Samples[1000 - Margin - 1], file.frames[1000 - Margin - 1]);
}

TEST(PartShaping, ReadsPastTheBudgetOnlyForLeadingSilence) {
  // Three seconds of silence before the sound: the budget counts from the sound.
  FakeFile file{Join({Silence(24000), Tone(8000)})};
  const TShapedPart shaped = ShapeWithin(file, 2000, {.TrimSilence = true});
  EXPECT_EQ(shaped.FirstFrame, 24000 + 1 - Margin);
  EXPECT_EQ(shaped.Samples.size(), 2000u);
  EXPECT_TRUE(shaped.BudgetCut);
  EXPECT_LE(file.framesRead, 24000u + 2001u);
}

TEST(PartShaping, FadesEndsInsideTheFileAndAskedFades) {
  struct Row {
    const char* name;
    TPartSettings part;
    std::uint64_t first;
    std::optional<std::uint64_t> end;
    std::size_t fadeIn, fadeOut;  // frames reaching the mean at each end
  };
  const Row rows[] = {
      {"whole file: no fade", {}, 0, std::nullopt, 0, 0},
      {"chosen start and end", {}, 1000, 5000, Margin, Margin},
      {"chosen end at the file's end", {}, 1000, 8000, Margin, 0},
      {"asked fades", {.FadeInMilliseconds = 100, .FadeOutMilliseconds = 250}, 0, std::nullopt, 800, 2000},
      {"asked fade shorter than the edge fade", {.FadeInMilliseconds = 5}, 1000, std::nullopt, Margin, 0},
      {"asked fade below its range", {.FadeOutMilliseconds = -5}, 0, std::nullopt, 0, 0},
  };
  // A square wave: no sample lies on the mean, so every faded one differs from its original.
  std::vector<float> square(8000);
  for (std::size_t i = 0; i < square.size(); ++i) square[i] = (i / 40) % 2 ? 0.5f : -0.5f;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    FakeFile file{square};
    const TShapedPart shaped = Shape(file, row.part, row.first, row.end);
    const std::vector<float>& s = shaped.Samples;
    ASSERT_GT(s.size(), row.fadeIn + row.fadeOut);
    double mean = 0;
    for (std::uint64_t f = shaped.FirstFrame; f < shaped.EndFrame(); ++f) mean += file.frames[f];
    mean /= double(s.size());
    const auto original = [&](std::size_t i) { return file.frames[shaped.FirstFrame + i]; };
    // Each fade is exactly as long as asked: its outer sample on the mean, its inner one
    // still faded, the next one untouched.
    if (row.fadeIn > 0) {
      EXPECT_NEAR(s.front(), mean, 1e-6);
      EXPECT_NE(s[row.fadeIn - 1], original(row.fadeIn - 1));
    }
    EXPECT_EQ(s[row.fadeIn], original(row.fadeIn));
    const std::size_t last = s.size() - 1;
    if (row.fadeOut > 0) {
      EXPECT_NEAR(s.back(), mean, 1e-6);
      EXPECT_NE(s[last - (row.fadeOut - 1)], original(last - (row.fadeOut - 1)));
    }
    EXPECT_EQ(s[last - row.fadeOut], original(last - row.fadeOut));
  }
}

TEST(PartShaping, CutEndStepsDownToLevelEightWithoutAJump) {
  // A loud low tone cut by the budget: its last levels come down to 8 one step at a time.
  FakeFile file{Tone(20000, 50, 0.9)};
  const TShapedPart shaped = ShapeWithin(file, 3030);
  const exact::TExactResult result = exact::ConvertExact(exact::MeasureAndResample(shaped.Samples, RateHz, RateHz),
                                                         exact::TExactSettings{}, conversion::TLayoutSettings{1, 2, false});
  const std::vector<std::uint8_t>& levels = result.Image.FDigiData;
  ASSERT_GE(levels.size(), 3000u);
  const auto levelAt = [&](std::size_t i) { return (levels[i] >> 2) & 0x0F; };
  EXPECT_EQ(levelAt(levels.size() - 1), 8);
  EXPECT_NE(levelAt(levels.size() - 1 - 2 * Margin), 8);  // loud just before the fade
  for (std::size_t i = levels.size() - 2 * Margin; i < levels.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_LE(std::abs(levelAt(i) - levelAt(i - 1)), 1);
  }
}

}  // namespace
