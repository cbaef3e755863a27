// The libsndfile decoder of the exact path. libsndfile reads through its virtual I/O from a
// byte source, so memory, files, tests and the fuzzer all take the same road.
#include "exact/sound_decoder.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "conversion/conversion_error.h"
#include "exact/codec_libraries.h"
#include "exact/mono_mixdown.h"
#include "exact/mpeg_frames.h"
#include "riff/regular_file.h"
#include "riff/utf8_path.h"

namespace exact {
namespace {

// The read position libsndfile's callbacks move over a byte source.
struct VirtualFile {
  riff::ByteSource* source = nullptr;
  sf_count_t positionBytes = 0;
};

sf_count_t LengthOf(void* user) {
  return static_cast<sf_count_t>(static_cast<VirtualFile*>(user)->source->SizeInBytes());
}

sf_count_t SeekTo(sf_count_t offset, int whence, void* user) {
  auto* file = static_cast<VirtualFile*>(user);
  const sf_count_t size = static_cast<sf_count_t>(file->source->SizeInBytes());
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
  const std::size_t got = file->source->ReadAt(
      static_cast<std::uint64_t>(file->positionBytes),
      {static_cast<std::uint8_t*>(out), static_cast<std::size_t>(byteCount)});
  file->positionBytes += static_cast<sf_count_t>(got);
  return static_cast<sf_count_t>(got);
}

sf_count_t NoWrite(const void*, sf_count_t, void*) { return 0; }

sf_count_t PositionOf(void* user) { return static_cast<VirtualFile*>(user)->positionBytes; }

// The most frames ReadInto reserves ahead of reading them (64 MiB of floats).
constexpr std::uint64_t MaxReservedFrames = std::uint64_t(1) << 24;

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

// Frames per read: at most 4096 (and 256 KB): libsndfile's FLAC reader gives up at a damaged
// frame that it gets past when asked for fewer frames at a time.
std::size_t PieceFramesFor(int channels) {
  return std::clamp<std::size_t>(65536 / std::size_t(channels), 1, 4096);
}

// Frames an MP3 seek lands before its frame: eight of the format's longest frames.
constexpr std::uint64_t MpegSeekPrerollFrames = 8 * 1152;

}  // namespace

struct TSoundDecoder::TState {
  std::optional<riff::RegularFile> ownFile;  // when opened from a path
  std::optional<riff::SpanSource> ownSpan;   // when opened from bytes
  VirtualFile virtualFile;
  SF_VIRTUAL_IO io{LengthOf, SeekTo, ReadFrom, NoWrite, PositionOf};
  std::unique_ptr<SNDFILE, SndfileCloser> file;
  TSoundInfo info;
  int format = 0;  // libsndfile's SF_FORMAT_* of the file
  std::vector<float> piece;
  std::uint64_t position = 0;  // frames taken from libsndfile since the first frame
  std::optional<float> spare;  // a frame read past a limit to learn that there is more
  bool ended = false;          // a read gave fewer frames than asked
  bool failed = false;         // ... and libsndfile reported an error
  std::string failure;         // libsndfile's reason, when it has one that tells something
  bool framesAhead = false;    // ... and an MP3's frames lie in the file past where it ended
  std::uint64_t nonFinite = 0;
  std::uint64_t shortfallAllowed = 0;  // frames the decode may end short of the declared length
  std::optional<std::uint64_t> soughtFrame;  // the reads start where a seek landed, at this frame

  // Opens libsndfile on the source from its first byte; returns its view of the header.
  SF_INFO OpenSndfile() {
    virtualFile.positionBytes = 0;
    file.reset();
    SF_INFO sfInfo{};
    std::string reason;
    file.reset(codecs::OpenVirtual(io, sfInfo, &virtualFile, reason));
    if (!file) throw DecodeError::Unreadable(reason);
    ReadsFrom(0);
    return sfInfo;
  }

  // Opens the file again and reads past its first `frames` frames.
  void SkipFromStart(std::uint64_t frames) {
    OpenSndfile();
    for (std::uint64_t done = 0; done < frames && !ended;) done += ReadPiece(frames - done);
    ThrowOnReadError();
  }

  // The reads' state afresh at frame.
  void ReadsFrom(std::uint64_t frame) {
    soughtFrame.reset();
    position = frame;
    spare.reset();
    ended = failed = framesAhead = false;
    failure.clear();
    nonFinite = 0;
  }

