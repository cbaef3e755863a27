// The value checks of pelomir-convert's options: CLI11 validators whose help text is CLI11's
// own (the ranges print as CLI11 prints them) and whose refusal is a Hungarian clause, which
// usage_errors.cpp puts into a sentence naming the option.
#pragma once

#include <CLI/CLI.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace cli {

// An empty path would name no file at all.
CLI::Validator NonEmptyPath();

// A folder that exists already: outputs go into it, it is never made.
CLI::Validator ExistingFolder();

// Whole numbers from min to max; shown as CLI::Range shows them ("INT in [0 - 1]").
CLI::Validator WholeRange(std::int64_t min, std::int64_t max);

// Decimal numbers from min to max, with a point before the fraction.
CLI::Validator DecimalRange(double min, double max);

// A time as a user writes it (exact::ParseSeconds: "12.5", "1:10.25"), handed on as plain
// seconds, so it binds to a double.
CLI::Validator TimeOfSound();

// One of the values listed; shown as CLI::IsMember shows them ("{2000,4000,...}").
CLI::Validator OneOf(const std::vector<std::uint32_t>& values);
// One of the words listed, as typed; shown as CLI::IsMember shows them ("{peak,loud,off}").
CLI::Validator WordOf(const std::vector<std::string>& words);

}  // namespace cli
