#include "exact/sound_decoder.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <vector>

#include "conversion/conversion_error.h"
#include "conversion/digi_layout.h"
#include "exact/exact_texts.h"
#include "support/files.h"
#include "support/platform.h"
#include "support/scratch_dir.h"
#include "support/sound_writer.h"
#include "support/special_file.h"
#include "support/wav_builder.h"
#ifndef _WIN32
#include "support/bound_socket.h"
#endif

using exact::DecodeError;
using exact::DecodeSoundBytes;
using exact::TDecodedSound;
using testsupport::Bytes;

namespace {

// Channel c of every frame is the tone times (c + 1) / channels, so the mean of the
// channels is the tone times (channels + 1) / (2 channels).
std::vector<float> WeightedChannels(const std::vector<float>& mono, int channels) {
  std::vector<float> frames(mono.size() * std::size_t(channels));
  for (std::size_t i = 0; i < mono.size(); ++i) {
    for (int c = 0; c < channels; ++c) frames[i * channels + c] = mono[i] * float(c + 1) / float(channels);
  }
  return frames;
}

double Rms(const std::vector<float>& s) {
  double e = 0;
  for (const float v : s) e += double(v) * v;
  return std::sqrt(e / double(std::max<std::size_t>(s.size(), 1)));
}

// A source that records the furthest byte libsndfile asked for.
class WatchedSource final : public riff::ByteSource {
 public:
  explicit WatchedSource(std::span<const std::uint8_t> bytes) : inner_(bytes) {}
  std::uint64_t SizeInBytes() const override { return inner_.SizeInBytes(); }
  std::size_t ReadAt(std::uint64_t offsetBytes, std::span<std::uint8_t> out) override {
    furthestByte = std::max<std::uint64_t>(furthestByte, offsetBytes + out.size());
    return inner_.ReadAt(offsetBytes, out);
  }
  std::uint64_t furthestByte = 0;

 private:
  riff::SpanSource inner_;
};

}  // namespace

