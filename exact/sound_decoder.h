// Decoding a sound file with libsndfile for the exact path: any container and encoding it
// reads, from memory or a regular file, mixed down to mono floats, and never more frames
// than the decode limit asks for. It does not resample or judge the sound.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

#include "exact/decode_error.h"
#include "exact/decode_limit.h"
#include "exact/decoded_sound.h"
#include "riff/byte_source.h"

namespace exact {

// Decodes the sound in source: at most FramesToDecode(limit, file rate) frames, each the
// mean of its channels; Cut is set when the source holds more. Throws DecodeError
// (decode_error.h: its kind says why; exact::texts::ErrorText words it) when libsndfile
// cannot read it, it holds no frame, or libsndfile cannot be loaded; std::bad_alloc. The
// source is read only during the call, from the calling thread; any number of threads may
// decode at once, each getting its own reasons.
TDecodedSound DecodeSound(riff::ByteSource& source, const TDecodeLimit& limit = {});
TDecodedSound DecodeSoundBytes(std::span<const std::uint8_t> fileBytes,
                               const TDecodeLimit& limit = {});

// Opens path (a regular file only: a FIFO or device could block or never end) and decodes
// it as DecodeSound does. Throws conversion::IoError with the system's text when it cannot
// be opened (a directory: EISDIR) or a read fails, DecodeError (NotRegularFile) for a FIFO,
// device or socket, and for what DecodeSound refuses.
TDecodedSound DecodeSoundFile(const std::filesystem::path& path, const TDecodeLimit& limit = {});

}  // namespace exact
