// Levelling the resampled sound: peak, loud and off, the soft limiter, turning the sound
// over, matching an active RMS, and the active RMS itself.
#include "exact/levelling.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "exact/active_rms.h"
#include "exact/exact_conversion.h"
#include "exact/soft_limiter.h"
#include "support/exact_settings.h"
#include "support/sound_writer.h"

using exact::TExactSettings;
using exact::TLevelling;
using testsupport::SettingsWith;

namespace {

constexpr std::uint32_t RateHz = 8000;

exact::TResampledSound Resampled(std::vector<float> samples) {
  exact::TResampledSound sound;
  sound.RateHz = RateHz;
  for (const float s : samples) sound.SourcePeak = std::max(sound.SourcePeak, double(std::abs(s)));
  sound.SourceSwingPeak = sound.SourcePeak;
  sound.Samples = std::move(samples);
  return sound;
}

// A quiet 300 Hz tone over 2 s with one loud click on each side, fewer than 0.3% of its
// half-waves.
std::vector<float> Spiky() {
  std::vector<float> s = testsupport::Tone(300, RateHz, 2.0, 0.1);
  s[RateHz / 2] = -0.9f;
  s[3 * RateHz / 2] = 0.9f;
  return s;
}

// A 200 Hz tone whose upper half-waves reach 0.8 and lower ones 0.4.
std::vector<float> UpperLouder() {
  std::vector<float> s = testsupport::Tone(200, RateHz, 1.0, 1.0);
  for (float& v : s) v *= v > 0 ? 0.8f : 0.4f;
  return s;
}

std::pair<int, int> LevelRange(const std::vector<std::uint8_t>& levels) {
  const auto [low, high] = std::minmax_element(levels.begin(), levels.end());
  return {*low, *high};
}

double Db(double ratio) { return 20 * std::log10(ratio); }

}  // namespace

TEST(SoftLimiter, PassesBelowTheKneeAndBendsAboveItUpToTheBounds) {
  for (const double sign : {-1.0, 1.0}) {
    const double end = sign < 0 ? -exact::LowestSteps : exact::HighestSteps;
    SCOPED_TRACE(sign);
    EXPECT_DOUBLE_EQ(exact::SoftLimit(sign * 0.5 * end), sign * 0.5 * end);
    EXPECT_DOUBLE_EQ(exact::SoftLimit(sign * exact::LimiterKnee * end), sign * exact::LimiterKnee * end);
    double previous = exact::LimiterKnee * end;
    for (double drive = exact::LimiterKnee + 0.01; drive < 20; drive *= 1.1) {
      const double limited = sign * exact::SoftLimit(sign * drive * end);
      EXPECT_GE(limited, previous);      // monotone
      EXPECT_LE(limited, end);           // never beyond the clip bound
      EXPECT_LT(limited, drive * end);   // held back
      previous = limited;
    }
    EXPECT_NEAR(sign * exact::SoftLimit(sign * end), exact::LimiterKnee * end + (1 - exact::LimiterKnee) * end * std::tanh(1.0), 1e-4);
    // Continuous, with slope 1, at the knee.
    const double justAbove = exact::LimiterKnee * end + 1e-4;
    EXPECT_NEAR(sign * exact::SoftLimit(sign * justAbove), justAbove, 1e-7);
  }
}

TEST(Levelling, EachChoiceSetsTheLevelAsItSays) {
  struct Row {
    const char* name;
    std::vector<float> sound;
    TLevelling level;
    int lowestLevel;   // expected range of the levels
    int highestLevel;
    double activeRmsDbfs;  // within 0.5 dB
  };
  const std::vector<float> tone = testsupport::Tone(200, RateHz, 1.0, 0.25);
  const Row rows[] = {
      {"peak takes the louder side to its end level", tone, TLevelling::Peak, 1, 15, Db(7.5 / 8 / std::sqrt(2))},
      {"off keeps the file's level", tone, TLevelling::Off, 6, 10, Db(0.25 / std::sqrt(2))},
      {"loud on a clean tone is as loud as peak, within the knee", tone, TLevelling::Loud, 1, 15, -3.9},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto q = exact::Quantise(Resampled(row.sound), SettingsWith([&](auto& s) { s.Level = row.level; }));
    EXPECT_EQ(LevelRange(q.Levels), std::make_pair(row.lowestLevel, row.highestLevel));
    ASSERT_TRUE(q.ActiveRmsDbfs);
    EXPECT_NEAR(*q.ActiveRmsDbfs, row.activeRmsDbfs, 0.5);
  }
}

