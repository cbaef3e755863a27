// The libsndfile decoder of the exact path. libsndfile reads through its virtual I/O from a
// byte source, so memory, files, tests and the fuzzer all take the same road.
#include "exact/sound_decoder.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "conversion/conversion_error.h"
#include "exact/codec_libraries.h"
#include "riff/regular_file.h"

namespace exact {
namespace {

// The read position libsndfile's callbacks move over a byte source.
struct VirtualFile {
  riff::ByteSource& source;
  sf_count_t positionBytes = 0;
};

sf_count_t LengthOf(void* user) {
  return static_cast<sf_count_t>(static_cast<VirtualFile*>(user)->source.SizeInBytes());
}

sf_count_t SeekTo(sf_count_t offset, int whence, void* user) {
  auto* file = static_cast<VirtualFile*>(user);
  const sf_count_t size = static_cast<sf_count_t>(file->source.SizeInBytes());
  sf_count_t base = 0;
  if (whence == SEEK_CUR) base = file->positionBytes;
  else if (whence == SEEK_END) base = size;
  else if (whence != SEEK_SET) return -1;
  // No position before the start, and none that would overflow the sum.
  if ((offset > 0 && base > INT64_MAX - offset) || base + offset < 0) return -1;
  file->positionBytes = base + offset;
  return file->positionBytes;
}

sf_count_t ReadFrom(void* out, sf_count_t byteCount, void* user) {
  auto* file = static_cast<VirtualFile*>(user);
  if (byteCount <= 0) return 0;
  const std::size_t got = file->source.ReadAt(
      static_cast<std::uint64_t>(file->positionBytes),
      {static_cast<std::uint8_t*>(out), static_cast<std::size_t>(byteCount)});
  file->positionBytes += static_cast<sf_count_t>(got);
  return static_cast<sf_count_t>(got);
}

sf_count_t NoWrite(const void*, sf_count_t, void*) { return 0; }

sf_count_t PositionOf(void* user) { return static_cast<VirtualFile*>(user)->positionBytes; }

struct SndfileCloser {
  void operator()(SNDFILE* file) const { codecs::SndfileApi().close(file); }
};

std::string FormatInfoName(SNDFILE* file, int format) {
  SF_FORMAT_INFO info{};
  info.format = format;
  if (codecs::SndfileApi().command(file, SFC_GET_FORMAT_INFO, &info, sizeof info) != 0 || !info.name) return {};
  return info.name;
}

std::string FormatNameOf(SNDFILE* file, int format) {
  const std::string major = FormatInfoName(file, format & SF_FORMAT_TYPEMASK);
  const std::string subtype = FormatInfoName(file, format & SF_FORMAT_SUBMASK);
  if (major.empty() || subtype.empty()) return major.empty() ? subtype : major;
  return major + ", " + subtype;
}

// Bits per sample of the encodings that have a sample width; 0 for the rest (lossy codecs).
int BitsOf(int format) {
  switch (format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
    case SF_FORMAT_DPCM_8:
    case SF_FORMAT_ULAW:
    case SF_FORMAT_ALAW: return 8;
    case SF_FORMAT_DWVW_12: return 12;
    case SF_FORMAT_PCM_16:
    case SF_FORMAT_DPCM_16:
    case SF_FORMAT_DWVW_16:
    case SF_FORMAT_ALAC_16: return 16;
    case SF_FORMAT_ALAC_20: return 20;
    case SF_FORMAT_PCM_24:
    case SF_FORMAT_DWVW_24:
    case SF_FORMAT_ALAC_24: return 24;
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_ALAC_32:
    case SF_FORMAT_FLOAT: return 32;
    case SF_FORMAT_DOUBLE: return 64;
    default: return 0;
  }
}

// A float file may hold any value, NaN and infinity included: a non-finite sample reads as
// silence and a finite one stays within a range that no later sum can overflow.
constexpr double MaxSampleMagnitude = 1e6;

float MonoSample(const float* frame, int channels) {
  double sum = 0;
  for (int c = 0; c < channels; ++c) {
    if (std::isfinite(frame[c])) sum += frame[c];
  }
  return static_cast<float>(std::clamp(sum / channels, -MaxSampleMagnitude, MaxSampleMagnitude));
}

// Reads up to wantedFrames frames as mono; returns how many were read.
std::size_t ReadMono(SNDFILE* file, int channels, std::uint64_t wantedFrames,
                     std::vector<float>& mono) {
  // At most 4096 frames (and 256 KB) per read: libsndfile's FLAC reader gives up at a damaged
  // frame that it gets past when asked for fewer frames at a time.
  const std::size_t pieceFrames = std::clamp<std::size_t>(65536 / std::size_t(channels), 1, 4096);
  std::vector<float> piece(pieceFrames * channels);
  std::uint64_t done = 0;
  while (done < wantedFrames) {
    const auto ask = static_cast<sf_count_t>(std::min<std::uint64_t>(pieceFrames, wantedFrames - done));
    const sf_count_t got = codecs::SndfileApi().readf_float(file, piece.data(), ask);
    if (got <= 0) break;
    for (sf_count_t f = 0; f < got; ++f) mono.push_back(MonoSample(&piece[f * channels], channels));
    done += static_cast<std::uint64_t>(got);
    if (got < ask) break;
  }
  return static_cast<std::size_t>(done);
}

}  // namespace

TDecodedSound DecodeSound(riff::ByteSource& source, const TDecodeLimit& limit) {
  const codecs::Sndfile& sndfile = codecs::SndfileApi();
  VirtualFile virtualFile{source};
  SF_VIRTUAL_IO io{LengthOf, SeekTo, ReadFrom, NoWrite, PositionOf};
  SF_INFO info{};
  std::string openReason;
  std::unique_ptr<SNDFILE, SndfileCloser> file(codecs::OpenVirtual(io, info, &virtualFile, openReason));
  if (!file) throw DecodeError(DecodeErrorKind::Unreadable, openReason);
  if (info.samplerate <= 0 || info.channels <= 0) throw DecodeError(DecodeErrorKind::BadRateOrChannels);

  TDecodedSound sound;
  sound.FormatName = FormatNameOf(file.get(), info.format);
  sound.RateHz = static_cast<std::uint32_t>(info.samplerate);
  sound.Channels = info.channels;
  sound.Bits = BitsOf(info.format);

  const std::uint64_t wantedFrames = FramesToDecode(limit, sound.RateHz);
  // A declared length only reserves memory, and no more than the source's bytes could
  // hold; the frames really read decide.
  if (info.frames > 0) {
    sound.Samples.reserve(std::min({static_cast<std::uint64_t>(info.frames), wantedFrames,
                                    source.SizeInBytes()}));
  }
  const std::size_t read = ReadMono(file.get(), info.channels, wantedFrames, sound.Samples);
  if (read == wantedFrames) {
    // One frame more tells whether anything was left over.
    std::vector<float> spare;
    sound.Cut = ReadMono(file.get(), info.channels, 1, spare) == 1;
  }
  const std::uint64_t declared =
      info.frames > 0 && info.frames != SF_COUNT_MAX ? static_cast<std::uint64_t>(info.frames) : 0;
  sound.FileFrames = sound.Cut ? std::max<std::uint64_t>(declared, read + 1) : read;
  const bool failed = sndfile.error(file.get()) != SF_ERR_NO_ERROR;
  if (sound.Samples.empty()) {
    if (failed) throw DecodeError(DecodeErrorKind::Unreadable, sndfile.strerror(file.get()));
    throw DecodeError(DecodeErrorKind::NoFrames);
  }
  // A decoder that stops at damage says so only here: the frames before it are kept.
  if (failed && read < wantedFrames) sound.DamageReason = sndfile.strerror(file.get());
  return sound;
}

TDecodedSound DecodeSoundBytes(std::span<const std::uint8_t> fileBytes, const TDecodeLimit& limit) {
  riff::SpanSource source(fileBytes);
  return DecodeSound(source, limit);
}

TDecodedSound DecodeSoundFile(const std::filesystem::path& path, const TDecodeLimit& limit) {
  riff::RegularFile file = riff::RegularFile::Open(path.string());
  if (!file.IsOpen()) {
    // A FIFO, device or socket has no system reason; any other refusal has the system's.
    if (file.refusal() == riff::RegularFile::Refusal::NotRegular)
      throw DecodeError(DecodeErrorKind::NotRegularFile);
    conversion::ThrowIoError(file.errorNumber());
  }
  TDecodedSound sound = DecodeSound(file, limit);
  // libsndfile takes a failed read for the end of the file: the sound would be cut short
  // without a word.
  if (file.readErrorNumber() != 0) conversion::ThrowIoError(file.readErrorNumber());
  return sound;
}

}  // namespace exact
