// Reading times (see time_text.h).
#include "exact/time_text.h"

#include <charconv>
#include <cmath>
#include <string>

namespace exact {
namespace {

// A non-negative decimal number of digits with at most one point, nothing else.
std::optional<double> UnsignedDecimal(std::string_view text) {
  if (text.empty() || text.front() == '.' || text.back() == '.') return std::nullopt;
  for (const char c : text) {
    if ((c < '0' || c > '9') && c != '.') return std::nullopt;
  }
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

}  // namespace

std::optional<double> ParseSeconds(std::string_view text) {
  std::string plain(text);
  for (char& c : plain) {
    if (c == ',') c = '.';
  }
  // Fields from the right: seconds, minutes, hours; each above the seconds is whole and
  // every one below the first is under 60.
  double total = 0;
  double unit = 1;
  std::string_view rest = plain;
  for (int field = 0; field < 3; ++field) {
    const std::size_t colon = rest.rfind(':');
    const std::string_view part = colon == std::string_view::npos ? rest : rest.substr(colon + 1);
    const std::optional<double> value = UnsignedDecimal(part);
    if (!value) return std::nullopt;
    const bool last = colon == std::string_view::npos;
    if (field > 0 && part.find('.') != std::string_view::npos) return std::nullopt;
    if (!last && *value >= 60) return std::nullopt;
    total += *value * unit;
    if (last) return total;
    rest = rest.substr(0, colon);
    unit *= 60;
  }
  return std::nullopt;  // more than hours:minutes:seconds
}

}  // namespace exact
