// The Hungarian texts of the exact path, in one place, so that the window and the command
// line say exactly the same. UTF-8. Numbers use the decimal comma, whatever the locale.
#pragma once

#include <string>

#include "exact/decoded_sound.h"

namespace exact {
struct TExactFigures;
}

namespace exact::texts {

// Refusals of the decoder.
std::string UnreadableSound(const std::string& libsndfileReason);
extern const char* const NotRegularFile;
extern const char* const BadRateOrChannels;
extern const char* const NoFrames;

// "Formátum: <format>; <rate> Hz/<bits> bit; <channels> csatorna; <seconds> s"
// (" Hz/<bits> bit" becomes " Hz" for an encoding without a sample width).
std::string SourceLine(const TDecodedSound& sound);

// The warning for a sound whose decoding stopped at damage (DamageReason): how much of it
// was read, and libsndfile's reason.
std::string DamagedSoundWarning(const TDecodedSound& sound);

// "Minőség: jel/zaj <snr> dB; túlvezérelt minta: <clipped>; csúcs: <peak> dBFS"
std::string QualityLine(const TExactFigures& figures);

// value with `decimals` digits after a decimal comma.
std::string DecimalText(double value, int decimals);

}  // namespace exact::texts
