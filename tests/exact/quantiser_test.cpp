// Quantising the conditioned sound: plain rounding with uniform dither, the weighted
// search, DigiType 0's pairs, and what clipping does to the quality figures.
#include "exact/quantiser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "exact/error_weighting.h"
#include "exact/exact_conversion.h"
#include "exact/weighted_quantiser.h"
#include "support/exact_settings.h"
#include "support/sound_writer.h"

using exact::TQuantiserKind;
using testsupport::SettingsWith;

namespace {

exact::TResampledSound Resampled(std::vector<float> samples, std::uint32_t rateHz = 8000) {
  exact::TResampledSound sound;
  sound.RateHz = rateHz;
  for (const float s : samples) sound.SourcePeak = std::max(sound.SourcePeak, double(std::abs(s)));
  sound.SourceSwingPeak = sound.SourcePeak;
  sound.Samples = std::move(samples);
  return sound;
}

// A speech-like sound: partials and noise under a syllable-rate envelope, then a fade.
std::vector<float> SpeechLike(std::uint32_t rateHz) {
  std::vector<float> s(2 * rateHz);
  std::uint32_t noise = 777;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = double(i) / rateHz;
    const double w = 2 * std::numbers::pi * t;
    noise = noise * 1664525u + 1013904223u;
    const double v = 0.4 * std::sin(w * 150) + 0.2 * std::sin(w * 900) +
                     0.1 * std::sin(w * 2300) + 0.1 * (double(noise >> 8) / 16777216.0 - 0.5);
    s[i] = float(v * (0.55 + 0.45 * std::sin(w * 3)) * (1.0 - t / 2.0));
  }
  return s;
}

// The energy of the weighted quantiser's error measure: levels against targets in steps.
double WeightedErrorEnergy(const std::vector<std::uint8_t>& levels, const std::vector<float>& targets,
                           std::uint32_t rateHz) {
  const auto g = exact::WeightingFilter(rateHz, exact::WeightingFlatShare, exact::WeightingTaps);
  double energy = 0;
  for (std::size_t n = 0; n < levels.size(); ++n) {
    double y = 0;
    for (std::size_t k = 0; k < g.size() && k <= n; ++k) y += g[k] * (levels[n - k] - 8.0 - targets[n - k]);
    energy += y * y;
  }
  return energy;
}

std::vector<float> Steps(const std::vector<float>& conditioned) {
  std::vector<float> targets;
  for (const float c : conditioned) targets.push_back(float(exact::ClipSteps(c)));
  return targets;
}

bool HasZeroPair(const std::vector<std::uint8_t>& levels) {
  for (std::size_t i = 0; i + 1 < levels.size(); i += 2)
    if (levels[i] == 0 && levels[i + 1] == 0) return true;
  return false;
}

}  // namespace

TEST(Dither, IsUniformWithinHalfALevelAndKeepsSilenceSilent) {
  const auto sound = Resampled(testsupport::Tone(210, 8000, 1.0, 0.3));  // 2.4 steps, nothing clips
  const auto dithered = exact::Quantise(sound, SettingsWith([](auto& s) {
                                          s.Dither = true;
                                          s.Level = exact::TLevelling::Off;
                                        }));
  const auto plain = exact::Quantise(sound, SettingsWith([](auto& s) { s.Level = exact::TLevelling::Off; }));
  std::size_t moved = 0;
  double meanOffset = 0;
  for (std::size_t i = 0; i < dithered.Levels.size(); ++i) {
    const double steps = dithered.Conditioned[i];
    // Half a level of dither, then rounding: never a whole level from the sound.
    EXPECT_LT(std::abs(dithered.Levels[i] - 8.0 - steps), 1.0) << i;
    moved += dithered.Levels[i] != plain.Levels[i];
    meanOffset += dithered.Levels[i] - 8.0 - steps;
  }
  EXPECT_GT(moved, dithered.Levels.size() / 10);
  EXPECT_NEAR(meanOffset / double(dithered.Levels.size()), 0.0, 0.02);  // no bias

  std::vector<float> silenceAround(4000, 0.0f);
  const auto tone = testsupport::Tone(300, 8000, 0.5, 0.5);
  silenceAround.insert(silenceAround.begin() + 2000, tone.begin(), tone.end());
  const auto q = exact::Quantise(Resampled(silenceAround), SettingsWith([](auto& s) { s.Dither = true; }));
  // The mean the quantiser removes is the tone's, zero to far below 1/512 level.
  for (std::size_t i = 0; i < 2000; ++i) ASSERT_EQ(q.Levels[i], 8) << i;
  for (std::size_t i = q.Levels.size() - 2000; i < q.Levels.size(); ++i) ASSERT_EQ(q.Levels[i], 8) << i;
}

