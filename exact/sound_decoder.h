// Decoding a sound file with libsndfile for the exact path, in two steps as libsndfile's
// own converter does: open (the header: format, rate, channels, declared length; nothing
// decoded), then read frames in order, mixed down to mono floats. Any container and
// encoding libsndfile reads, from memory or a regular file. It does not resample or judge
// the sound.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>

#include "exact/decode_error.h"
#include "exact/decode_limit.h"
#include "exact/decoded_sound.h"
#include "riff/byte_source.h"

namespace exact {

// An opened sound file. Move-only; one thread at a time (any number of decoders may work
// at once, each getting its own reasons).
class TSoundDecoder {
 public:
  // Opens path: a regular file only (a FIFO or device could block or never end). Throws
  // conversion::IoError with the system's text when it cannot be opened (a directory:
  // EISDIR), DecodeError (NotRegularFile) for a FIFO, device or socket, and what
  // Open(source) throws.
  static TSoundDecoder OpenFile(const std::filesystem::path& path);
  // Opens the sound in source (or bytes), which must outlive the decoder. Throws
  // DecodeError (decode_error.h: its kind says why; exact::texts::ErrorText words it) when
  // libsndfile cannot be loaded or cannot read the header, or it gives no rate or no
  // channel or a rate outside MinFileRateHz..MaxFileRateHz, before anything is decoded;
  // std::bad_alloc.
  static TSoundDecoder Open(riff::ByteSource& source);
  static TSoundDecoder OpenBytes(std::span<const std::uint8_t> bytes);

  TSoundDecoder(TSoundDecoder&&) noexcept;
  TSoundDecoder& operator=(TSoundDecoder&&) noexcept;
  ~TSoundDecoder();

  const TSoundInfo& Info() const;

  // Decodes on from where the last call stopped until sound.Samples holds wantedFrames (or
  // the file ends or fails), appending to it; then sets sound's Truncated, FileFrames,
  // Damaged, DamageReason and NonFiniteCount for what has been read so far. sound starts as a copy
  // of Info() with no samples, and is handed back on every call. Throws conversion::IoError
  // when a read of the file fails, std::bad_alloc.
  void ReadInto(TDecodedSound& sound, std::uint64_t wantedFrames);

  // Reads on from frame `frames` of the file: a seek where libsndfile can, else again from
  // the first frame, skipping `frames`. Throws conversion::IoError when a read fails.
  void RestartAt(std::uint64_t frames);

  // Moves to `frame` of the file through libsndfile's seek, without decoding what lies
  // before it (an MP3 decodes a little before it, as RestartAt's seek does). False when the
  // file cannot seek there or cannot be trusted to land on it (past its end, no seek,
  // Vorbis); the position is then unknown, and RestartAt gives a known one again.
  bool SeekFrame(std::uint64_t frame);
  // Decodes on into out as mono, up to out.size() frames; returns how many. Fewer: the
  // file ended or failed. Throws conversion::IoError when a read of the file fails.
  std::size_t ReadFrames(std::span<float> out);

 private:
  struct TState;
  explicit TSoundDecoder(std::unique_ptr<TState> state);
  static TSoundDecoder Opened(std::unique_ptr<TState> state);
  std::unique_ptr<TState> state_;
};

// Opens and decodes the sound in one go: at most FramesToDecode(limit, file rate) frames;
// Truncated is set when the file holds more. Throws what Open and ReadInto throw, and
// DecodeError when the sound holds no frame.
TDecodedSound DecodeSound(riff::ByteSource& source, const TDecodeLimit& limit = {});
TDecodedSound DecodeSoundBytes(std::span<const std::uint8_t> fileBytes,
                               const TDecodeLimit& limit = {});
TDecodedSound DecodeSoundFile(const std::filesystem::path& path, const TDecodeLimit& limit = {});

}  // namespace exact
