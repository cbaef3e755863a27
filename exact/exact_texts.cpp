// The Hungarian texts of the exact path (see exact_texts.h).
#include "exact/exact_texts.h"

#include <charconv>
#include <cmath>
#include <new>

#include "conversion/conversion_error.h"
#include "conversion/conversion_texts.h"
#include "conversion/io_failure_text.h"
#include "exact/exact_conversion.h"

namespace exact::texts {

// Turns the exact path's exceptions, sound properties and quality figures into finished Hungarian
// sentences. A caught exception enters through ErrorText, which hands a DecodeError to
// DecodeErrorText and asks the conversion texts for a failed read. The remaining functions each
// build one line, sending fractional values through DecimalText and whole ones through
// std::to_string. No state is kept between calls, so their order does not matter.
std::string DecodeErrorText(const DecodeError& error) {
  std::string text;
  switch (error.Kind()) {
    case DecodeErrorKind::NotRegularFile: return conversion::texts::NotRegularInput;
    case DecodeErrorKind::Unreadable:
      text = "A fájl nem olvasható be hangként.";
      if (!error.Reason().empty()) {
        text += " A libsndfile válasza: ";
        text += error.Reason();
      }
      return text;
    case DecodeErrorKind::BadRateOrChannels:
      return "A fájl mintavételi frekvenciája vagy csatornaszáma érvénytelen.";
    case DecodeErrorKind::RateOutOfBounds:
      text = "A fájl mintavételi frekvenciája (";
      text += std::to_string(error.RateHz());
      // This comparison is repeated after the limit so that both halves of the sentence agree: a
      // rate of 500 against a limit of 1000 gives "túl kicsi: legalább 1000 Hz-nek kell lennie."
      text += error.RateHz() > error.LimitHz() ? " Hz) túl nagy: legfeljebb " : " Hz) túl kicsi: legalább ";
      text += std::to_string(error.LimitHz());
      text += error.RateHz() > error.LimitHz() ? " Hz lehet." : " Hz-nek kell lennie.";
      return text;
    case DecodeErrorKind::NoFrames: return "A fájlban nincs egyetlen hangminta sem.";
    case DecodeErrorKind::LibraryMissing:
      text = "A pontos átalakításhoz szükséges ";
      text += error.Library();
      if (error.Symbol().empty()) {
        text += " programkönyvtár nem tölthető be.";
      } else {
        text += " programkönyvtárban nincs meg a(z) ";
        text += error.Symbol();
        text += " függvény.";
      }
      if (!error.Reason().empty()) {
        text += " A betöltő válasza: ";
        text += error.Reason();
      }
      return text;
  }
  // The switch has no default, so a compiler can warn about a kind without a case; such a kind
  // gets the exception's own text.
  return error.what();
}

std::string ErrorText(const std::exception& error) {
  // Casting the address gives null on a mismatch, where casting the reference would throw, so the
  // types can be tried in turn.
  if (const auto* refusal = dynamic_cast<const DecodeError*>(&error)) return DecodeErrorText(*refusal);
  if (const auto* failure = dynamic_cast<const conversion::IoError*>(&error))
    return conversion::texts::ReadFailureText(*failure);
  if (dynamic_cast<const std::bad_alloc*>(&error)) return "Nincs elég memória a fájl feldolgozásához.";
  return error.what();
}

std::string RmsHeldWarning(const TExactFigures& figures, double targetDbfs) {
  std::string line = "Figyelem: a kért ";
  line += DecimalText(targetDbfs, 1);
  line += " dBFS aktív RMS-t a hang csúcsai nem engedik; ";
  // Without a measured RMS the word for silence stands alone, with no unit.
  line += figures.ActiveRmsDbfs ? DecimalText(*figures.ActiveRmsDbfs, 1) + " dBFS" : std::string("csend");
  line += " lett.";
  return line;
}

std::string DecimalText(double value, int decimals) {
  char buffer[64];
  // to_chars ignores the locale, so the separator is a point, which the loop below can rely on.
  const auto [end, error] =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
  // Fixed notation of a huge value does not fit: 1e100 needs 101 digits before the point.
  if (error != std::errc()) return "?";
  std::string text(buffer, end);
  for (char& c : text) {
    if (c == '.') c = ',';
  }
  // A negative value that rounds to zero loses its sign: -0.04 with one decimal becomes "-0,0",
  // then "0,0". Any other digit or a letter keeps it, as in "-0,5" or "-inf".
  if (text.front() == '-' && text.find_first_not_of("-0,") == std::string::npos) text.erase(0, 1);
  return text;
}

std::string SourceLine(const TDecodedSound& sound) {
  // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) on "literal" + temporary.
  std::string line = "Formátum: ";
  line += sound.FormatName;
  line += "; ";
  line += std::to_string(sound.RateHz);
  line += " Hz";
  if (sound.Bits > 0) {
    line += "/";
    line += std::to_string(sound.Bits);
    line += " bit";
  }
  line += "; ";
  line += std::to_string(sound.Channels);
  line += " csatorna; ";
  line += DecimalText(sound.DurationSeconds(), 2);
  line += " s";
  return line;
}

std::string DamagedSoundWarning(const TDecodedSound& sound) {
  std::string line = "Figyelem: a fájl sérült, belőle ";
  line += DecimalText(sound.DurationSeconds(), 2);
  line += " s hang olvasható be.";
  if (!sound.DamageReason.empty()) {
    line += " A libsndfile válasza: ";
    line += sound.DamageReason;
  }
  return line;
}

std::string NonFiniteWarning(const TDecodedSound& sound) {
  std::string line = "Figyelem: a fájl ";
  line += std::to_string(sound.NonFiniteCount);
  line += " mintája nem szám vagy végtelen; ezek helyén csend szól.";
  return line;
}

std::string QualityLine(const TExactFigures& figures) {
  std::string snr = "nincs (csend)";
  if (figures.SnrDb) {
    // Infinity has to be caught before DecimalText, which would print it as "inf".
    snr = std::isfinite(*figures.SnrDb) ? DecimalText(*figures.SnrDb, 1) + " dB" : "hibátlan";
  }
  std::string peak = "csend";
  if (figures.SourcePeakDbfs) peak = DecimalText(*figures.SourcePeakDbfs, 1) + " dBFS";
  // The note is added only to a measured peak, so silence stays a bare "csend" even when just a
  // part was read.
  if (figures.SourcePeakDbfs && figures.PeakOfReadPart) peak += " (a beolvasott részé)";
  std::string line = "Minőség: jel/zaj ";
  line += snr;
  line += "; túlvezérelt minta: ";
  line += std::to_string(figures.ClippedCount);
  line += "; csúcs: ";
  line += peak;
  return line;
}

}  // namespace exact::texts
