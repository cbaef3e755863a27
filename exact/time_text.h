// Times as a user writes them: "12.5" (seconds) or "1:10.25" (minutes and seconds, also
// "1:02:03" with hours). A decimal comma is taken like a point. It knows nothing of sounds.
#pragma once

#include <optional>
#include <string_view>

namespace exact {

// The seconds text stands for; none when it is not a time (empty, negative, a minute or
// second field of 60 or more after a colon, stray characters, not finite).
std::optional<double> ParseSeconds(std::string_view text);

}  // namespace exact
