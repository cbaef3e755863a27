// The capture file is reopened on every read, from where the last read stopped.
#include "support/disk_capture.h"

#include <chrono>
#include <fstream>
#include <thread>

namespace testsupport {

// Picks up where the previous call stopped and adds to sound_, so the returned reference is to a
// buffer that later calls extend.
const std::vector<std::int16_t>& DiskCaptureReader::SoundAfterSilence(std::size_t frameCount) {
  std::ifstream in(path_, std::ios::binary);
  if (!in) return sound_;
  in.seekg(std::streamoff(readBytes_));
  std::int16_t frame[2];
  // The size test comes first, so nothing is read once enough is held. A frame only partly written
  // fails the read, stays uncounted and is read whole next time.
  while (sound_.size() < frameCount * 2 && in.read(reinterpret_cast<char*>(frame), sizeof frame)) {
    readBytes_ += sizeof frame;
    // Only silence before the first kept frame is dropped; later silent frames count as sound.
    if (sound_.empty() && frame[0] == 0 && frame[1] == 0) continue;
    sound_.push_back(frame[0]);
    sound_.push_back(frame[1]);
  }
  return sound_;
}

std::vector<std::int16_t> DiskCaptureReader::WaitForSound(std::size_t frameCount) {
  constexpr int kMaxAttempts = 2000;
  constexpr auto kPause = std::chrono::milliseconds(5);
  for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
    if (SoundAfterSilence(frameCount).size() >= frameCount * 2) break;
    std::this_thread::sleep_for(kPause);
  }
  return sound_;
}

}  // namespace testsupport
