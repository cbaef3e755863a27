// The Hungarian texts of the exact path, in one place, so that the window and the command
// line say exactly the same. UTF-8. Numbers use the decimal comma, whatever the locale.
#pragma once

#include <exception>
#include <string>

#include "exact/decode_error.h"
#include "exact/decoded_sound.h"

namespace exact {
struct TExactFigures;
}

namespace exact::texts {

// The user's sentence for a refusal of the exact path, by its kind; libsndfile's or the
// loader's reason follows it where there is one.
std::string DecodeErrorText(const DecodeError& error);
// The user's sentence for anything the exact path's stages throw: a DecodeError by its
// kind, a failed read of the file (conversion::texts::ReadFailureText), running out of
// memory, else what().
std::string ErrorText(const std::exception& error);

// "Formátum: <format>; <rate> Hz/<bits> bit; <channels> csatorna; <seconds> s"
// (" Hz/<bits> bit" becomes " Hz" for an encoding without a sample width).
std::string SourceLine(const TDecodedSound& sound);

// The warning for a sound whose decoding stopped at damage (Damaged): how much of it was
// read, and libsndfile's reason when there is one.
std::string DamagedSoundWarning(const TDecodedSound& sound);

// The warning for a float file with NaN or infinite samples (NonFiniteCount), each read as
// silence.
std::string NonFiniteWarning(const TDecodedSound& sound);

// "Minőség: jel/zaj <snr> dB; túlvezérelt minta: <clipped>; csúcs: <peak> dBFS", the peak
// followed by " (a beolvasott részé)" when it is of the part read only.
std::string QualityLine(const TExactFigures& figures);

// "Figyelem: a kért <target> dBFS aktív RMS-t a hang csúcsai nem engedik; <reached> dBFS
// lett." for a match the peaks held back (TExactFigures::RmsHeldByPeak).
std::string RmsHeldWarning(const TExactFigures& figures, double targetDbfs);

// value with `decimals` digits after a decimal comma.
std::string DecimalText(double value, int decimals);

}  // namespace exact::texts
