/*
 * Checks the arithmetic that relates a file's sample rate to the four TVC rates: picking a rate
 * step, finding an exact or nearest skip factor, and judging the resulting speed. A skip factor of
 * n means that one sample in n is used, so the file's effective rate is its rate divided by n. The
 * tables hold limits, ties and a zero rate beside ordinary values.
 */
#include "conversion/rate_rules.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>

using conversion::MultiplierFor;

TEST(RateRules, ExportsTheDesignedLimits) {
  EXPECT_EQ(conversion::TvcRatesHz, (std::array<std::uint32_t, 4>{2000, 4000, 8000, 12000}));
  EXPECT_EQ(conversion::MinRateStep, 0);
  EXPECT_EQ(conversion::MaxRateStep, 3);
  EXPECT_EQ(conversion::DefaultRateStep, 1);
  EXPECT_EQ(conversion::MinSkipFactor, 1);
  EXPECT_EQ(conversion::MaxSkipFactor, 11);
  EXPECT_EQ(conversion::MinGainStep, 0);
  EXPECT_EQ(conversion::MaxGainStep, 40);
  EXPECT_EQ(conversion::MaxSearchedMultiplier, 9);
}

// Steps outside 0 to 3 are brought to the nearest end instead of indexing past the table: -1 gives
// 2000 Hz and 4 gives 12000 Hz.
TEST(RateRules, GivesTheRateOfEachStep) {
  EXPECT_EQ(conversion::RateHzOf(0), 2000u);
  EXPECT_EQ(conversion::RateHzOf(1), 4000u);
  EXPECT_EQ(conversion::RateHzOf(2), 8000u);
  EXPECT_EQ(conversion::RateHzOf(3), 12000u);
  EXPECT_EQ(conversion::RateHzOf(-1), 2000u);
  EXPECT_EQ(conversion::RateHzOf(4), 12000u);
}

TEST(RateRules, MapsAFileRateToAStep) {
  struct Row {
    std::uint32_t rateHz;
    int step;
  };
  // Only an exact match selects its step; other rates, 1999 and 0 among them, fall back to step 1
  // rather than to the closest rate.
  const Row rows[] = {{2000, 0},  {4000, 1},  {8000, 2},  {12000, 3}, {0, 1},
                      {1999, 1},  {11025, 1}, {16000, 1}, {22050, 1}, {44100, 1},
                      {48000, 1}, {4294967295u, 1}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.rateHz);
    EXPECT_EQ(conversion::RateStepFor(row.rateHz), row.step);
  }
}

TEST(RateRules, FindsTheSkipFactorForCommonRates) {
  // 0 can stand for "not found" because the smallest skip factor is 1.
  constexpr int none = 0;
  struct Row {
    std::uint32_t fileRateHz;
    int factor[4];  // at 2000, 4000, 8000, 12000 Hz
  };
  // A factor is found only when the file rate is a whole multiple of the TVC rate: 24000 is 6
  // times 4000, but 12 times 2000 is past the search limit, so step 0 finds nothing.
  const Row rows[] = {
      {2000, {1, none, none, none}}, {4000, {2, 1, none, none}},   {8000, {4, 2, 1, none}},
      {12000, {6, 3, none, 1}},      {16000, {8, 4, 2, none}},     {22050, {none, none, none, none}},
      {24000, {none, 6, 3, 2}},      {32000, {none, 8, 4, none}},  {44100, {none, none, none, none}},
      {48000, {none, none, 6, 4}},
      // The search stops at 9: factors 10 and 11 are never found.
      {18000, {9, none, none, none}}, {20000, {none, 5, none, none}}, {22000, {none, none, none, none}},
  };
  for (const Row& row : rows) {
    for (int step = conversion::MinRateStep; step <= conversion::MaxRateStep; ++step) {
      SCOPED_TRACE(testing::Message() << row.fileRateHz << " Hz at step " << step);
      const std::optional<int> found = MultiplierFor(step, row.fileRateHz);
      EXPECT_EQ(found.value_or(none), row.factor[step]);
    }
  }
}

TEST(RateRules, BringsTheSkipFactorIntoRange) {
  struct Row {
    int given;
    int clamped;
  };
  const Row rows[] = {{-5, 1}, {0, 1}, {1, 1}, {6, 6}, {11, 11}, {12, 11}, {1000, 11}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.given);
    EXPECT_EQ(conversion::ClampSkipFactor(row.given), row.clamped);
  }
}

TEST(RateRules, FindsTheSkipFactorWithTheNearestEffectiveRate) {
  struct Row {
    std::uint32_t rateHz;
    std::uint32_t fileRateHz;
    int nearest;
  };
  // Nearness is measured between rates in Hz, not between factors, and the whole range up to 11 is
  // tried, further than MultiplierFor goes. For 19200 Hz at 8000 Hz, factors 2 and 3 both miss by
  // 1600 Hz. A file rate of 0 gives factor 1.
  const Row rows[] = {
      {8000, 22050, 3},   // 7350 Hz beats 11025 Hz
      {8000, 11025, 2},   // 5512.5 Hz is 2487.5 Hz away, 11025 Hz 3025 Hz
      {4000, 44100, 11},  // 4009 Hz
      {2000, 44100, 11},  // the largest factor, still far above
      {8000, 48000, 6},   // exact
      {2000, 20000, 10},  // exact beyond the multiplier search
      {12000, 8000, 1},   // the file is slower than the TVC rate
      {8000, 19200, 2},   // 9600 and 6400 Hz are equally near: the smaller factor
      {8000, 0, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.fileRateHz << " Hz to " << row.rateHz << " Hz");
    EXPECT_EQ(conversion::NearestSkipFactor(row.rateHz, row.fileRateHz), row.nearest);
  }
}

TEST(RateRules, TellsHowFarTheTvcPlaysASoundOffItsSpeed) {
  struct Row {
    const char* name;
    std::uint32_t rateHz;
    std::uint32_t fileRateHz;
    int skipFactor;
    double speedChangePercent;  // > 0: faster
    bool offSpeed;
  };
  // The percentage is rate * factor / file rate - 1: 4000 * 6 / 22050 = 1.08844, or 8.844% too
  // fast. The 1% tolerance is taken from the TVC rate instead: 7920 Hz is 80 Hz off 8000, exactly
  // 1%, so it passes although its speed change is 1.010%. A file rate of 0 counts as no change.
  const Row rows[] = {
      {"22050 Hz at 4000 Hz, every byte: far too slow", 4000, 22050, 1, -81.859, true},
      {"22050 Hz at 4000 Hz, every 6th: a little too fast", 4000, 22050, 6, 8.844, true},
      {"8000 Hz at 4000 Hz, every 2nd: exact", 4000, 8000, 2, 0, false},
      {"44100 Hz at 4000 Hz, every 11th: 0.2% too slow, within 1%", 4000, 44100, 11, -0.227, false},
      {"8080 Hz at 8000 Hz: 1% off the rate, not more", 8000, 8080, 1, -0.990, false},
      {"8081 Hz at 8000 Hz: just over 1%", 8000, 8081, 1, -1.002, true},
      {"7920 Hz at 8000 Hz: 1% slower, not more", 8000, 7920, 1, 1.010, false},
      {"no rate", 4000, 0, 1, 0, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_NEAR(conversion::SpeedChangePercent(row.rateHz, row.fileRateHz, row.skipFactor), row.speedChangePercent,
                0.001);
    EXPECT_EQ(conversion::PlaysOffSpeed(row.rateHz, row.fileRateHz, row.skipFactor), row.offSpeed);
  }
}
