// The texts of a part (see part_texts.h).
#include "exact/part_texts.h"

#include "conversion/digi_layout.h"
#include "exact/byte_budget.h"
#include "exact/exact_texts.h"
#include "exact/part_shaping.h"

namespace exact::texts {

// Frames become seconds by dividing by fileRateHz; a rate of 0 counts as 1, so nothing divides by
// zero. The length comes from the unrounded ends, so its last digit can differ from the difference
// of the two printed times.
std::string PartLine(const TShapedPart& shaped, std::uint32_t fileRateHz, bool trimAsked) {
  const double rate = fileRateHz ? double(fileRateHz) : 1.0;
  const double start = double(shaped.FirstFrame) / rate;
  const double end = double(shaped.EndFrame()) / rate;
  std::string line = "Rész: ";
  line += DecimalText(start, 2);
  line += "-";
  line += DecimalText(end, 2);
  line += " s (";
  line += DecimalText(end - start, 2);
  line += " s)";
  // TrimmedFrames sums both ends: 13671 frames at 44100 Hz give 0,31 s.
  if (trimAsked) {
    line += "; csend levágva: ";
    line += DecimalText(double(shaped.TrimmedFrames) / rate, 2);
    line += " s";
  }
  return line;
}

std::string BudgetCutWarning(std::uint32_t maxBytes) {
  if (maxBytes >= MaxBudgetBytes) return conversion::TruncationWarning;
  return "Figyelem: a digi adat legfeljebb " + std::to_string(maxBytes) + " byte lehet, a hang vége lemaradt.";
}

std::string PartPastDamageText(double readableSeconds) {
  return "A fájl sérült, belőle csak " + DecimalText(readableSeconds, 2) +
         " s hang olvasható be; a rész kezdete ezen túl van.";
}

// durationSeconds matters only for StartPastEnd. PartFault::None leaves the switch and gives the
// empty string at the end.
std::string PartFaultText(PartFault fault, double durationSeconds) {
  switch (fault) {
    case PartFault::StartPastEnd: {
      std::string text = "A kezdet a hang végén vagy utána van (a hang ";
      text += DecimalText(durationSeconds, 2);
      text += " s hosszú).";
      return text;
    }
    case PartFault::EndBeforeStart:
      return "A rész vége a kezdete előtt van.";
    case PartFault::None:
      break;
  }
  return {};
}

}  // namespace exact::texts
