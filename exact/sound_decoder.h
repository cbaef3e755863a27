// Decoding a sound file with libsndfile for the exact path: any container and encoding it
// reads, from memory or a regular file, mixed down to mono floats, and never more frames
// than the decode limit asks for. It does not resample or judge the sound.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>

#include "exact/decode_limit.h"
#include "exact/decoded_sound.h"
#include "riff/byte_source.h"

namespace exact {

// A sound the exact path refuses. what() is the Hungarian sentence for the user, with
// libsndfile's own reason in it when libsndfile gave one.
class DecodeError : public std::runtime_error {
 public:
  explicit DecodeError(const std::string& sentence) : std::runtime_error(sentence) {}
};

// Decodes the sound in source: at most FramesToDecode(limit, file rate) frames, each the
// mean of its channels; Cut is set when the source holds more. Throws DecodeError when
// libsndfile cannot read it or it holds no frame; std::runtime_error when libsndfile cannot
// be loaded; std::bad_alloc. The source is read only during the call, from the calling
// thread.
TDecodedSound DecodeSound(riff::ByteSource& source, const TDecodeLimit& limit = {});
TDecodedSound DecodeSoundBytes(std::span<const std::uint8_t> fileBytes,
                               const TDecodeLimit& limit = {});

// Opens path (a regular file only: a FIFO or device could block or never end) and decodes
// it as DecodeSound does. Throws conversion::IoError with the system's text when it cannot
// be opened (a directory: EISDIR) or a read fails, DecodeError for a FIFO, device or socket
// and for what DecodeSound refuses.
TDecodedSound DecodeSoundFile(const std::filesystem::path& path, const TDecodeLimit& limit = {});

}  // namespace exact