TEST(WeightedQuantiser, HasLessWeightedErrorThanRoundingAndStaysNearTheSound) {
  for (const std::uint32_t rateHz : {4000u, 8000u, 12000u}) {
    SCOPED_TRACE(rateHz);
    const auto sound = Resampled(SpeechLike(rateHz), rateHz);
    const auto rounded = exact::Quantise(sound, {});
    const auto weighted = exact::Quantise(sound, SettingsWith([](auto& s) { s.Quantiser = TQuantiserKind::Weighted; }));
    const auto targets = Steps(weighted.Conditioned);
    // The weighting is gentle (its power spans about 5 dB), so a few per cent is what
    // shaping can win on it; rounding is one of the paths the search weighs.
    EXPECT_LT(WeightedErrorEnergy(weighted.Levels, targets, rateHz),
              0.97 * WeightedErrorEnergy(rounded.Levels, targets, rateHz));
    for (std::size_t i = 0; i < targets.size(); ++i) ASSERT_LE(std::abs(weighted.Levels[i] - 8.0 - targets[i]), 2.0) << i;
  }
}

TEST(WeightedQuantiser, LeavesSilenceOnLevel8AndOnlyNeverPairsLevel0WhenAsked) {
  EXPECT_EQ(exact::WeightedLevels(std::vector<float>(500, 0.0f), 8000, true), std::vector<std::uint8_t>(500, 8));
  EXPECT_TRUE(exact::WeightedLevels({}, 8000, true).empty());

  // A sound that spends long stretches at the bottom, where pairs of level 0 are best.
  std::vector<float> bottom;
  for (int i = 0; i < 4000; ++i) bottom.push_back(float(-8.5 + 0.6 * std::abs(std::sin(i * 0.01))));
  EXPECT_TRUE(HasZeroPair(exact::WeightedLevels(bottom, 8000, false)));
  const auto paired = exact::WeightedLevels(bottom, 8000, true);
  EXPECT_FALSE(HasZeroPair(paired));
  EXPECT_GT(std::count(paired.begin(), paired.end(), 0), 1000);  // level 0 still used where it may be
}

TEST(ExactConversion, TypeZeroNeverHoldsALevel0PairWithEitherQuantiser) {
  std::vector<float> low = testsupport::Tone(90, 8000, 1.0, 1.0);
  for (float& s : low) s = std::clamp(1.6f * s, -0.95f, 0.5f);
  for (const auto kind : {TQuantiserKind::Round, TQuantiserKind::Weighted}) {
    SCOPED_TRACE(int(kind));
    const auto result = exact::ConvertExact(
        Resampled(low), SettingsWith([&](auto& s) { s.Quantiser = kind; }), {0, 2, true});
    const auto& digi = result.Image.FDigiData;
    for (std::size_t j = 0; j + 1 < digi.size(); ++j) ASSERT_NE(digi[j], 0x07) << j;  // a pair of level 0, replaced
    EXPECT_EQ(digi.back(), 0x00);
  }
}

TEST(ExactConversion, TheQualityFigureFallsAsTheGainClips) {
  // A steady tone fills the levels at gain 1, so every gain step beyond clips more of it.
  const auto sound = Resampled(testsupport::Tone(190, 8000, 1.0, 0.5));
  double previousSnr = HUGE_VAL;
  std::uint64_t previousClipped = 0;
  for (const int gainStep : {0, 2, 5, 10, 20, 40}) {
    SCOPED_TRACE(gainStep);
    const auto result =
        exact::ConvertExact(sound, SettingsWith([&](auto& s) { s.GainStep = gainStep; }), {1, 2, false});
    ASSERT_TRUE(result.Figures.SnrDb);
    EXPECT_LT(*result.Figures.SnrDb, previousSnr);
    if (gainStep > 0) {
      EXPECT_GT(result.Figures.ClippedCount, previousClipped);
    }
    previousSnr = *result.Figures.SnrDb;
    previousClipped = result.Figures.ClippedCount;
  }
  EXPECT_LT(previousSnr, 5.0);  // five times too loud: mostly distortion
}
