// The command line's own Hungarian lines (see convert_texts.h).
#include "cli/convert_texts.h"

#include <cmath>

#include "exact/exact_texts.h"

namespace cli::texts {

std::string NearestSkipWarning(int skipFactor, std::uint32_t fileRateHz, std::uint32_t tvcRateHz) {
  const double effectiveHz = double(fileRateHz) / skipFactor;
  // The TVC plays each sample for 1 / tvcRateHz seconds where the sound had 1 / effectiveHz.
  const double speedChangePercent = (double(tvcRateHz) / effectiveHz - 1) * 100;
  return "Figyelem: egyik egész kihagyás sem adja pontosan a " + std::to_string(tvcRateHz) +
         " Hz-et; a legközelebbi, " + std::to_string(skipFactor) + ", " +
         exact::texts::DecimalText(effectiveHz, 1) + " Hz-et ad, így a TVC " +
         exact::texts::DecimalText(std::fabs(speedChangePercent), 1) + "%-kal " +
         (speedChangePercent > 0 ? "gyorsabban" : "lassabban") +
         " játssza le. Pontos hangmagasság és hossz: --exact";
}

const char* const ExactHint =
    "Tipp: a --exact (-x) kapcsolóval bármilyen hangfájl átalakítható "
    "(16, 24, 32 bit, lebegőpontos, FLAC, Ogg, MP3), szűrt átmintavételezéssel.";

}  // namespace cli::texts
