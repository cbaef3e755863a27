// The Hungarian lines only the command line prints: the skip-factor and no-sample warnings,
// the hints that point to --exact, the file size beside the designed size line and --strict's refusal.
// UTF-8; numbers with the decimal comma.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace cli::texts {

// When no whole skip factor gives the TVC rate: the factor taken, its effective rate, and
// how much faster or slower the TVC plays the sound.
std::string NearestSkipWarning(int skipFactor, std::uint32_t fileRateHz, std::uint32_t tvcRateHz);

// After a refusal of the designed path (not 8-bit, too large).
extern const char* const ExactHint;

// Appended to "Mérete: <FDigiSize> byte" when the file is longer by the type 0 terminator:
// " (a fájl: <fileBytes> byte, a lezáró 0 byte-tal)".
std::string FileSizeSuffix(std::size_t fileBytes);

// The reason a file fails under --strict, after the warning that caused it.
extern const char* const StrictRefusal;

}  // namespace cli::texts
