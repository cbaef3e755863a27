// Whether MPEG audio frames lie in a file after a given byte: a run of frame headers, each
// where the frame before it ends, all of one version, layer and rate. libmpg123 ends quietly
// where it cannot get past damage, and counts no frames after that point either, so an MP3
// whose decoding stopped with such a run still ahead was cut short by damage; what may follow
// the last frame of a whole stream (an ID3v1 or APE tag, padding, a frame cut off) is no run.
#pragma once

#include <cstdint>

#include "riff/byte_source.h"

namespace exact {

// Looks at most at the 256 KiB after fromByte and the file's last 256 KiB, so a stop early
// in a huge file costs little to judge.
bool MpegFramesFollow(riff::ByteSource& source, std::uint64_t fromByte);

}  // namespace exact