TEST(SoundDecoder, ReadsEveryFormatAndEncodingLibsndfileWrites) {
  struct Row {
    const char* name;
    int format;
    int rateHz;
    int channels;
    int bits;
    double precision;  // largest sample error; 0: a lossy codec, compared by loudness
  };
  const Row rows[] = {
      {"WAV 8-bit unsigned, 11025 Hz mono", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 11025, 1, 8, 1.0 / 128},
      {"WAV 16-bit, 22050 Hz stereo", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 22050, 2, 16, 1.0 / 16384},
      {"WAV 24-bit, 48000 Hz, 3 channels", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 48000, 3, 24, 1e-6},
      {"WAV 32-bit, 44100 Hz stereo", SF_FORMAT_WAV | SF_FORMAT_PCM_32, 44100, 2, 32, 1e-6},
      {"WAV 32-bit float, 96000 Hz mono", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 96000, 1, 32, 1e-6},
      {"WAV 64-bit float, 8000 Hz stereo", SF_FORMAT_WAV | SF_FORMAT_DOUBLE, 8000, 2, 64, 1e-6},
      {"WAVE_FORMAT_EXTENSIBLE 16-bit, 44100 Hz, 6 channels", SF_FORMAT_WAVEX | SF_FORMAT_PCM_16,
       44100, 6, 16, 1.0 / 16384},
      {"RF64 24-bit, 48000 Hz stereo", SF_FORMAT_RF64 | SF_FORMAT_PCM_24, 48000, 2, 24, 1e-6},
      {"AIFF 16-bit, 44100 Hz stereo", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, 44100, 2, 16, 1.0 / 16384},
      {"FLAC 16-bit, 16000 Hz mono", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 16000, 1, 16, 1.0 / 16384},
      {"FLAC 24-bit, 96000 Hz stereo", SF_FORMAT_FLAC | SF_FORMAT_PCM_24, 96000, 2, 24, 1e-6},
      {"Ogg Vorbis, 44100 Hz stereo", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 44100, 2, 0, 0},
      {"Ogg Opus, 48000 Hz stereo", SF_FORMAT_OGG | SF_FORMAT_OPUS, 48000, 2, 0, 0},
      {"MP3, 44100 Hz stereo", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 44100, 2, 0, 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::vector<float> tone = testsupport::Tone(440, row.rateHz, 0.5, 0.8);
    const Bytes file = testsupport::WriteSound(row.format, row.rateHz, row.channels,
                                               WeightedChannels(tone, row.channels));
    const TDecodedSound sound = DecodeSoundBytes(file);
    EXPECT_EQ(sound.RateHz, std::uint32_t(row.rateHz));
    EXPECT_EQ(sound.Channels, row.channels);
    EXPECT_EQ(sound.Bits, row.bits);
    EXPECT_FALSE(sound.Truncated);
    EXPECT_FALSE(sound.Damaged);  // a whole file is never called damaged
    EXPECT_EQ(sound.DamageReason, "");
    EXPECT_FALSE(sound.FormatName.empty());
    EXPECT_EQ(sound.FileFrames, sound.Samples.size());

    const float meanWeight = float(row.channels + 1) / float(2 * row.channels);
    std::vector<float> expected(tone.size());
    std::transform(tone.begin(), tone.end(), expected.begin(), [&](float v) { return v * meanWeight; });
    if (row.precision > 0) {
      ASSERT_EQ(sound.Samples.size(), tone.size());
      double worst = 0;
      for (std::size_t i = 0; i < tone.size(); ++i) worst = std::max(worst, std::fabs(double(sound.Samples[i]) - expected[i]));
      EXPECT_LE(worst, row.precision);
    } else {
      // Lossy codecs add encoder delay and padding and change the waveform: the length
      // within 10% and the loudness within 1 dB.
      EXPECT_NEAR(double(sound.Samples.size()), double(tone.size()), 0.1 * double(tone.size()));
      EXPECT_NEAR(20 * std::log10(Rms(sound.Samples) / Rms(expected)), 0.0, 1.0);
    }
  }
}

TEST(SoundDecoder, DecodesOnlyTheFramesTheOutputCanHold) {
  // 60 s at 8000 Hz, 16-bit mono; one level per byte at 8000 Hz holds about 8.2 s.
  const Bytes file = testsupport::WriteSound(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1,
                                             testsupport::Tone(300, 8000, 60, 0.5));
  const exact::TDecodeLimit limit{8000, 1};
  WatchedSource source(file);
  const TDecodedSound sound = exact::DecodeSound(source, limit);

  const std::uint64_t wanted = exact::FramesToDecode(limit, 8000);
  EXPECT_EQ(wanted, 65535u + 1 + exact::MarginLevels);
  EXPECT_EQ(sound.Samples.size(), wanted);
  EXPECT_TRUE(sound.Truncated);
  EXPECT_EQ(sound.FileFrames, 60u * 8000);
  EXPECT_NEAR(sound.DurationSeconds(), 60.0, 1e-9);
  // What libsndfile asked of the source: the header, the wanted frames and the one that
  // tells the cut, plus at most one buffer of its own; far from the 960 KB of the file.
  EXPECT_LE(source.furthestByte, 44 + 2 * (wanted + 1) + 64 * 1024);
  EXPECT_LT(source.furthestByte, file.size() / 4);
}

TEST(SoundDecoder, TheDefaultLimitHoldsTheLongestOutputOfAnyRate) {
  for (std::uint32_t rateHz : {2000u, 4000u, 8000u, 12000u}) {
    for (int digiType : {0, 1}) {
      EXPECT_GE(exact::FramesToDecode({}, 44100), exact::FramesToDecode({rateHz, digiType}, 44100));
    }
  }
}

// Whatever a limit holds, it never asks for more than 65535 bytes of DigiType 0 at 2000 Hz
// need: a TVC rate below the lowest cannot make a decode grow without bound.
TEST(SoundDecoder, NoLimitAsksForMoreThanTheLongestOutputAtTheLowestRate) {
  const exact::TDecodeLimit limits[] = {{1, 0}, {0, 0}, {1000, 1}, {2000, 0, 0xFFFFFFFF}, {2000, 7}};
  for (const std::uint32_t fileRateHz : {exact::MinFileRateHz, 44100u, exact::MaxFileRateHz}) {
    const std::uint64_t widest = exact::FramesToDecode({2000, 0, 65535}, fileRateHz);
    for (const exact::TDecodeLimit& limit : limits) {
      SCOPED_TRACE(std::to_string(limit.TvcRateHz) + " Hz, type " + std::to_string(limit.DigiType));
      EXPECT_LE(exact::FramesToDecode(limit, fileRateHz), widest);
    }
  }
  // 768 kHz: the most any open may decode, about 200 MB of floats.
  EXPECT_EQ(exact::FramesToDecode({}, exact::MaxFileRateHz), (conversion::MaxUncutLevels(0) + 1 + exact::MarginLevels) * 384);
}

namespace {

// An AIFF file of 16-bit mono frames whose COMM chunk gives the rate as the 80-bit float
// with this exponent and mantissa.
Bytes AiffWithRate(std::uint16_t exponent, std::uint64_t mantissa, std::uint32_t frames) {
  auto be16 = [](Bytes& b, std::uint32_t v) {
    b.push_back(std::uint8_t(v >> 8));
    b.push_back(std::uint8_t(v));
  };
  auto be32 = [&](Bytes& b, std::uint32_t v) {
    be16(b, v >> 16);
    be16(b, v & 0xFFFF);
  };
  Bytes comm;
  be16(comm, 1);
  be32(comm, frames);
  be16(comm, 16);
  be16(comm, exponent);
  be32(comm, std::uint32_t(mantissa >> 32));
  be32(comm, std::uint32_t(mantissa));
  Bytes ssnd(8, 0);  // offset and block size
  for (std::uint32_t i = 0; i < frames; ++i) be16(ssnd, (i * 97) & 0xFFFF);
  Bytes file;
  testsupport::PutId(file, "FORM");
  be32(file, std::uint32_t(4 + 8 + comm.size() + 8 + ssnd.size()));
  testsupport::PutId(file, "AIFF");
  testsupport::PutId(file, "COMM");
  be32(file, std::uint32_t(comm.size()));
  file.insert(file.end(), comm.begin(), comm.end());
  testsupport::PutId(file, "SSND");
  be32(file, std::uint32_t(ssnd.size()));
  file.insert(file.end(), ssnd.begin(), ssnd.end());
  return file;
}

}  // namespace

// A rate no sound is recorded at is refused when the file is opened, with the rate
// libsndfile read and the bound it crosses, before a frame is decoded: at 2147483647 Hz the
// decode limit would take the whole file and libsoxr would work for half a minute.
TEST(SoundDecoder, RefusesARateOutsideTheDecodedOnesBeforeDecodingAnything) {
  const Bytes frames16(2 * 268436, 0x11);  // 268436 16-bit frames
  struct Row {
    const char* name;
    Bytes file;
    std::uint32_t rateHz;
    std::uint32_t limitHz;  // 0: decoded
  };
  const Row rows[] = {
      {"WAV at 2147483647 Hz", testsupport::CanonicalWav(frames16, 1, 2147483647, 16), 2147483647, 768000},
      {"WAV at 768001 Hz", testsupport::CanonicalWav(frames16, 1, 768001, 16), 768001, 768000},
      {"WAV at 768000 Hz", testsupport::CanonicalWav(frames16, 1, 768000, 16), 768000, 0},
      {"WAV at 1000 Hz", testsupport::CanonicalWav(frames16, 1, 1000, 16), 1000, 0},
      {"WAV at 999 Hz", testsupport::CanonicalWav(frames16, 1, 999, 16), 999, 1000},
      {"AIFF at 8000 Hz", AiffWithRate(0x400B, 0xFA00000000000000, 1000), 8000, 0},
      // The rates libsndfile makes of an AIFF rate that is none.
      {"AIFF at 0 Hz", AiffWithRate(0, 0, 1000), 1, 1000},
      {"AIFF at 0.5 Hz", AiffWithRate(0x3FFE, 0x8000000000000000, 1000), 1, 1000},
      {"AIFF at NaN Hz", AiffWithRate(0x7FFF, 0xC000000000000000, 1000), 67108864, 768000},
      {"AIFF at infinite Hz", AiffWithRate(0x7FFF, 0x8000000000000000, 1000), 67108864, 768000},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    WatchedSource source(row.file);
    if (row.limitHz == 0) {
      EXPECT_EQ(exact::DecodeSound(source).RateHz, row.rateHz);
      continue;
    }
    try {
      exact::DecodeSound(source);
      ADD_FAILURE() << "decoded";
    } catch (const DecodeError& error) {
      EXPECT_EQ(error.Kind(), exact::DecodeErrorKind::RateOutOfBounds) << error.what();
      EXPECT_EQ(error.RateHz(), row.rateHz);
      EXPECT_EQ(error.LimitHz(), row.limitHz);
    }
    // The header and what libsndfile reads ahead, never the frames.
    EXPECT_LT(source.furthestByte, row.file.size() / 4);
  }
}

TEST(SoundDecoder, RefusesWhatLibsndfileCannotReadWithItsReason) {
  const Bytes wav = testsupport::WriteSound(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1,
                                            testsupport::Tone(300, 8000, 0.1, 0.5));
  const Bytes flac = testsupport::WriteSound(SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 8000, 1,
                                             testsupport::Tone(300, 8000, 0.1, 0.5));
  const Bytes unknownCodec = testsupport::UnknownCodecWav();
  const Bytes mp3 = testsupport::WriteSound(SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 44100, 1,
                                            testsupport::Tone(300, 44100, 0.5, 0.5));
  const std::string text = "Ez csak egy szöveg, nem hang.\n";
  using Kind = exact::DecodeErrorKind;
  struct Row {
    const char* name;
    Bytes bytes;
    Kind kind;
    bool saysWhy;  // libsndfile's reason is kept
  };
  const Row rows[] = {
      {"0 bytes", {}, Kind::Unreadable, true},
      {"not a sound file", Bytes(text.begin(), text.end()), Kind::Unreadable, true},
      {"WAV cut inside the RIFF header", Bytes(wav.begin(), wav.begin() + 8), Kind::Unreadable, true},
      {"WAV cut inside the fmt chunk", Bytes(wav.begin(), wav.begin() + 30), Kind::Unreadable, true},
      {"WAV cut before the data", Bytes(wav.begin(), wav.begin() + 44), Kind::NoFrames, false},
      {"FLAC cut inside the stream info", Bytes(flac.begin(), flac.begin() + 20), Kind::Unreadable, true},
      {"FLAC cut after the stream info", Bytes(flac.begin(), flac.begin() + 42), Kind::NoFrames, false},
      {"WAV of an unknown codec", unknownCodec, Kind::Unreadable, true},
      // libsndfile's "SF_INFO struct incomplete."
      {"WAV of rate 0", testsupport::CanonicalWav(Bytes(100, 0x80), 1, 0), Kind::BadRateOrChannels, false},
      // libsndfile's "not a regular file (possibly a pipe?)", false of any file read from memory
      {"MP3 cut after its first frame's header", Bytes(mp3.begin(), mp3.begin() + 16), Kind::Unreadable, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    try {
      DecodeSoundBytes(row.bytes);
      ADD_FAILURE() << "decoded";
    } catch (const DecodeError& error) {
      EXPECT_EQ(error.Kind(), row.kind) << error.what();
      EXPECT_EQ(!error.Reason().empty(), row.saysWhy) << error.what();
    }
  }
}

TEST(SoundDecoder, AWavCutInsideItsDataKeepsTheFramesItHolds) {
  const Bytes wav = testsupport::WriteSound(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1,
                                            testsupport::Tone(300, 8000, 0.1, 0.5));
  const TDecodedSound sound = DecodeSoundBytes(Bytes(wav.begin(), wav.begin() + 44 + 2 * 500));
  EXPECT_EQ(sound.Samples.size(), 500u);
  EXPECT_FALSE(sound.Truncated);
}

// libsndfile's FLAC reader skips a damaged frame (as silence) when read in small pieces; where
// it cannot go on, the frames before the damage are kept and the reason is told.
TEST(SoundDecoder, ADamagedFlacKeepsWhatCanBeReadAndSaysWhyItStopped) {
  const std::vector<float> tone = testsupport::Tone(440, 44100, 1.0, 0.5);
  const Bytes flac = testsupport::WriteSound(SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 44100, 1, tone);

  const TDecodedSound whole = DecodeSoundBytes(flac);
  EXPECT_FALSE(whole.Damaged);
  EXPECT_EQ(whole.DamageReason, "");

  const TDecodedSound skipped = DecodeSoundBytes(testsupport::Damaged(flac, 0.1));
  ASSERT_EQ(skipped.Samples.size(), tone.size());
  EXPECT_FALSE(skipped.Damaged);
  EXPECT_EQ(skipped.DamageReason, "");
  // The sound after the damaged frames is the file's own.
  for (std::size_t i = tone.size() - 10000; i < tone.size(); ++i) ASSERT_NEAR(skipped.Samples[i], tone[i], 1e-3) << i;

  const TDecodedSound stopped = DecodeSoundBytes(testsupport::Damaged(flac, 0.5));
  EXPECT_GT(stopped.Samples.size(), 0u);
  EXPECT_LT(stopped.Samples.size(), tone.size());
  EXPECT_EQ(stopped.FileFrames, stopped.Samples.size());
  EXPECT_FALSE(stopped.Truncated);
  EXPECT_TRUE(stopped.Damaged);
  EXPECT_NE(stopped.DamageReason, "");
  EXPECT_EQ(exact::texts::DamagedSoundWarning(stopped),
            "Figyelem: a fájl sérült, belőle " +
                exact::texts::DecimalText(double(stopped.Samples.size()) / 44100, 2) +
                " s hang olvasható be. A libsndfile válasza: " + stopped.DamageReason);
}

TEST(SoundDecoder, FloatSamplesThatAreNotNumbersReadAsSilence) {
  const std::vector<float> frames{0.5f, NAN, INFINITY, -INFINITY, -0.25f};
  const TDecodedSound sound =
      DecodeSoundBytes(testsupport::WriteSound(SF_FORMAT_WAV | SF_FORMAT_FLOAT, 8000, 1, frames));
  EXPECT_EQ(sound.Samples, (std::vector<float>{0.5f, 0, 0, 0, -0.25f}));
  EXPECT_EQ(sound.NonFiniteCount, 3u);
}

// libmpg123, libvorbis and libopus end quietly at damage inside the file: libsndfile then
// reports no error and gives fewer frames than the file declares. That shortfall is damage
// (for an MP3 when it is over a second), and so is an MP3 whose decoding stops with frames
// of it still ahead in the file. An MP3 without a length tag declares only an estimate
// from its first frame's bit rate, too long or too short: it is read whole all the same.
TEST(SoundDecoder, ALossyFileThatEndsShortOfItsLengthIsDamaged) {
  // Bytes from `fraction` of the file on are overwritten with `count` copies of `value`.
  auto overwritten = [](Bytes file, double fraction, std::size_t count, std::uint8_t value) {
    const std::size_t at = std::size_t(double(file.size()) * fraction);
    std::fill_n(file.begin() + std::ptrdiff_t(at), std::min(count, file.size() - at), value);
    return file;
  };
  auto followedBy = [](Bytes file, const Bytes& tail) {
    file.insert(file.end(), tail.begin(), tail.end());
    return file;
  };
  constexpr int Mp3 = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
  const std::vector<float> tone = testsupport::Tone(440, 44100, 6.0, 0.5);
  // 1.5 s of silence, then noise: a variable bit rate that starts at its lowest.
  std::vector<float> quietThenLoud(tone.size(), 0.0f);
  std::uint32_t seed = 1;
  for (std::size_t i = 44100 * 3 / 2; i < quietThenLoud.size(); ++i) {
    seed = seed * 1664525u + 1013904223u;
    quietThenLoud[i] = float(seed >> 8) / float(1u << 24) - 0.5f;
  }
  struct Row {
    const char* name;
    Bytes whole;
    int rateHz;
    double fraction;
    std::size_t count;
    std::uint8_t value;
  };
  const Row rows[] = {
      {"MP3", testsupport::WriteSound(Mp3, 44100, 1, tone), 44100, 0.4, 200, 0xFF},
      {"MP3, variable bit rate, no length tag, estimated too short",
       testsupport::WithoutMpegLengthTag(testsupport::WriteSound(Mp3, 44100, 1, tone, SF_BITRATE_MODE_VARIABLE)),
       44100, 0.4, 200, 0xFF},
      {"MP3, variable bit rate, no length tag, estimated too long",
       testsupport::WithoutMpegLengthTag(
           testsupport::WriteSound(Mp3, 44100, 1, quietThenLoud, SF_BITRATE_MODE_VARIABLE)),
       44100, 0.6, 200, 0xFF},
      {"Ogg Vorbis", testsupport::WriteSound(SF_FORMAT_OGG | SF_FORMAT_VORBIS, 44100, 1, tone), 44100, 0.7, 20, 0x00},
      {"Ogg Opus",
       testsupport::WriteSound(SF_FORMAT_OGG | SF_FORMAT_OPUS, 48000, 1, testsupport::Tone(440, 48000, 6.0, 0.5)),
       48000, 0.4, 200, 0x00},
  };
  // What may follow an MP3's last frame without being sound: an ID3v1 tag, padding.
  Bytes id3v1(128, 0);
  std::copy_n("TAG", 3, id3v1.begin());
  const Bytes padding(4096, 0);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const TDecodedSound whole = DecodeSoundBytes(row.whole);
    EXPECT_FALSE(whole.Damaged);
    EXPECT_GE(whole.Samples.size(), std::size_t(6 * row.rateHz));
    EXPECT_EQ(whole.FileFrames, whole.Samples.size());
    if (row.whole[0] == 0xFF) {
      for (const Bytes& tail : {id3v1, padding}) {
        const TDecodedSound tagged = DecodeSoundBytes(followedBy(row.whole, tail));
        EXPECT_FALSE(tagged.Damaged);
        EXPECT_EQ(tagged.Samples.size(), whole.Samples.size());
      }
    }

    const TDecodedSound sound = DecodeSoundBytes(overwritten(row.whole, row.fraction, row.count, row.value));

    EXPECT_TRUE(sound.Damaged);
    EXPECT_EQ(sound.DamageReason, "");
    EXPECT_GT(sound.Samples.size(), 0u);
    EXPECT_LT(sound.Samples.size(), whole.Samples.size());
    EXPECT_EQ(sound.FileFrames, sound.Samples.size());
    const std::string warning = exact::texts::DamagedSoundWarning(sound);
    EXPECT_EQ(warning.rfind("Figyelem: a fájl sérült, belőle ", 0), 0u) << warning;
    EXPECT_TRUE(warning.ends_with(" s hang olvasható be.")) << warning;
  }
}

TEST(SoundDecoder, OpensRegularFilesOnly) {
  testsupport::ScratchDir dir;
  const std::filesystem::path fifo = testsupport::NotRegularFile(dir.path(), "pipe.wav");
  struct Row {
    const char* name;
    std::filesystem::path path;
    int errorNumber;  // 0: refused as not a regular file, else the system's reason
  };
  std::vector<Row> rows = {
      {"a FIFO, without waiting for a writer", fifo, 0},
      {"a device", testsupport::platform::kDevicePath, 0},
      {"a folder", dir.path(), EISDIR},
      {"nothing there", dir.path() / "missing.wav", ENOENT},
  };
#ifndef _WIN32
  // Only POSIX has sockets in the file system.
  const std::filesystem::path socketPath = dir.path() / "sock.wav";
  const testsupport::BoundSocket socket(socketPath);
  ASSERT_TRUE(socket.Bound());
  rows.push_back({"a socket, which cannot be opened", socketPath, 0});
#endif
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    try {
      exact::DecodeSoundFile(row.path);
      ADD_FAILURE() << "decoded";
    } catch (const DecodeError& error) {
      EXPECT_EQ(row.errorNumber, 0) << error.what();
      EXPECT_EQ(error.Kind(), exact::DecodeErrorKind::NotRegularFile);
    } catch (const conversion::IoError& error) {
      EXPECT_EQ(error.what(), std::string(std::strerror(row.errorNumber)));
    }
  }

  const Bytes wav = testsupport::WriteSound(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1,
                                            testsupport::Tone(300, 8000, 0.1, 0.5));
  const std::filesystem::path path = dir.path() / "tone.wav";
  testsupport::WriteBytes(path, wav);
  EXPECT_EQ(exact::DecodeSoundFile(path).Samples, DecodeSoundBytes(wav).Samples);
}

