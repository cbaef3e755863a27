/*
 * Runs ParseSeconds over a table of accepted and refused time texts, comparing both whether a
 * value came back and what it is.
 */
#include "exact/time_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

struct Row {
  const char* name;
  std::string text;
  // Empty where the text must be refused, which keeps a refusal apart from a valid zero.
  std::optional<double> seconds;
};

// Fields weigh 3600, 60 and 1: 1:02:03.5 is 3600 + 120 + 3.5 = 3723.5. The leading field may pass
// 59, as in 75:00, but a field below a larger unit may not. Only the seconds take a fraction.
TEST(TimeText, ReadsSecondsAndMinuteForms) {
  const Row rows[] = {
      {"whole seconds", "70", 70},
      {"decimal point", "12.5", 12.5},
      {"decimal comma", "12,5", 12.5},
      {"minutes and seconds", "1:10", 70},
      {"minutes and decimal seconds", "1:10.25", 70.25},
      {"seconds with a leading zero", "0:05", 5},
      {"hours", "1:02:03.5", 3723.5},
      {"many minutes", "75:00", 4500},
      {"zero", "0", 0},
      {"empty", "", std::nullopt},
      {"negative", "-1", std::nullopt},
      {"seconds field of 60", "1:60", std::nullopt},
      {"minutes field of 60 below hours", "1:60:00", std::nullopt},
      {"decimal minutes", "1.5:10", std::nullopt},
      {"letters", "12s", std::nullopt},
      {"two points", "1.2.3", std::nullopt},
      {"lone colon", ":", std::nullopt},
      {"trailing point", "12.", std::nullopt},
      {"four fields", "1:1:1:1", std::nullopt},
      {"space", " 12", std::nullopt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::optional<double> got = exact::ParseSeconds(row.text);
    // Stops at a mismatch, so that row.seconds surely holds a value when it is dereferenced below.
    ASSERT_EQ(got.has_value(), row.seconds.has_value());
    if (got) {
      EXPECT_DOUBLE_EQ(*got, *row.seconds);
    }
  }
}

}  // namespace
