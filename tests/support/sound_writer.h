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
// frames. Throws std::runtime_error with libsndfile's reason when it cannot.
inline std::vector<std::uint8_t> WriteSound(int format, int rateHz, int channels,
                                            const std::vector<float>& interleaved) {
  MemoryFile file;
  SF_VIRTUAL_IO io = file.Io();
  SF_INFO info{};
  info.samplerate = rateHz;
  info.channels = channels;
  info.format = format;
  SNDFILE* sf = sf_open_virtual(&io, SFM_WRITE, &info, &file);
  if (!sf) throw std::runtime_error(std::string("cannot write fixture: ") + sf_strerror(nullptr));
  // Float data written as integers is scaled by full scale, as read back.
  sf_command(sf, SFC_SET_CLIPPING, nullptr, SF_TRUE);
  const sf_count_t frames = sf_count_t(interleaved.size() / std::size_t(channels));
  const sf_count_t written = sf_writef_float(sf, interleaved.data(), frames);
  sf_close(sf);
  if (written != frames) throw std::runtime_error("fixture written short");
  return std::move(file.bytes);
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
