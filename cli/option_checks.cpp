// The value checks (see option_checks.h). Each wraps CLI11's validator for its description
// and answers with its own clause when the value is refused.
#include "cli/option_checks.h"

#include <charconv>
#include <filesystem>
#include <system_error>
#include <type_traits>

#include "exact/exact_texts.h"
#include "exact/time_text.h"
#include "riff/utf8_path.h"

namespace cli {
namespace {

// Joins with commas and puts "vagy" before the last value: 1, 2, 3 gives "1, 2 vagy 3". A single
// value stands alone, and an empty list gives an empty text.
template <class T>
std::string ListText(const std::vector<T>& values) {
  std::string text;
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i > 0) text += i + 1 == values.size() ? " vagy " : ", ";
    // Must be decided at compile time, because std::to_string has no overload for a string.
    if constexpr (std::is_same_v<T, std::string>) {
      text += values[i];
    } else {
      text += std::to_string(values[i]);
    }
  }
  return text;
}

// The value quoted and why it is refused: what follows "... értéke nem lehet ".
std::string Refusal(const std::string& value, const std::string& reason) {
  // The reason carries no full stop, as the sentence built around this clause adds it.
  return "„" + value + "” (" + reason + ")";
}

// CLI11's check for the help text, our clause for the refusal.
CLI::Validator Worded(const CLI::Validator& cliCheck, std::string reason) {
  // An empty string from a validator means accepted. Both captures are copies, since the returned
  // validator outlives this call.
  return CLI::Validator(
      [cliCheck, reason](std::string& value) {
        return cliCheck(value).empty() ? std::string() : Refusal(value, reason);
      },
      cliCheck.get_description());
}

}  // namespace

CLI::Validator NonEmptyPath() {
  // Nothing is quoted, as an empty value would show only the quotation marks.
  return CLI::Validator(
      [](std::string& value) { return value.empty() ? std::string("üres") : std::string(); },
      "");
}

CLI::Validator ExistingFolder() {
  return CLI::Validator(
      [](std::string& value) {
        if (value.empty()) return std::string("üres");
        std::error_code error;
        // The error_code overload reports failure in the status instead of throwing out of the
        // parse. Links are followed, so a link to a folder passes.
        const std::filesystem::file_status status = std::filesystem::status(riff::PathFromUtf8(value), error);
        if (std::filesystem::is_directory(status)) return std::string();
        if (std::filesystem::exists(status)) return Refusal(value, "ez nem mappa, hanem fájl");
        return Refusal(value, "nincs ilyen mappa; előbb létre kell hozni");
      },
      "DIR");
}

CLI::Validator WholeRange(std::int64_t min, std::int64_t max) {
  // Both ends are accepted: 0 and 1 as bounds let 0 and 1 through.
  return Worded(CLI::Range(min, max), std::to_string(min) + " és " + std::to_string(max) +
                                          " közötti egész szám kell");
}

CLI::Validator DecimalRange(double min, double max) {
  const CLI::Range range(min, max);
  const std::string reason = exact::texts::DecimalText(min, 1) + " és " +
                             exact::texts::DecimalText(max, 1) + " közötti szám kell";
  return CLI::Validator(
      [range, reason](std::string& value) {
        return range(value).empty() ? std::string() : Refusal(value, reason);
      },
      range.get_description());
}

CLI::Validator TimeOfSound() {
  return CLI::Validator(
      [](std::string& value) {
        // The check also converts: "1:10.25" leaves as "70.25", which the later conversion to
        // double can read.
        const std::optional<double> seconds = exact::ParseSeconds(value);
        if (!seconds)
          return Refusal(value, "másodperc kell, például 12.5, vagy perc:másodperc, például 1:10.25");
        // The shortest exact form of a double takes at most 24 characters, so 32 suffice. to_chars
        // ignores the locale and writes no terminating zero, hence the end pointer below.
        char text[32];
        const auto written = std::to_chars(text, text + sizeof text, *seconds);
        value.assign(text, written.ptr);
        return std::string();
      },
      "TIME");
}

CLI::Validator OneOf(const std::vector<std::uint32_t>& values) {
  return Worded(CLI::IsMember(values), ListText(values) + " lehet");
}

// No case-folding filter is passed, so a word must match exactly, as the lookup in
// exact_choice_words.cpp also demands.
CLI::Validator WordOf(const std::vector<std::string>& words) {
  return Worded(CLI::IsMember(words), ListText(words) + " lehet");
}

}  // namespace cli
