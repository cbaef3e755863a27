// The command line's own Hungarian lines (see convert_texts.h).
#include "cli/convert_texts.h"

#include <cmath>

#include "conversion/rate_rules.h"
#include "exact/exact_texts.h"

namespace cli::texts {

std::string NearestSkipWarning(int skipFactor, std::uint32_t fileRateHz, std::uint32_t tvcRateHz) {
  const double effectiveHz = conversion::EffectiveRateHz(fileRateHz, skipFactor);
  // The TVC's rate comes first here, while EffectiveRateHz starts with the file's rate; both are
  // plain integers, so swapped arguments would still compile.
  const double speedChangePercent = conversion::SpeedChangePercent(tvcRateHz, fileRateHz, skipFactor);
  // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on "literal" + temporary.
  std::string line = "Figyelem: egyik egész kihagyás sem adja pontosan a ";
  line += std::to_string(tvcRateHz);
  line += " Hz-et; a legközelebbi, ";
  line += std::to_string(skipFactor);
  line += ", ";
  line += exact::texts::DecimalText(effectiveHz, 1);
  line += " Hz-et ad, így a TVC ";
  // Only the size of the change is printed, since the word after it gives the direction: a change
  // of -2.5 reads as 2.5 percent and "lassabban".
  line += exact::texts::DecimalText(std::fabs(speedChangePercent), 1);
  line += "%-kal ";
  line += speedChangePercent > 0 ? "gyorsabban" : "lassabban";
  line += " játssza le. Pontos hangmagasság és hossz: --exact";
  return line;
}

// A const pointer at namespace scope is private to its file by default; the extern declaration in
// the included header makes it linkable elsewhere.
const char* const ExactHint =
    "Tipp: a --exact (-x) kapcsolóval bármilyen hangfájl átalakítható "
    "(16, 24, 32 bit, lebegőpontos, FLAC, Ogg, MP3), szűrt átmintavételezéssel.";

// Begins with a space, so the caller appends it directly.
std::string FileSizeSuffix(std::size_t fileBytes) {
  std::string suffix = " (a fájl: ";
  suffix += std::to_string(fileBytes);
  suffix += " byte, a lezáró 0 byte-tal)";
  return suffix;
}

const char* const StrictRefusal =
    "A --strict kapcsoló miatt a fenti figyelmeztetés hibának számít; a fájl nem készült el.";

}  // namespace cli::texts