  // Moves to frame with libsndfile's seek, starting the reads' state afresh there; false
  // when libsndfile cannot, or cannot be trusted to land on the frame.
  bool SeekToFrame(std::uint64_t frame) {
    const int container = format & SF_FORMAT_TYPEMASK;
    // libsndfile's Vorbis seek can land a block away from the frame asked for (near a
    // stream's end, for one), which nothing after it can tell.
    if (container == SF_FORMAT_OGG && (format & SF_FORMAT_SUBMASK) == SF_FORMAT_VORBIS) return false;
    // After a seek, an MP3 decoder gives silence until its bit reservoir has filled again
    // (two or three of its frames): land before the frame and decode up to it.
    const std::uint64_t preroll = container == SF_FORMAT_MPEG ? std::min(frame, MpegSeekPrerollFrames) : 0;
    if (frame > std::uint64_t(SF_COUNT_MAX)) return false;
    const auto target = static_cast<sf_count_t>(frame - preroll);
    if (codecs::SndfileApi().seek(file.get(), target, SEEK_SET) != target) return false;
    ReadsFrom(frame - preroll);
    for (std::uint64_t done = 0; done < preroll && !ended;) done += ReadPiece(preroll - done);
    return true;
  }

  // One read of up to `frames` frames into piece; returns the frames read.
  std::size_t ReadPiece(std::uint64_t frames) {
    const codecs::Sndfile& sndfile = codecs::SndfileApi();
    const auto ask = static_cast<sf_count_t>(std::min<std::uint64_t>(frames, PieceFramesFor(info.Channels)));
    const sf_count_t got = sndfile.readf_float(file.get(), piece.data(), ask);
    const std::size_t read = got > 0 ? static_cast<std::size_t>(got) : 0;
    position += read;
    if (read < static_cast<std::size_t>(ask)) {
      ended = true;
      // A decoder that stops at damage says so only here.
      if (sndfile.error(file.get()) != SF_ERR_NO_ERROR) {
        failed = true;
        failure = TellingReason(sndfile.strerror(file.get()));
      } else if ((format & SF_FORMAT_TYPEMASK) == SF_FORMAT_MPEG) {
        framesAhead = MpegFramesFollow(*virtualFile.source, std::uint64_t(virtualFile.positionBytes));
      }
    }
    return read;
  }

  // Reads up to `frames` frames as mono onto the end of mono.
  void ReadMono(std::uint64_t frames, std::vector<float>& mono) {
    for (std::uint64_t done = 0; done < frames && !ended;) {
      const std::size_t got = ReadPiece(frames - done);
      const std::size_t at = mono.size();
      mono.resize(at + got);
      nonFinite += MixDown({piece.data(), got * std::size_t(info.Channels)}, info.Channels, mono.data() + at);
      done += got;
    }
  }

  // Decoding stopped at damage: libsndfile said so, or the decoder ended without a word
  // (libmpg123, libvorbis and libopus give up quietly) before the length the header declares
  // or, for an MP3, with frames still ahead (libmpg123 counts none past damage either).
  bool Damaged() const {
    return failed ||
           (ended && (framesAhead || (info.DeclaredFrames > 0 && position + shortfallAllowed < info.DeclaredFrames)));
  }