// The resample stage measures once what each gain change would measure again: the levels
// are the same either way, for every levelling, on a sound with a mean and clicks.
TEST(Levelling, TheMeasuresKeptByTheResampleStageGiveTheLevelsQuantiseFinds) {
  std::vector<float> samples = Spiky();
  for (float& v : samples) v += 0.05f;
  exact::TResampledSound measuredOnce = Resampled(samples);
  measuredOnce.Levels = exact::MeasureLevels(measuredOnce.Samples);
  EXPECT_NEAR(measuredOnce.Levels->Mean, 0.05, 1e-3);
  for (const auto& settings : {SettingsWith([](auto&) {}), SettingsWith([](auto& s) { s.Level = TLevelling::Loud; }),
                               SettingsWith([](auto& s) { s.MatchRmsDb = -12.0; }),
                               SettingsWith([](auto& s) { s.Level = TLevelling::Loud, s.GainStep = 30; })}) {
    const auto kept = exact::Quantise(measuredOnce, settings);
    const auto fresh = exact::Quantise(Resampled(samples), settings);
    EXPECT_EQ(kept.Levels, fresh.Levels);
    EXPECT_EQ(kept.Conditioned, fresh.Conditioned);
  }
}

TEST(Levelling, LoudIsLouderThanPeakOnASpikySoundAndHoldsTheSpikesBack) {
  const auto peak = exact::ConvertExact(Resampled(Spiky()), {}, {1, 2, false});
  const auto loud =
      exact::ConvertExact(Resampled(Spiky()), SettingsWith([](auto& s) { s.Level = TLevelling::Loud; }), {1, 2, false});
  ASSERT_TRUE(peak.Figures.ActiveRmsDbfs && loud.Figures.ActiveRmsDbfs);
  EXPECT_GT(*loud.Figures.ActiveRmsDbfs, *peak.Figures.ActiveRmsDbfs + 10);
  EXPECT_EQ(peak.Figures.ClippedCount, 0u);
  // The clicks went beyond the levels and were limited, not clipped: counted as such, and
  // the quality line's SNR counts what the limiter did to them.
  EXPECT_EQ(loud.Figures.ClippedCount, 2u);
  const auto q = exact::Quantise(Resampled(Spiky()), SettingsWith([](auto& s) { s.Level = TLevelling::Loud; }));
  for (std::size_t i = 0; i < q.Conditioned.size(); ++i) {
    if (!exact::IsClipped(q.Conditioned[i])) continue;
    EXPECT_TRUE(q.Levels[i] == 0 || q.Levels[i] == 15) << i;
  }
}

