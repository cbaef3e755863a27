/*
 * Pins the exact Hungarian wording of the texts made from conversion figures, decoded sounds and
 * errors. Each test fills in by hand the fields a text depends on, then compares the whole string,
 * so punctuation, rounding and the decimal comma are all held fixed. No sound is read or converted
 * here, and the tests share no state. Where a test changes a sound between two expectations, the
 * later one builds on the fields set before it.
 */
#include "exact/exact_texts.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <new>
#include <stdexcept>

#include "conversion/conversion_error.h"
#include "exact/exact_conversion.h"

using exact::TExactFigures;

namespace {

// An empty optional for the ratio or the peak stands for silence, which has neither. Figures that
// the quality line is not tested on keep their defaults.
TExactFigures Figures(std::optional<double> snrDb, std::uint64_t clipped, std::optional<double> peakDbfs,
                      bool peakOfReadPart = false) {
  TExactFigures figures;
  figures.SnrDb = snrDb;
  figures.ClippedCount = clipped;
  figures.SourcePeakDbfs = peakDbfs;
  figures.PeakOfReadPart = peakOfReadPart;
  return figures;
}

}  // namespace

TEST(ExactTexts, QualityLineGivesTheThreeFigures) {
  struct Row {
    const char* name;
    TExactFigures figures;
    const char* line;
  };
  // Figures are rounded to one decimal: 11.26 gives 11,3 and -12.04 gives -12,0. An infinite ratio
  // gets a word instead of a number. Rounding -0.01 to one decimal would naturally print -0,0, so
  // the sign has to be dropped once nothing is left of the value.
  const Row rows[] = {
      {"a sound", Figures(11.26, 3, -12.04), "Minőség: jel/zaj 11,3 dB; túlvezérelt minta: 3; csúcs: -12,0 dBFS"},
      {"silence", Figures(std::nullopt, 0, std::nullopt), "Minőség: jel/zaj nincs (csend); túlvezérelt minta: 0; csúcs: csend"},
      {"no quantisation error", Figures(HUGE_VAL, 0, 0.0), "Minőség: jel/zaj hibátlan; túlvezérelt minta: 0; csúcs: 0,0 dBFS"},
      {"a peak just below full scale rounds without a minus zero", Figures(20.0, 0, -0.01),
       "Minőség: jel/zaj 20,0 dB; túlvezérelt minta: 0; csúcs: 0,0 dBFS"},
      {"the peak of a part read is said to be that", Figures(9.0, 0, -6.0, true),
       "Minőség: jel/zaj 9,0 dB; túlvezérelt minta: 0; csúcs: -6,0 dBFS (a beolvasott részé)"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(exact::texts::QualityLine(row.figures), row.line);
  }
}

TEST(ExactTexts, RmsHeldWarningGivesWhatWasAskedAndWhatWasReached) {
  TExactFigures figures;
  // Shown rounded as -17,2. The figures carry only the level reached, so the level asked for is
  // passed separately.
  figures.ActiveRmsDbfs = -17.23;
  figures.RmsHeldByPeak = true;
  EXPECT_EQ(exact::texts::RmsHeldWarning(figures, -16),
            "Figyelem: a kért -16,0 dBFS aktív RMS-t a hang csúcsai nem engedik; -17,2 dBFS lett.");
}

TEST(ExactTexts, SourceLineNamesFormatRateChannelsAndLength) {
  exact::TDecodedSound sound;
  sound.FormatName = "WAV (Microsoft), Signed 16 bit PCM";
  sound.RateHz = 44100;
  sound.Channels = 2;
  sound.Bits = 16;
  // 441000 frames at 44100 Hz make the 10,00 s expected below; the length comes from frames and
  // rate, not from the samples, which stay empty here.
  sound.FileFrames = 441000;
  EXPECT_EQ(exact::texts::SourceLine(sound),
            "Formátum: WAV (Microsoft), Signed 16 bit PCM; 44100 Hz/16 bit; 2 csatorna; 10,00 s");
  sound.Bits = 0;  // a lossy codec has no sample width
  EXPECT_EQ(exact::texts::SourceLine(sound),
            "Formátum: WAV (Microsoft), Signed 16 bit PCM; 44100 Hz; 2 csatorna; 10,00 s");
}

TEST(ExactTexts, DecodingWarningsSayHowMuchWasReadAndWhatWasSilenced) {
  exact::TDecodedSound sound;
  sound.RateHz = 44100;
  // 112014 / 44100 is 2.54 s exactly. No reason is set yet, so the first warning must end after
  // the length, without the sentence that quotes libsndfile.
  sound.FileFrames = 112014;
  sound.Damaged = true;
  EXPECT_EQ(exact::texts::DamagedSoundWarning(sound), "Figyelem: a fájl sérült, belőle 2,54 s hang olvasható be.");
  sound.DamageReason = "Error : flac decoder lost sync.";
  EXPECT_EQ(exact::texts::DamagedSoundWarning(sound),
            "Figyelem: a fájl sérült, belőle 2,54 s hang olvasható be. A libsndfile válasza: Error : flac "
            "decoder lost sync.");
  // Given as a plain count of samples, not turned into seconds as the frames are.
  sound.NonFiniteCount = 88200;
  EXPECT_EQ(exact::texts::NonFiniteWarning(sound),
            "Figyelem: a fájl 88200 mintája nem szám vagy végtelen; ezek helyén csend szól.");
}

TEST(ExactTexts, NumbersUseADecimalComma) {
  // Both values show that rounding works on the stored binary number. -3.25 is stored exactly, so
  // it is a true tie and goes to the even digit, -3,2 and not -3,3; 1.005 is stored slightly below
  // itself, so it gives 1,00.
  EXPECT_EQ(exact::texts::DecimalText(-3.25, 1), "-3,2");
  EXPECT_EQ(exact::texts::DecimalText(1.005, 2), "1,00");
}

TEST(ExactTexts, EveryRefusalIsWordedByItsKind) {
  using exact::DecodeError;
  using Kind = exact::DecodeErrorKind;
  struct Row {
    const char* name;
    DecodeError error;
    const char* text;
  };
  // The two rate rows pass the rate and the bound it breaks, and their order decides the wording:
  // 2147483647 is above 768000, so too high; 1 is below 1000, so too low. Naming soxr_create makes
  // the text speak of a function the library lacks rather than of failed loading.
  const Row rows[] = {
      {"not a regular file", DecodeError(Kind::NotRegularFile),
       "Ez nem közönséges fájl (hanem például cső vagy eszköz), ezért nem olvasható be."},
      {"unreadable, with libsndfile's reason", DecodeError(Kind::Unreadable, "Format not recognised."),
       "A fájl nem olvasható be hangként. A libsndfile válasza: Format not recognised."},
      {"unreadable, with no reason", DecodeError(Kind::Unreadable), "A fájl nem olvasható be hangként."},
      {"bad rate or channels", DecodeError(Kind::BadRateOrChannels),
       "A fájl mintavételi frekvenciája vagy csatornaszáma érvénytelen."},
      {"rate above the highest", DecodeError::RateOutOfBounds(2147483647, 768000),
       "A fájl mintavételi frekvenciája (2147483647 Hz) túl nagy: legfeljebb 768000 Hz lehet."},
      {"rate below the lowest", DecodeError::RateOutOfBounds(1, 1000),
       "A fájl mintavételi frekvenciája (1 Hz) túl kicsi: legalább 1000 Hz-nek kell lennie."},
      {"no frames", DecodeError(Kind::NoFrames), "A fájlban nincs egyetlen hangminta sem."},
      {"a library missing", DecodeError::LibraryMissing("libsoxr.so.0", "", "cannot open shared object file: No such file or directory"),
       "A pontos átalakításhoz szükséges libsoxr.so.0 programkönyvtár nem tölthető be. "
       "A betöltő válasza: cannot open shared object file: No such file or directory"},
      {"a function missing", DecodeError::LibraryMissing("libsoxr.so.0", "soxr_create", ""),
       "A pontos átalakításhoz szükséges libsoxr.so.0 programkönyvtárban nincs meg a(z) soxr_create függvény."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(exact::texts::DecodeErrorText(row.error), row.text);
    // The general function must recognise a DecodeError and word it just as the specific one does.
    EXPECT_EQ(exact::texts::ErrorText(row.error), row.text);
  }
  EXPECT_EQ(exact::texts::ErrorText(std::bad_alloc()), "Nincs elég memória a fájl feldolgozásához.");
  // The error code picks this sentence; the English message given with it does not appear.
  EXPECT_EQ(exact::texts::ErrorText(conversion::IoError("Is a directory", EISDIR)),
            "A fájl nem olvasható be: ez egy mappa, nem fájl.");
  // An error with no wording of its own passes its message through unchanged.
  EXPECT_EQ(exact::texts::ErrorText(std::runtime_error("soxr: bad rate")), "soxr: bad rate");
}