  void ThrowOnReadError() const {
    if (ownFile && ownFile->readErrorNumber() != 0) conversion::ThrowIoError(ownFile->readErrorNumber());
  }
};

TSoundDecoder::TSoundDecoder(std::unique_ptr<TState> state) : state_(std::move(state)) {}
TSoundDecoder::TSoundDecoder(TSoundDecoder&&) noexcept = default;
TSoundDecoder& TSoundDecoder::operator=(TSoundDecoder&&) noexcept = default;
TSoundDecoder::~TSoundDecoder() = default;

TSoundDecoder TSoundDecoder::Open(riff::ByteSource& source) {
  auto state = std::make_unique<TState>();
  state->virtualFile.source = &source;
  return Opened(std::move(state));
}

TSoundDecoder TSoundDecoder::OpenBytes(std::span<const std::uint8_t> bytes) {
  auto state = std::make_unique<TState>();
  state->virtualFile.source = &state->ownSpan.emplace(bytes);
  return Opened(std::move(state));
}

TSoundDecoder TSoundDecoder::OpenFile(const std::filesystem::path& path) {
  auto state = std::make_unique<TState>();
  riff::RegularFile& file = state->ownFile.emplace(riff::RegularFile::Open(riff::Utf8Of(path)));
  if (!file.IsOpen()) {
    // A FIFO, device or socket has no system reason; any other refusal has the system's.
    if (file.refusal() == riff::RegularFile::Refusal::NotRegular)
      throw DecodeError(DecodeErrorKind::NotRegularFile);
    conversion::ThrowIoError(file.errorNumber());
  }
  state->virtualFile.source = &file;
  return Opened(std::move(state));
}

TSoundDecoder TSoundDecoder::Opened(std::unique_ptr<TState> state) {
  const SF_INFO sfInfo = state->OpenSndfile();
  if (sfInfo.samplerate <= 0 || sfInfo.channels <= 0) throw DecodeError(DecodeErrorKind::BadRateOrChannels);
  const auto rateHz = static_cast<std::uint32_t>(sfInfo.samplerate);
  if (rateHz > MaxFileRateHz) throw DecodeError::RateOutOfBounds(rateHz, MaxFileRateHz);
  if (rateHz < MinFileRateHz) throw DecodeError::RateOutOfBounds(rateHz, MinFileRateHz);

  TSoundInfo& info = state->info;
  info.FormatName = FormatNameOf(state->file.get(), sfInfo.format);
  info.RateHz = rateHz;
  info.Channels = sfInfo.channels;
  info.Bits = BitsOf(sfInfo.format);
  state->format = sfInfo.format;
  if (sfInfo.frames > 0 && sfInfo.frames != SF_COUNT_MAX) info.DeclaredFrames = static_cast<std::uint64_t>(sfInfo.frames);
  // An MP3 without a length tag has its frames counted at the open (mpeg_length.h); should
  // that fail it declares only what its bit rate suggests.
  state->shortfallAllowed = (sfInfo.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_MPEG ? rateHz : 0;
  state->piece.resize(PieceFramesFor(info.Channels) * std::size_t(info.Channels));
  return TSoundDecoder(std::move(state));
}

const TSoundInfo& TSoundDecoder::Info() const { return state_->info; }

void TSoundDecoder::RestartAt(std::uint64_t frames) {
  TState& s = *state_;
  if (frames > 0 && s.SeekToFrame(frames)) {
    s.soughtFrame = frames;
    return;
  }
  // No seek (a format or a file that cannot, a frame past the end): from the first frame
  // on, reading past the frames before.
  s.SkipFromStart(frames);
}

bool TSoundDecoder::SeekFrame(std::uint64_t frame) { return state_->SeekToFrame(frame); }

std::size_t TSoundDecoder::ReadFrames(std::span<float> out) {
  TState& s = *state_;
  std::size_t done = 0;
  if (!out.empty() && s.spare) {
    out[done++] = *s.spare;
    s.spare.reset();
  }
  while (done < out.size() && !s.ended) {
    const std::size_t got = s.ReadPiece(out.size() - done);
    s.nonFinite += MixDown({s.piece.data(), got * std::size_t(s.info.Channels)}, s.info.Channels, out.data() + done);
    done += got;
  }
  s.ThrowOnReadError();
  return done;
}

void TSoundDecoder::ReadInto(TDecodedSound& sound, std::uint64_t wantedFrames) {
  TState& s = *state_;
  if (sound.Samples.size() < wantedFrames && s.spare) {
    sound.Samples.push_back(*s.spare);
    s.spare.reset();
  }
  if (sound.Samples.size() < wantedFrames) {
    // Room for what the file says it holds, so the samples are not copied as they grow;
    // bounded, since a header may declare any length (what is reserved is not touched).
    const std::uint64_t declared = s.info.DeclaredFrames;
    if (declared > 0)
      sound.Samples.reserve(std::min<std::uint64_t>({wantedFrames, declared + 1, MaxReservedFrames}));
    s.ReadMono(wantedFrames - sound.Samples.size(), sound.Samples);
  }
  if (sound.Samples.size() >= wantedFrames && !s.ended && !s.spare) {
    // One frame more tells whether anything is left over; it is kept for a later call.
    std::vector<float> one;
    s.ReadMono(1, one);
    if (!one.empty()) s.spare = one.front();
  }
  s.ThrowOnReadError();

  sound.Truncated = s.spare.has_value();
  const std::uint64_t declared = s.info.DeclaredFrames;
  sound.FileFrames = sound.Truncated ? std::max(declared, s.position) : s.position;
  sound.NonFiniteCount = s.nonFinite;
  sound.Damaged = s.Damaged();
  sound.DamageReason = s.failure;
  if (sound.Samples.empty() && s.ended) {
    if (s.soughtFrame) {
      // A seek that lands on nothing may have trusted a length the header only estimates
      // (an MP3's), and where the sound really ends is not known: reading up to the frame
      // from the start finds it.
      s.SkipFromStart(*s.soughtFrame);
      ReadInto(sound, wantedFrames);
      return;
    }
    if (s.failed) throw DecodeError(DecodeErrorKind::Unreadable, s.failure);
    throw DecodeError(DecodeErrorKind::NoFrames);
  }
}

TDecodedSound DecodeSound(riff::ByteSource& source, const TDecodeLimit& limit) {
  TSoundDecoder decoder = TSoundDecoder::Open(source);
  TDecodedSound sound = NothingDecodedOf(decoder.Info());
  decoder.ReadInto(sound, FramesToDecode(limit, sound.RateHz));
  return sound;
}

TDecodedSound DecodeSoundBytes(std::span<const std::uint8_t> fileBytes, const TDecodeLimit& limit) {
  riff::SpanSource source(fileBytes);
  return DecodeSound(source, limit);
}

TDecodedSound DecodeSoundFile(const std::filesystem::path& path, const TDecodeLimit& limit) {
  TSoundDecoder decoder = TSoundDecoder::OpenFile(path);
  TDecodedSound sound = NothingDecodedOf(decoder.Info());
  decoder.ReadInto(sound, FramesToDecode(limit, sound.RateHz));
  return sound;
}

}  // namespace exact
