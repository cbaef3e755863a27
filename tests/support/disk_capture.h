// Reads what SDL's "disk" audio driver writes (interleaved signed 16-bit stereo) while
// the file grows: skips the leading silence and never keeps more than it is asked for,
// because the driver writes without pause.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

namespace testsupport {

class DiskCaptureReader {
 public:
  explicit DiskCaptureReader(std::filesystem::path path) : path_(std::move(path)) {}

  // The interleaved frames from the first non-silent one on, up to frameCount frames.
  const std::vector<std::int16_t>& SoundAfterSilence(std::size_t frameCount) {
    std::ifstream in(path_, std::ios::binary);
    if (!in) return sound_;
    in.seekg(std::streamoff(readBytes_));
    std::int16_t frame[2];
    while (sound_.size() < frameCount * 2 && in.read(reinterpret_cast<char*>(frame), sizeof frame)) {
      readBytes_ += sizeof frame;
      if (sound_.empty() && frame[0] == 0 && frame[1] == 0) continue;
      sound_.push_back(frame[0]);
      sound_.push_back(frame[1]);
    }
    return sound_;
  }

 private:
  std::filesystem::path path_;
  std::size_t readBytes_ = 0;
  std::vector<std::int16_t> sound_;
};

}  // namespace testsupport
