/*
 * Runs synthetic sounds through the conversion to 4-bit levels and compares the result with
 * figures worked out here. Most tests go through Exact, which resamples a mono signal and
 * quantises it, and then read the levels back from the image bytes with LevelsOf. The truncation
 * test starts from the bytes of a sound file instead and goes through the pipeline, so that
 * decoding is covered too. Levels run from 0 to 15 with silence at 8, and one step is an eighth of
 * full scale before any gain. Small tolerances allow for the resampler's edges and for samples
 * that lie close to a rounding boundary.
 */
#include "exact/exact_conversion.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "exact/exact_pipeline.h"
#include "support/exact_settings.h"
#include "support/sound_writer.h"

using conversion::TDigiImage;
using conversion::TLayoutSettings;
using exact::ConvertExact;
using exact::TExactSettings;
using testsupport::SettingsWith;
constexpr auto Peak = exact::TLevelling::Peak;
constexpr auto Off = exact::TLevelling::Off;

namespace {

// The default layout has DigiType 1, one level per byte, which is the form LevelsOf can read. The
// default settings normalise, so a test that needs untouched amplitudes has to switch Level to
// Off.
exact::TExactResult Exact(const std::vector<float>& mono, std::uint32_t fileRateHz,
                          std::uint32_t tvcRateHz, const TExactSettings& settings = {},
                          const TLayoutSettings& layout = {1, 2, false}) {
  return ConvertExact(exact::MeasureAndResample(mono, fileRateHz, tvcRateHz), settings, layout);
}

// Levels of a type 1 preview image (bits 5..2 of each byte).
std::vector<int> LevelsOf(const TDigiImage& image) {
  std::vector<int> levels;
  // A byte of 0x20 gives 0x20 >> 2 = 8, the silent level. The mask drops bit 0x40, which the last
  // byte can carry. The loop stops at FDigiSize because the array can be longer than that.
  for (std::size_t i = 0; i < image.FDigiSize; ++i) levels.push_back((image.FDigiData[i] >> 2) & 0x0F);
  return levels;
}

// The tone's frequency from the rising zero crossings of the DC-free preview, each placed
// by linear interpolation between the two samples around it.
double FrequencyOf(const std::vector<std::uint8_t>& preview, std::uint32_t rateHz) {
  double mean = 0;
  for (const auto v : preview) mean += v;
  mean /= double(preview.size());
  double first = -1, last = -1;
  int crossings = 0;
  for (std::size_t i = 1; i < preview.size(); ++i) {
    const double a = preview[i - 1] - mean, b = preview[i] - mean;
    // Only a step from below zero to zero or above counts, which takes one crossing per period and
    // keeps a - b from being zero.
    if (a < 0 && b >= 0) {
      // With a = -1 and b = 3 the crossing lies -1 / -4 = 0.25 of the way from sample i - 1 to
      // sample i.
      const double at = double(i - 1) + a / (a - b);
      if (first < 0) first = at;
      last = at;
      ++crossings;
    }
  }
  // n crossings enclose n - 1 periods: 3 of them at samples 10, 20 and 30 of an 8000 Hz preview
  // give 2 * 8000 / 20 = 800 Hz. Fewer than two give no period to measure, and the answer is 0.
  return crossings > 1 ? (crossings - 1) * double(rateHz) / (last - first) : 0;
}

// s faded in and out over 20 ms: a tone switched on at once starts with a click, which has
// sound at every frequency.
std::vector<float> Faded(std::vector<float> s, int rateHz) {
  const std::size_t fade = std::size_t(0.02 * rateHz);
  // The weight rises along half a cosine from 0 towards 1, and the mirrored index gives the end of
  // the sound the same curve. The second condition keeps both indices in range when the sound is
  // shorter than the fade.
  for (std::size_t i = 0; i < fade && i < s.size(); ++i) {
    const float w = float(0.5 - 0.5 * std::cos(std::numbers::pi * double(i) / double(fade)));
    s[i] *= w;
    s[s.size() - 1 - i] *= w;
  }
  return s;
}

// SNR in dB of round(x) (mid-tread, clipped to -8..+7) against x itself.
double PlainRoundingSnrDb(const std::vector<double>& x) {
  double signal = 0, noise = 0;
  for (const double v : x) {
    // Halves round upwards, and clipping counts as noise: 7.6 rounds to 8, is held at 7 and adds
    // 0.36 to the noise.
    const double q = std::clamp(std::floor(v + 0.5), -8.0, 7.0);
    signal += v * v;
    noise += (q - v) * (q - v);
  }
  return 10 * std::log10(signal / noise);
}

// A speech-like test sound: a few partials and noise under a syllable-rate envelope.
std::vector<float> SpeechLike(int rateHz, double seconds) {
  std::vector<float> s(std::size_t(seconds * rateHz));
  // A fixed seed and the defined wrap-around of unsigned arithmetic give the same noise on every
  // run.
  std::uint32_t noise = 12345;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const double t = double(i) / rateHz;
    const double envelope = 0.5 + 0.5 * std::sin(2 * std::numbers::pi * 4 * t);
    // The 7000 Hz partial is above the 4000 Hz that an 8000 Hz output can hold, so the resampler
    // has to remove it.
    double v = 0.3 * std::sin(2 * std::numbers::pi * 180 * t) + 0.2 * std::sin(2 * std::numbers::pi * 540 * t) +
               0.1 * std::sin(2 * std::numbers::pi * 1700 * t) + 0.05 * std::sin(2 * std::numbers::pi * 7000 * t);
    noise = noise * 1664525u + 1013904223u;
    // The upper 24 bits divided by 2^24 lie from 0 to just under 1, so the noise stays within
    // 0.025 of zero.
    v += 0.05 * (double(noise >> 8) / 16777216.0 - 0.5);
    s[i] = float(envelope * v);
  }
  return s;
}

}  // namespace

