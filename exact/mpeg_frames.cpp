// The search for MPEG audio frames (see mpeg_frames.h).
#include "exact/mpeg_frames.h"

#include <algorithm>
#include <span>
#include <vector>

namespace exact {
namespace {

constexpr std::uint64_t WindowBytes = 256 * 1024;
// Headers in a row that count as frames (a stray 0xFFE bit pattern in a tag or in noise
// rarely leads to a second header where its frame would end, let alone to three more).
constexpr int HeadersInARun = 4;

// kbit/s by bit-rate index: MPEG-1 layers I, II, III; MPEG-2 and 2.5 layer I; layers II and III.
constexpr int Kbps[5][15] = {
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
};
constexpr int Mpeg1RatesHz[3] = {44100, 48000, 32000};

// The length of the frame whose header starts at h, or 0 when no valid header starts there
// (a free-format frame, whose length its header does not give, counts as none).
std::size_t FrameBytesAt(const std::uint8_t* h) {
  if (h[0] != 0xFF || (h[1] & 0xE0) != 0xE0) return 0;
  const int version = (h[1] >> 3) & 3;  // 3: MPEG-1, 2: MPEG-2, 0: MPEG-2.5
  const int layer = 4 - ((h[1] >> 1) & 3);
  const int bitrateIndex = h[2] >> 4;
  const int rateIndex = (h[2] >> 2) & 3;
  if (version == 1 || layer == 4 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) return 0;
  const bool mpeg1 = version == 3;
  const int table = mpeg1 ? layer - 1 : (layer == 1 ? 3 : 4);
  const long bitrate = Kbps[table][bitrateIndex] * 1000L;
  const long rate = Mpeg1RatesHz[rateIndex] >> (mpeg1 ? 0 : version == 2 ? 1 : 2);
  const long padding = (h[2] >> 1) & 1;
  if (layer == 1) return std::size_t((12 * bitrate / rate + padding) * 4);
  return std::size_t((layer == 3 && !mpeg1 ? 72 : 144) * bitrate / rate + padding);
}

bool HoldsARun(std::span<const std::uint8_t> bytes) {
  for (std::size_t at = 0; at + 4 <= bytes.size(); ++at) {
    std::size_t next = at;
    int headers = 0;
    while (next + 4 <= bytes.size() && headers < HeadersInARun) {
      const std::size_t frame = FrameBytesAt(&bytes[next]);
      // One stream: the same version, layer and rate as the first header.
      if (frame == 0 || bytes[next + 1] != bytes[at + 1] || (bytes[next + 2] & 0x0C) != (bytes[at + 2] & 0x0C)) break;
      ++headers;
      next += frame;
    }
    if (headers == HeadersInARun) return true;
  }
  return false;
}

bool RunIn(riff::ByteSource& source, std::uint64_t from, std::uint64_t to) {
  std::vector<std::uint8_t> bytes(std::size_t(to - from));
  bytes.resize(source.ReadAt(from, bytes));
  return HoldsARun(bytes);
}

}  // namespace

bool MpegFramesFollow(riff::ByteSource& source, std::uint64_t fromByte) {
  const std::uint64_t size = source.SizeInBytes();
  if (fromByte >= size) return false;
  if (size - fromByte <= 2 * WindowBytes) return RunIn(source, fromByte, size);
  return RunIn(source, fromByte, fromByte + WindowBytes) || RunIn(source, size - WindowBytes, size);
}

}  // namespace exact