TEST(SoundDecoder, SeekingToAFrameReadsWhatReadingUpToItGives) {
  struct Row {
    const char* name;
    int format;
  };
  const Row rows[] = {
      {"WAV 16-bit", SF_FORMAT_WAV | SF_FORMAT_PCM_16},
      {"FLAC 16-bit", SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
      {"MP3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III},
  };
  const std::vector<float> stereo = WeightedChannels(testsupport::Tone(440, 44100, 3.0, 0.5), 2);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Bytes file = testsupport::WriteSound(row.format, 44100, 2, stereo);
    exact::TSoundDecoder whole = exact::TSoundDecoder::OpenBytes(file);
    std::vector<float> fromStart(100000);
    ASSERT_EQ(whole.ReadFrames(fromStart), fromStart.size());

    exact::TSoundDecoder seeking = exact::TSoundDecoder::OpenBytes(file);
    for (const std::uint64_t frame : {77777u, 1234u}) {  // forward and back again
      ASSERT_TRUE(seeking.SeekFrame(frame));
      std::vector<float> got(10000);
      ASSERT_EQ(seeking.ReadFrames(got), got.size());
      for (std::size_t i = 0; i < got.size(); ++i) ASSERT_EQ(got[i], fromStart[frame + i]) << frame + i;
    }
  }
}

TEST(SoundDecoder, ASeekPastTheEndIsRefusedAndARestartReadsAgain) {
  const Bytes file = testsupport::WriteSound(SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 8000, 1,
                                             testsupport::Tone(300, 8000, 1.0, 0.5));
  exact::TSoundDecoder decoder = exact::TSoundDecoder::OpenBytes(file);
  EXPECT_FALSE(decoder.SeekFrame(9000));
  decoder.RestartAt(0);
  std::vector<float> frames(9000);
  EXPECT_EQ(decoder.ReadFrames(frames), 8000u);
}