TEST(ExactConversion, KeepsPitchAndLengthFromEveryFileRateToEveryTvcRate) {
  for (std::uint32_t fileRateHz : {8000u, 11025u, 16000u, 22050u, 32000u, 44100u, 48000u, 96000u}) {
    for (std::uint32_t tvcRateHz : {2000u, 4000u, 8000u, 12000u}) {
      SCOPED_TRACE(std::to_string(fileRateHz) + " Hz to " + std::to_string(tvcRateHz) + " Hz");
      const double seconds = 2.0;
      // The tone follows the output rate, so it is always below half of it: 187.4 Hz at 2000 Hz
      // and 1124.4 Hz at 12000 Hz, which even the 8000 Hz file can hold.
      const double toneHz = 0.0937 * tvcRateHz;
      const auto result = Exact(testsupport::Tone(toneHz, int(fileRateHz), seconds, 0.5), fileRateHz, tvcRateHz);
      EXPECT_NEAR(double(result.Image.FPreviewSize), seconds * tvcRateHz, 2.0);
      EXPECT_NEAR(FrequencyOf(result.Image.FPreviewData, tvcRateHz), toneHz, toneHz * 0.001);
      EXPECT_FALSE(result.Image.Truncated);
    }
  }
}

TEST(ExactConversion, AToneAboveTheTvcNyquistFrequencyLeavesSilence) {
  for (std::uint32_t tvcRateHz : {2000u, 4000u, 8000u, 12000u}) {
    SCOPED_TRACE(tvcRateHz);
    // Without filtering, the tone would fold down to a quarter of the output rate: 6000 Hz would
    // be heard as 2000 Hz at 8000 Hz. The default settings normalise, so what little remains must
    // not be raised to full height either.
    const double toneHz = 0.75 * tvcRateHz;  // 1.5 x the Nyquist frequency
    const auto levels = LevelsOf(Exact(Faded(testsupport::Tone(toneHz, 48000, 1.0, 1.0), 48000), 48000, tvcRateHz).Image);
    ASSERT_FALSE(levels.empty());
    EXPECT_GE(*std::min_element(levels.begin(), levels.end()), 7);
    EXPECT_LE(*std::max_element(levels.begin(), levels.end()), 9);
  }
}

