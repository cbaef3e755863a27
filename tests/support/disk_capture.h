// Reads what SDL's "disk" audio driver writes (interleaved signed 16-bit stereo) while
// the file grows: skips the leading silence and never keeps more than it is asked for,
// because the driver writes without pause.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace testsupport {

class DiskCaptureReader {
 public:
  explicit DiskCaptureReader(std::filesystem::path path) : path_(std::move(path)) {}

  // The interleaved frames from the first non-silent one on, up to frameCount frames.
  const std::vector<std::int16_t>& SoundAfterSilence(std::size_t frameCount);
  // The same once frameCount frames are there, or what came within about ten seconds: a
  // bounded wait, since how fast the driver writes is not what a test checks.
  std::vector<std::int16_t> WaitForSound(std::size_t frameCount);

 private:
  std::filesystem::path path_;
  std::size_t readBytes_ = 0;
  std::vector<std::int16_t> sound_;
};

}  // namespace testsupport
