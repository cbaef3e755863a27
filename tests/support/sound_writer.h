// Sound files written by libsndfile itself, in memory, for the exact path's tests: any
// container and encoding it writes, from interleaved float frames. Plus simple signals.
#pragma once

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

namespace testsupport {

// A growable file in memory behind libsndfile's virtual I/O.
class MemoryFile {
 public:
  std::vector<std::uint8_t> bytes;

  SF_VIRTUAL_IO Io() {
    return {
        [](void* u) -> sf_count_t { return sf_count_t(Self(u).bytes.size()); },
        [](sf_count_t offset, int whence, void* u) -> sf_count_t {
          MemoryFile& f = Self(u);
          const sf_count_t base =
              whence == SEEK_CUR ? f.position : whence == SEEK_END ? sf_count_t(f.bytes.size()) : 0;
          if (base + offset < 0) return -1;
          f.position = base + offset;
          return f.position;
        },
        [](void* out, sf_count_t count, void* u) -> sf_count_t {
          MemoryFile& f = Self(u);
          const sf_count_t size = sf_count_t(f.bytes.size());
          const sf_count_t got = std::max<sf_count_t>(0, std::min(count, size - f.position));
          if (got > 0) std::memcpy(out, f.bytes.data() + f.position, std::size_t(got));
          f.position += got;
          return got;
        },
        [](const void* in, sf_count_t count, void* u) -> sf_count_t {
          MemoryFile& f = Self(u);
          if (std::size_t(f.position + count) > f.bytes.size()) f.bytes.resize(std::size_t(f.position + count));
          std::memcpy(f.bytes.data() + f.position, in, std::size_t(count));
          f.position += count;
          return count;
        },
        [](void* u) -> sf_count_t { return Self(u).position; },
    };
  }

 private:
  static MemoryFile& Self(void* u) { return *static_cast<MemoryFile*>(u); }
  sf_count_t position = 0;
};

// The file libsndfile writes for format (SF_FORMAT_* major | subtype) from interleaved
// frames, with bitrateMode (SF_BITRATE_MODE_*) for a codec that has one, or its default.
// Throws std::runtime_error with libsndfile's reason when it cannot.
inline std::vector<std::uint8_t> WriteSound(int format, int rateHz, int channels,
                                            const std::vector<float>& interleaved, int bitrateMode = -1) {
  MemoryFile file;
  SF_VIRTUAL_IO io = file.Io();
  SF_INFO info{};
  info.samplerate = rateHz;
  info.channels = channels;
  info.format = format;
  SNDFILE* sf = sf_open_virtual(&io, SFM_WRITE, &info, &file);
  if (!sf) throw std::runtime_error(std::string("cannot write fixture: ") + sf_strerror(nullptr));
  if (bitrateMode >= 0) sf_command(sf, SFC_SET_BITRATE_MODE, &bitrateMode, sizeof bitrateMode);
  if (bitrateMode >= 0 && sf_command(sf, SFC_GET_BITRATE_MODE, nullptr, 0) != bitrateMode) {
    sf_close(sf);
    throw std::runtime_error("cannot set the fixture's bitrate mode");
  }
  // Float data written as integers is scaled by full scale, as read back.
  sf_command(sf, SFC_SET_CLIPPING, nullptr, SF_TRUE);
  const sf_count_t frames = sf_count_t(interleaved.size() / std::size_t(channels));
  const sf_count_t written = sf_writef_float(sf, interleaved.data(), frames);
  sf_close(sf);
  if (written != frames) throw std::runtime_error("fixture written short");
  return std::move(file.bytes);
}

// An MP3 of libsndfile's (MPEG-1 layer III, no ID3v2 tag) without its first frame, the
// Xing/Info frame that holds the stream's length: the file then declares only what the bit
// rate of its first sound frame suggests, as an MP3 from an encoder that writes no such
// frame does.
inline std::vector<std::uint8_t> WithoutMpegLengthTag(std::vector<std::uint8_t> mp3) {
  static constexpr int BitratesKbps[16] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
  static constexpr int RatesHz[4] = {44100, 48000, 32000, 0};
  if (mp3.size() < 40 || mp3[0] != 0xFF || (mp3[1] & 0xFE) != 0xFA) throw std::runtime_error("not an MPEG-1 layer III frame");
  const int bitrate = BitratesKbps[mp3[2] >> 4] * 1000;
  const int rate = RatesHz[(mp3[2] >> 2) & 3];
  if (bitrate == 0 || rate == 0) throw std::runtime_error("not a frame header");
  const std::size_t frameBytes = std::size_t(144 * bitrate / rate + ((mp3[2] >> 1) & 1));
  const std::size_t tagAt = 4 + ((mp3[3] >> 6) == 3 ? 17 : 32);  // after the side information
  const std::string tag(mp3.begin() + std::ptrdiff_t(tagAt), mp3.begin() + std::ptrdiff_t(tagAt + 4));
  if ((tag != "Xing" && tag != "Info") || frameBytes >= mp3.size()) throw std::runtime_error("no length frame");
  mp3.erase(mp3.begin(), mp3.begin() + std::ptrdiff_t(frameBytes));
  return mp3;
}

// bytes with one byte flipped (xor 0x5A) at `fraction` of their length: damage inside a file.
inline std::vector<std::uint8_t> Damaged(std::vector<std::uint8_t> bytes, double fraction) {
  bytes.at(std::size_t(double(bytes.size()) * fraction)) ^= 0x5A;
  return bytes;
}

// amplitude x sin(2 pi f t) for seconds at rateHz, in `channels` equal channels.
inline std::vector<float> Tone(double frequencyHz, int rateHz, double seconds, double amplitude,
                               int channels = 1) {
  const std::size_t frames = std::size_t(std::llround(seconds * rateHz));
  std::vector<float> samples(frames * std::size_t(channels));
  for (std::size_t i = 0; i < frames; ++i) {
    const float v = float(amplitude * std::sin(2 * std::numbers::pi * frequencyHz * double(i) / rateHz));
    for (int c = 0; c < channels; ++c) samples[i * std::size_t(channels) + std::size_t(c)] = v;
  }
  return samples;
}

}  // namespace testsupport