TEST(ExactConversion, SilenceStaysOnLevel8) {
  for (const bool normalize : {true, false}) {
    SCOPED_TRACE(normalize);
    const auto result = Exact(std::vector<float>(44100, 0.0f), 44100, 8000, SettingsWith([&](auto& s) { s.Level = normalize ? Peak : Off; }));
    const auto levels = LevelsOf(result.Image);
    EXPECT_EQ(levels, std::vector<int>(levels.size(), 8));
    // Silence has no peak or signal power to take a logarithm of, so both figures are left unset.
    EXPECT_FALSE(result.Figures.SnrDb);
    EXPECT_FALSE(result.Figures.SourcePeakDbfs);
    EXPECT_EQ(result.Figures.ClippedCount, 0u);
  }
}

TEST(ExactConversion, NormalisingMakesAQuietToneFillTheLevels) {
  // -12 dB is an amplitude of about 0.251, or 2 steps of the 8 on each side of silence.
  const double amplitude = std::pow(10.0, -12.0 / 20);
  const auto tone = testsupport::Tone(440, 44100, 1.0, amplitude);

  const auto normalised = Exact(tone, 44100, 8000);
  const auto levels = LevelsOf(normalised.Image);
  const int lowest = *std::min_element(levels.begin(), levels.end());
  const int highest = *std::max_element(levels.begin(), levels.end());
  EXPECT_GE(highest - lowest, 14);
  EXPECT_TRUE(lowest == 0 || highest == 15);
  EXPECT_EQ(normalised.Figures.ClippedCount, 0u);
  ASSERT_TRUE(normalised.Figures.SourcePeakDbfs);
  EXPECT_NEAR(*normalised.Figures.SourcePeakDbfs, -12.0, 0.05);

  const auto plain = LevelsOf(Exact(tone, 44100, 8000, SettingsWith([](auto& s) { s.Level = Off; })).Image);
  // Unnormalised, the 2 steps reach levels 6 to 10; the bounds leave one level more on either
  // side.
  EXPECT_GE(*std::min_element(plain.begin(), plain.end()), 5);
  EXPECT_LE(*std::max_element(plain.begin(), plain.end()), 11);
}

TEST(ExactConversion, GainScalesTheLevelsAndClipsBeyondThem) {
  // At the TVC rate itself a 200 Hz tone passes the resampler unchanged to far below a
  // level, so every level can be compared with the rounded, gained tone.
  const auto tone = testsupport::Tone(200, 8000, 1.0, 0.5);  // 4 steps
  for (const int gainStep : {0, 5, 10, 25, 40}) {
    SCOPED_TRACE(gainStep);
    const double gain = 1 + gainStep / 10.0;
    const auto result = Exact(tone, 8000, 8000, SettingsWith([&](auto& s) { s.GainStep = gainStep; s.Level = Off; }));
    const auto levels = LevelsOf(result.Image);
    ASSERT_EQ(levels.size(), tone.size());
    std::size_t differing = 0, clipped = 0;
    for (std::size_t i = 0; i < tone.size(); ++i) {
      const double steps = tone[i] * 8 * gain;
      // Rounding reaches the end levels from half a step beyond them, so a sample is clipped only
      // above 7.5 or below -8.5. The small margin leaves out samples too close to that edge to
      // call.
      if (steps > 7.5 + 1e-3 || steps < -8.5 - 1e-3) ++clipped;
      const int expected = 8 + int(std::clamp(std::floor(steps + 0.5), -8.0, 7.0));
      EXPECT_LE(std::abs(levels[i] - expected), 1);
      if (levels[i] != expected) ++differing;
    }
    EXPECT_LE(differing, tone.size() / 100);  // only samples on a rounding edge
    EXPECT_NEAR(double(result.Figures.ClippedCount), double(clipped), 0.01 * double(tone.size()));
    // The crest is 4 steps before gain. A gain of 1.5 brings it to 6, which fits, while a gain of
    // 2 brings it to 8 and clips it.
    EXPECT_EQ(result.Figures.ClippedCount > 0, gain * 4 > 7.5);
  }
}

