// The exact choices' words (see exact_choice_words.h): one table each, so the help, the
// check and the parse agree.
#include "cli/exact_choice_words.h"

#include <utility>

namespace cli {
namespace {

// The row order is the order in which LevellingWords returns the words.
const std::pair<const char*, exact::TLevelling> Levellings[] = {
    {"peak", exact::TLevelling::Peak},
    {"loud", exact::TLevelling::Loud},
    {"off", exact::TLevelling::Off},
};

const std::pair<const char*, exact::TQuantiserKind> Quantisers[] = {
    {"round", exact::TQuantiserKind::Round},
    {"weighted", exact::TQuantiserKind::Weighted},
};

// Needs a real array or container, not a pointer to the first row, as the range-for must know the
// length.
template <class Table>
std::vector<std::string> WordsOf(const Table& table) {
  std::vector<std::string> words;
  for (const auto& [word, value] : table) words.emplace_back(word);
  return words;
}

// The decltype names the member's declared type, so the optional holds a plain enum value although
// the rows are const.
template <class Table>
auto ValueOf(const Table& table, const std::string& word) -> std::optional<decltype(table[0].second)> {
  // Compares contents, not pointers, and case counts: "peak" is found, "Peak" gives nullopt.
  for (const auto& [known, value] : table)
    if (word == known) return value;
  return std::nullopt;
}

}  // namespace

std::vector<std::string> LevellingWords() { return WordsOf(Levellings); }
std::optional<exact::TLevelling> LevellingOf(const std::string& word) { return ValueOf(Levellings, word); }

std::vector<std::string> QuantiserWords() { return WordsOf(Quantisers); }
std::optional<exact::TQuantiserKind> QuantiserOf(const std::string& word) { return ValueOf(Quantisers, word); }

}  // namespace cli
