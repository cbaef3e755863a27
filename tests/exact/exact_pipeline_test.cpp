#include "exact/exact_pipeline.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <vector>

#include "support/sound_writer.h"
#include "support/wav_builder.h"

using exact::TExactPipeline;
using exact::TExactRequest;
using testsupport::Bytes;

namespace {

TExactRequest RequestFor(std::uint32_t tvcRateHz, int digiType, int gainStep = 0) {
  TExactRequest request;
  request.TvcRateHz = tvcRateHz;
  request.Layout = {digiType, 2, true};
  request.Settings.GainStep = gainStep;
  return request;
}

// 80 s of 16-bit mono at 8000 Hz, longer than any output holds: every request is cut.
const Bytes& LongFile() {
  static const Bytes file = testsupport::WriteSound(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1,
                                                    testsupport::Tone(300, 8000, 80, 0.5));
  return file;
}

}  // namespace

TEST(ExactPipeline, OpeningReadsTheHeaderAndDecodesNothing) {
  const TExactPipeline pipeline = TExactPipeline::OpenBytes(LongFile());
  EXPECT_EQ(pipeline.Info().RateHz, 8000u);
  EXPECT_EQ(pipeline.Info().Channels, 1);
  EXPECT_EQ(pipeline.Info().Bits, 16);
  EXPECT_EQ(pipeline.Info().DeclaredFrames, 80u * 8000);
  EXPECT_EQ(pipeline.StageRuns().reads, 0);
}

// The window's way: one pipeline through several rates and layouts gives what a pipeline
// opened for each alone gives (pelomir-convert's), decoding further only when a request
// needs more frames, and resampling only when the rate or the frames change.
TEST(ExactPipeline, OnePipelineThroughManyRequestsMatchesAFreshOneForEach) {
  TExactPipeline pipeline = TExactPipeline::OpenBytes(LongFile());
  struct Row {
    TExactRequest request;
    std::size_t decodedFrames;  // what the pipeline holds after the request
    int reads;
    int resamples;
  };
  const std::size_t wide = exact::FramesToDecode({2000, 0}, 8000);
  const std::size_t narrow = exact::FramesToDecode({8000, 1}, 8000);
  const Row rows[] = {
      {RequestFor(8000, 1), narrow, 1, 1},
      {RequestFor(8000, 1, 20), narrow, 1, 1},  // a gain change only converts again
      {RequestFor(2000, 0), wide, 2, 2},        // needs more frames: decodes on
      {RequestFor(8000, 1), wide, 2, 3},        // fewer frames than held: no read
      {RequestFor(12000, 0), wide, 2, 4},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.request.TvcRateHz << " Hz, type " << row.request.Layout.DigiType
                                    << ", gain " << row.request.Settings.GainStep);
    const exact::TExactResult result = pipeline.Convert(row.request);
    const exact::TExactResult fresh = TExactPipeline::OpenBytes(LongFile()).Convert(row.request);
    EXPECT_EQ(result.Image.FDigiData, fresh.Image.FDigiData);
    EXPECT_TRUE(result.Image.Truncated);
    EXPECT_EQ(pipeline.Decoded(row.request).Samples.size(), row.decodedFrames);
    EXPECT_EQ(pipeline.StageRuns().reads, row.reads);
    EXPECT_EQ(pipeline.StageRuns().resamples, row.resamples);
  }
}

// Parts in any order, each started again from its first frame.
TEST(ExactPipeline, APartIsTheFramesFromItsFirstOn) {
  std::vector<float> ramp(3000);
  for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = float(i) / 4096.0f;
  const Bytes file = testsupport::WriteSound(SF_FORMAT_WAV | SF_FORMAT_FLOAT, 8000, 1, ramp);
  TExactPipeline pipeline = TExactPipeline::OpenBytes(file);
  struct Row {
    exact::TFrameRange part;
    std::vector<float> expected;
  };
  const Row rows[] = {
      {{0, 2}, {0.0f, 1 / 4096.0f}},
      {{2000, UINT64_MAX}, std::vector<float>(ramp.begin() + 2000, ramp.end())},
      {{10, 3}, {10 / 4096.0f, 11 / 4096.0f, 12 / 4096.0f}},
      {{2998, 10}, {2998 / 4096.0f, 2999 / 4096.0f}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "part from " << row.part.First << ", " << row.part.Count << " frames");
    TExactRequest request = RequestFor(8000, 1);
    request.Part = row.part;
    EXPECT_EQ(pipeline.Decoded(request).Samples, row.expected);
    EXPECT_FALSE(pipeline.Resampled(request).Truncated);  // the whole part fits
  }
}