TEST(ExactConversion, DithersOnlyWhenAsked) {
  EXPECT_FALSE(TExactSettings{}.Dither);
  const auto tone = testsupport::Tone(300, 22050, 0.5, 0.3);
  const auto plain = Exact(tone, 22050, 8000).Image.FDigiData;
  const auto dithered = Exact(tone, 22050, 8000, SettingsWith([](auto& s) { s.Dither = true; })).Image.FDigiData;
  // A second plain run must match the first, or the difference on the next line would prove
  // nothing about dither.
  EXPECT_EQ(Exact(tone, 22050, 8000).Image.FDigiData, plain);
  EXPECT_NE(dithered, plain);
  EXPECT_EQ(Exact(tone, 22050, 8000, SettingsWith([](auto& s) { s.Dither = true; })).Image.FDigiData, dithered);  // repeatable
}

TEST(ExactConversion, ReachesTheBestPlainRoundingOfTheResampledSound) {
  for (const int fileRateHz : {22050, 44100, 48000}) {
    SCOPED_TRACE(fileRateHz);
    const auto resampled = exact::MeasureAndResample(SpeechLike(fileRateHz, 3.0), fileRateHz, 8000);
    const auto result = ConvertExact(resampled, {}, {1, 2, false});
    ASSERT_TRUE(result.Figures.SnrDb);

    double mean = 0;
    for (const float v : resampled.Samples) mean += v;
    mean /= double(resampled.Samples.size());
    double best = -1e9;
    // Tries some 230 scales, each 1% above the last. A small scale leaves the sound weak against
    // the rounding error and a large one clips it, so the best figure in between is the mark for
    // the converter to come within 1 dB of.
    for (double scale = 4; scale <= 40; scale *= 1.01) {
      std::vector<double> x;
      for (const float v : resampled.Samples) x.push_back((v - mean) * scale);
      best = std::max(best, PlainRoundingSnrDb(x));
    }
    EXPECT_GE(*result.Figures.SnrDb, best - 1.0);
    EXPECT_EQ(result.Figures.ClippedCount, 0u);
  }
}

TEST(ExactConversion, AFileLongerThanTheOutputGivesTheCappedSizeAndIsCut) {
  const std::vector<std::uint8_t> file = testsupport::WriteSound(
      SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, testsupport::Tone(300, 44100, 30, 0.5, 2));
  struct Row {
    const char* name;
    int digiType;
    std::uint16_t digiSize;
  };
  // 30 s at 8000 Hz is 240000 levels, too many for either type: 65535 bytes hold that many levels
  // in type 1, and 65534 bytes hold 131068 in type 0.
  for (const Row row : {Row{"one level per byte", 1, 65535}, Row{"two levels per byte", 0, 65534}}) {
    SCOPED_TRACE(row.name);
    exact::TExactPipeline pipeline = exact::TExactPipeline::OpenBytes(file);
    exact::TExactRequest request;
    request.TvcRateHz = 8000;
    request.Layout = {row.digiType, 2, true};
    const exact::TDecodedSound& sound = pipeline.Decoded(request);
    EXPECT_TRUE(sound.Truncated);
    // The decoder stops at the frames the output can use, so the cut is already known before the
    // layout is made.
    EXPECT_EQ(sound.Samples.size(), exact::FramesToDecode({8000, row.digiType}, 44100));
    const auto result = pipeline.Convert(request);
    EXPECT_EQ(result.Image.FDigiSize, row.digiSize);
    // In type 0 the array holds one byte more than FDigiSize says.
    EXPECT_EQ(result.Image.FDigiData.size(), 65535u);
    EXPECT_TRUE(result.Image.Truncated);
  }
}

TEST(ExactConversion, AShortFileIsNotCut) {
  const auto result = Exact(testsupport::Tone(300, 44100, 5.0, 0.5), 44100, 8000, {}, {1, 2, true});
  EXPECT_FALSE(result.Image.Truncated);
  EXPECT_NEAR(double(result.Image.FDigiSize), 40000.0, 2.0);
  EXPECT_EQ(result.Image.FDigiData.back() & 0x40, 0x40);
}

