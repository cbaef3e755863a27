// The Hungarian lines only the command line prints: the skip-factor warning and the hints
// that point to --exact. UTF-8; numbers with the decimal comma.
#pragma once

#include <cstdint>
#include <string>

namespace cli::texts {

// When no whole skip factor gives the TVC rate: the factor taken, its effective rate, and
// how much faster or slower the TVC plays the sound.
std::string NearestSkipWarning(int skipFactor, std::uint32_t fileRateHz, std::uint32_t tvcRateHz);

// After a refusal of the designed path (not 8-bit, too large).
extern const char* const ExactHint;

}  // namespace cli::texts
