#include "exact/exact_texts.h"

#include <gtest/gtest.h>

#include <cmath>

#include "exact/exact_conversion.h"

using exact::TExactFigures;

TEST(ExactTexts, QualityLineGivesTheThreeFigures) {
  struct Row {
    const char* name;
    TExactFigures figures;
    const char* line;
  };
  const Row rows[] = {
      {"a sound", {11.26, 3, -12.04}, "Minőség: jel/zaj 11,3 dB; túlvezérelt minta: 3; csúcs: -12,0 dBFS"},
      {"silence", {std::nullopt, 0, std::nullopt}, "Minőség: jel/zaj nincs (csend); túlvezérelt minta: 0; csúcs: csend"},
      {"no quantisation error", {HUGE_VAL, 0, 0.0}, "Minőség: jel/zaj hibátlan; túlvezérelt minta: 0; csúcs: 0,0 dBFS"},
      {"a peak just below full scale rounds without a minus zero", {20.0, 0, -0.01},
       "Minőség: jel/zaj 20,0 dB; túlvezérelt minta: 0; csúcs: 0,0 dBFS"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(exact::texts::QualityLine(row.figures), row.line);
  }
}

TEST(ExactTexts, SourceLineNamesFormatRateChannelsAndLength) {
  exact::TDecodedSound sound;
  sound.FormatName = "WAV (Microsoft), Signed 16 bit PCM";
  sound.RateHz = 44100;
  sound.Channels = 2;
  sound.Bits = 16;
  sound.FileFrames = 441000;
  EXPECT_EQ(exact::texts::SourceLine(sound),
            "Formátum: WAV (Microsoft), Signed 16 bit PCM; 44100 Hz/16 bit; 2 csatorna; 10,00 s");
  sound.Bits = 0;  // a lossy codec has no sample width
  EXPECT_EQ(exact::texts::SourceLine(sound),
            "Formátum: WAV (Microsoft), Signed 16 bit PCM; 44100 Hz; 2 csatorna; 10,00 s");
}

TEST(ExactTexts, NumbersUseADecimalComma) {
  EXPECT_EQ(exact::texts::DecimalText(-3.25, 1), "-3,2");
  EXPECT_EQ(exact::texts::DecimalText(1.005, 2), "1,00");
}
