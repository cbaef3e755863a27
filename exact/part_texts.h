// The Hungarian texts of a part of a sound, shared by the window and the command line.
// UTF-8; numbers with the decimal comma.
#pragma once

#include <cstdint>
#include <string>

#include "exact/sound_part.h"

namespace exact {
struct TShapedPart;
}

namespace exact::texts {

// "Rész: 70,00-74,00 s (4,00 s)", and "; csend levágva: 0,31 s" when silence was trimmed
// (trimAsked, even when none was found): what shaped holds, in seconds of the file.
std::string PartLine(const TShapedPart& shaped, std::uint32_t fileRateHz, bool trimAsked);

// The warning of a result cut at a budget of maxBytes: at the designed limit, the designed
// conversion's own (conversion::TruncationWarning).
std::string BudgetCutWarning(std::uint32_t maxBytes);

// A part that starts past where decoding of a damaged file stops, readableSeconds in.
std::string PartPastDamageText(double readableSeconds);

// Why a part cannot be converted (PartFault), with the sound's length for a start past it.
std::string PartFaultText(PartFault fault, double durationSeconds);

}  // namespace exact::texts