TEST(Levelling, TheLouderHalfWaveGoesBelowLevel8UnlessThePolarityIsKept) {
  struct Row {
    const char* name;
    std::vector<float> sound;
    bool keepPolarity;
    bool turnedOver;
    std::pair<int, int> levels;
  };
  std::vector<float> lowerLouder = UpperLouder();
  for (float& v : lowerLouder) v = -v;
  const Row rows[] = {
      // Without its mean the upper side reaches 0.673, the lower 0.527: the louder side
      // takes its 8.5 or 7.5 steps, the other 6.65 or 5.87.
      {"upper half louder: turned over", UpperLouder(), false, true, {0, 15}},
      {"upper half louder, polarity kept", UpperLouder(), true, false, {2, 15}},
      {"lower half louder: left as it is", lowerLouder, false, false, {0, 15}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto q =
        exact::Quantise(Resampled(row.sound), SettingsWith([&](auto& s) { s.KeepPolarity = row.keepPolarity; }));
    EXPECT_EQ(q.TurnedOver, row.turnedOver);
    EXPECT_EQ(LevelRange(q.Levels), row.levels);
  }
  // Turned over, the same sound plays louder by the room of the eighth step.
  const auto turned = exact::Quantise(Resampled(UpperLouder()), {});
  const auto kept = exact::Quantise(Resampled(UpperLouder()), SettingsWith([](auto& s) { s.KeepPolarity = true; }));
  EXPECT_NEAR(*turned.ActiveRmsDbfs - *kept.ActiveRmsDbfs, Db(8.5 / 7.5), 0.05);
}

TEST(Levelling, MatchingAnRmsReachesItOrSaysThePeakHeldItBack) {
  // A tone in bursts: 0.3 s on, 0.3 s off, its active part the bursts.
  std::vector<float> bursts = testsupport::Tone(400, RateHz, 3.0, 0.05);
  for (std::size_t i = 0; i < bursts.size(); ++i)
    if ((i / (3 * RateHz / 10)) % 2) bursts[i] = 0;
  struct Row {
    const char* name;
    std::vector<float> sound;
    double targetDbfs;
    bool held;
  };
  const Row rows[] = {
      {"quiet bursts to -16 dBFS", bursts, -16, false},
      {"quiet bursts to -24 dBFS", bursts, -24, false},
      {"quiet bursts to -6 dBFS, through the limiter", bursts, -6, false},
      {"clicks on a quiet tone to -16 dBFS, the clicks limited", Spiky(), -16, false},
      {"a tone cannot reach -1 dBFS within its peaks", bursts, -1, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto result = exact::ConvertExact(
        Resampled(row.sound), SettingsWith([&](auto& s) { s.MatchRmsDb = row.targetDbfs; }), {1, 2, false});
    ASSERT_TRUE(result.Figures.ActiveRmsDbfs);
    EXPECT_EQ(result.Figures.RmsHeldByPeak, row.held);
    if (row.held) {
      EXPECT_LT(*result.Figures.ActiveRmsDbfs, row.targetDbfs - 1);
    } else {
      EXPECT_NEAR(*result.Figures.ActiveRmsDbfs, row.targetDbfs, 0.05);
    }
  }
}

TEST(ActiveRms, CountsOnlyBlocksWithin40DbOfTheLoudest) {
  struct Row {
    const char* name;
    std::vector<float> sound;
    double rms;
  };
  std::vector<float> withPause = testsupport::Tone(500, RateHz, 1.0, 0.5);
  withPause.resize(3 * RateHz, 0.0f);  // two seconds of silence after it
  std::vector<float> withTail = testsupport::Tone(500, RateHz, 1.0, 0.5);
  const auto tail = testsupport::Tone(500, RateHz, 1.0, 0.5 * std::pow(10, -50.0 / 20));
  withTail.insert(withTail.end(), tail.begin(), tail.end());
  std::vector<float> nearTail = testsupport::Tone(500, RateHz, 1.0, 0.5);
  const auto near = testsupport::Tone(500, RateHz, 1.0, 0.5 * std::pow(10, -30.0 / 20));
  nearTail.insert(nearTail.end(), near.begin(), near.end());
  const double toneRms = 0.5 / std::sqrt(2);
  const Row rows[] = {
      {"a tone", testsupport::Tone(500, RateHz, 1.0, 0.5), toneRms},
      {"a pause does not count", withPause, toneRms},
      {"a tail 50 dB down does not count", withTail, toneRms},
      {"a tail 30 dB down counts", nearTail, toneRms * std::sqrt((1 + std::pow(10, -3.0)) / 2)},
      {"silence", std::vector<float>(8000, 0.0f), 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_NEAR(exact::ActiveRms(row.sound, RateHz), row.rms, 1e-3 * row.rms + 1e-9);
  }
}