TEST(ExactConversion, AnOffsetIsRemovedWithoutAClickAndDoesNotSetTheLevels) {
  // An offset alone is silence once removed, with or without normalisation.
  for (const bool normalize : {true, false}) {
    SCOPED_TRACE(normalize);
    // Left in place, an offset of 0.5 would be 4 steps and put every sample on level 12.
    const auto levels = LevelsOf(Exact(std::vector<float>(44100, 0.5f), 44100, 8000, SettingsWith([&](auto& s) { s.Level = normalize ? Peak : Off; })).Image);
    ASSERT_FALSE(levels.empty());
    EXPECT_EQ(levels, std::vector<int>(levels.size(), 8));
  }
  // A quiet tone on a larger offset gives the levels of the tone alone.
  const auto tone = testsupport::Tone(500, 44100, 1.0, 0.03);
  std::vector<float> offset = tone;
  // If the offset counted towards the peak, the gain would be set by 0.13 instead of 0.03, and the
  // tone would come out at under a quarter of its height.
  for (float& s : offset) s += 0.1f;
  const auto alone = LevelsOf(Exact(tone, 44100, 8000).Image);
  const auto shifted = LevelsOf(Exact(offset, 44100, 8000).Image);
  ASSERT_EQ(shifted.size(), alone.size());
  std::size_t differing = 0;
  for (std::size_t i = 0; i < alone.size(); ++i) differing += shifted[i] != alone[i];
  EXPECT_LE(differing, alone.size() / 1000);  // only samples on a rounding edge
}

// DigiType 0 cannot store two level-0 samples side by side (0x00 ends the file); the
// layout would put level 7 in their place.
TEST(ExactConversion, TypeZeroRaisesOneOfTwoLowestSamplesInsteadOfJumpingToLevel7) {
  exact::TQuantised quantised;
  quantised.Levels = {0, 0, 0, 0, 0, 3, 0, 0, 0};
  // Samples are taken in pairs from the start, and of two zeros the one with the higher value here
  // is raised: -7.9 over -8.2, then -7.6 over -8.3. The tie at -8.4 raises the first. Zeros at
  // indices 3 and 4 belong to different pairs and stay, as does the unpaired last one.
  quantised.Conditioned = {-8.2f, -7.9f, -8.4f, -8.4f, -8.0f, -5.0f, -7.6f, -8.3f, -8.0f};
  exact::AvoidZeroPairs(quantised);
  EXPECT_EQ(quantised.Levels, (std::vector<std::uint8_t>{0, 1, 1, 0, 0, 3, 1, 0, 0}));

  // A sound whose lower side is the louder one, so normalising takes its troughs to level 0.
  std::vector<float> clipped = testsupport::Tone(100, 8000, 1.0, 1.0);
  for (float& s : clipped) s = std::clamp(1.5f * s, -0.9f, 0.6f);
  const auto type1 = Exact(clipped, 8000, 8000, {}, {1, 2, true});
  const auto type0 = Exact(clipped, 8000, 8000, {}, {0, 2, true});
  // Type 0 holds type 1's levels, but where type 1 has two level-0 samples in a pair.
  const std::vector<int> levels1 = LevelsOf(type1.Image);
  const auto& digi0 = type0.Image.FDigiData;
  ASSERT_EQ(digi0.size(), levels1.size() / 2 + 1);
  int raisedPairs = 0;
  for (std::size_t j = 0; j + 1 < digi0.size(); ++j) {
    // The first sample of a pair is in the low four bits: byte 0x10 holds level 0, then level 1.
    const int first = digi0[j] & 0x0F, second = digi0[j] >> 4;
    if (levels1[2 * j] == 0 && levels1[2 * j + 1] == 0) {
      // A sum of 1 means that exactly one of the two was raised, and by a single level.
      EXPECT_EQ(first + second, 1) << j;
      ++raisedPairs;
    } else {
      EXPECT_EQ(first, levels1[2 * j]) << j;
      EXPECT_EQ(second, levels1[2 * j + 1]) << j;
    }
  }
  // The 100 Hz tone has about 100 flat troughs in its second, so this shows that the raised case
  // came up more than once per trough on average.
  EXPECT_GT(raisedPairs, 100);
}
