// The words pelomir-convert takes for the exact path's choices (--level, --quantiser), and
// the range of --match-rms.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "exact/quantiser.h"

namespace cli {

// "peak", "loud", "off"
std::vector<std::string> LevellingWords();
std::optional<exact::TLevelling> LevellingOf(const std::string& word);

// "round", "weighted"
std::vector<std::string> QuantiserWords();
std::optional<exact::TQuantiserKind> QuantiserOf(const std::string& word);

inline constexpr double MinMatchRmsDb = -40;
inline constexpr double MaxMatchRmsDb = 0;

}  // namespace cli