// The output limit holds for both layouts: no more bytes than it allows, cut and said so.
TEST(ExactPipeline, TheOutputLimitCapsTheBytes) {
  struct Row {
    int digiType;
    std::uint32_t maxBytes;
    std::size_t bytes;    // of digi data
    int digiSize;         // FDigiSize: bytes of levels, no terminator
  };
  const Row rows[] = {
      {1, 1000, 1000, 1000},
      {0, 1000, 1000, 999},  // two levels a byte, and the terminator
      {1, 1, 1, 1},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << "type " << row.digiType << ", " << row.maxBytes << " bytes");
    TExactRequest request = RequestFor(8000, row.digiType);
    request.MaxBytes = row.maxBytes;
    TExactPipeline pipeline = TExactPipeline::OpenBytes(LongFile());
    const exact::TExactResult result = pipeline.Convert(request);
    EXPECT_EQ(result.Image.FDigiData.size(), row.bytes);
    EXPECT_EQ(result.Image.FDigiSize, row.digiSize);
    EXPECT_TRUE(result.Image.Truncated);
    // Only what the limit holds is decoded.
    EXPECT_LT(pipeline.DecodedSoFar().Samples.size(), exact::FramesToDecode({8000, row.digiType}, 8000));
  }
}

// A part anywhere in the file holds the frames a read from the start gives there, in every
// format: a pure tone is where libsndfile's Vorbis seek lands a block off near the end, and
// where an MP3 decoder gives silence after a seek until its bit reservoir fills.
TEST(ExactPipeline, APartAnywhereHoldsTheFramesThere) {
  struct Row {
    const char* name;
    int format;
    std::uint32_t rateHz;
  };
  const Row rows[] = {
      {"WAV", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100},
      {"FLAC", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100},
      {"Ogg Vorbis", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 44100},
      {"Ogg Opus", SF_FORMAT_OGG | SF_FORMAT_OPUS, 48000},
      {"MP3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 44100},
      {"MP3 at 8000 Hz", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 8000},
  };
  for (const Row& row : rows) {
    const Bytes file = testsupport::WriteSound(row.format, row.rateHz, 1, testsupport::Tone(300, row.rateHz, 4, 0.5));
    const exact::TDecodedSound whole = exact::DecodeSoundBytes(file, {2000, 0});
    TExactPipeline pipeline = TExactPipeline::OpenBytes(file);
    for (const double seconds : {0.05, 1.37, 2.84, 3.6}) {
      SCOPED_TRACE(testing::Message() << row.name << ", from " << seconds << " s");
      const std::uint64_t first = std::uint64_t(seconds * row.rateHz);
      TExactRequest request = RequestFor(8000, 1);
      request.Part = {first, row.rateHz / 10};
      const std::vector<float>& part = pipeline.Decoded(request).Samples;
      ASSERT_EQ(part.size(), row.rateHz / 10);
      for (std::size_t i = 0; i < part.size(); ++i) ASSERT_NEAR(part[i], whole.Samples[first + i], 1e-5) << i;
    }
  }
}

// The shape stage runs again only when what it works from changes: a gain change reshapes
// only while silence is trimmed (the gain decides what is silence), and dither never.
TEST(ExactPipeline, ShapesAgainOnlyWhenWhatShapesChanges) {
  TExactPipeline pipeline = TExactPipeline::OpenBytes(LongFile());
  struct Row {
    const char* name;
    void (*change)(TExactRequest&);
    int shapes;
  };
  const Row rows[] = {
      {"the first", [](TExactRequest&) {}, 1},
      {"a gain change", [](TExactRequest& r) { r.Settings.GainStep = 10; }, 1},
      {"trimming", [](TExactRequest& r) { r.Shaping.TrimSilence = true; }, 2},
      {"a gain change while trimming", [](TExactRequest& r) { r.Settings.GainStep = 20; }, 3},
      {"dither while trimming", [](TExactRequest& r) { r.Settings.Dither = true; }, 3},
      {"a fade", [](TExactRequest& r) { r.Shaping.FadeInMilliseconds = 100; }, 4},
      {"a budget", [](TExactRequest& r) { r.MaxBytes = 2000; }, 5},
  };
  TExactRequest request = RequestFor(8000, 1);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    row.change(request);
    pipeline.Convert(request);
    EXPECT_EQ(pipeline.StageRuns().shapes, row.shapes);
    EXPECT_EQ(pipeline.StageRuns().resamples, row.shapes);
  }
}

// An MP3 cut short still declares its whole length (an estimate): a part that starts between
// its real end and that length holds nothing, and the real end is found, not the estimate's.
TEST(ExactPipeline, APartPastTheRealEndOfAnEstimatedLengthFindsTheEnd) {
  const Bytes whole = testsupport::WriteSound(SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 44100, 1,
                                              testsupport::Tone(300, 44100, 4, 0.5));
  const Bytes half(whole.begin(), whole.begin() + std::ptrdiff_t(whole.size() / 2));
  const exact::TDecodedSound real = exact::DecodeSoundBytes(half, {2000, 0});  // read from the start
  TExactPipeline pipeline = TExactPipeline::OpenBytes(half);
  ASSERT_GT(pipeline.Info().DeclaredFrames, real.FileFrames + 44100);
  TExactRequest request = RequestFor(8000, 1);
  request.Part = {real.FileFrames + 22050, UINT64_MAX};
  EXPECT_THROW(pipeline.Decoded(request), exact::DecodeError);
  EXPECT_EQ(pipeline.DecodedSoFar().FileFrames, real.FileFrames);
}
