// A sound file decoded by the exact path: its format as the file states it, and its frames
// mixed down to mono floats. Plain data; decoding lives in sound_decoder.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace exact {

struct TDecodedSound {
  std::string FormatName;     // container and encoding, e.g. "WAV (Microsoft), Signed 16 bit PCM"
  std::uint32_t RateHz = 0;   // frames per second of the file
  int Channels = 0;           // channels of the file; Samples holds their mean
  int Bits = 0;               // bits per sample of a PCM or float encoding; 0 for a lossy codec
  std::vector<float> Samples;  // mono, full scale -1..1 (a float file may exceed it)
  // The file holds more frames than were decoded: the output is cut (Truncated).
  bool Cut = false;
  // The file's length in frames: the decoded frames, or when cut the length the file
  // declares (the decoded frames when it declares no larger one).
  std::uint64_t FileFrames = 0;
  // libsndfile's reason when decoding stopped at damage inside the file; Samples holds the
  // frames before it. Empty for a sound read to its end or to the decode limit.
  std::string DamageReason;

  double DurationSeconds() const { return RateHz ? double(FileFrames) / RateHz : 0.0; }
};

}  // namespace exact
