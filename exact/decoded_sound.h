// A sound file as the exact path sees it: what opening it tells (TSoundInfo, nothing
// decoded yet), and its frames read and mixed down to mono floats (TDecodedSound). Plain
// data; opening and reading live in sound_decoder.h.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace exact {

// What a file's header says.
struct TSoundInfo {
  std::string FormatName;     // container and encoding, e.g. "WAV (Microsoft), Signed 16 bit PCM"
  std::uint32_t RateHz = 0;   // frames per second of the file
  int Channels = 0;           // channels of the file; the mono sound holds their mean
  int Bits = 0;               // bits per sample of a PCM or float encoding; 0 for a lossy codec
  // The length the file declares, in frames; 0 when it declares none.
  std::uint64_t DeclaredFrames = 0;
};

struct TDecodedSound : TSoundInfo {
  std::vector<float> Samples;  // mono, full scale -1..1 (a float file may exceed it)
  // The file holds more frames than were decoded; the digi image made of it is Truncated too.
  bool Truncated = false;
  // The file's length in frames: the decoded frames, or when cut the length the file
  // declares (the decoded frames when it declares no larger one).
  std::uint64_t FileFrames = 0;
  // Decoding stopped at damage inside the file, with libsndfile's reason or without one
  // (the decoder ended before the length the file declares, or an MP3's with frames of it
  // still ahead); Samples holds the frames before it. False for a sound read to its end or
  // to the decode limit.
  bool Damaged = false;
  std::string DamageReason;  // libsndfile's, when it gave one that tells something
  // Samples of the file that were NaN or infinite; each was read as silence.
  std::uint64_t NonFiniteCount = 0;

  double DurationSeconds() const { return RateHz ? double(FileFrames) / RateHz : 0.0; }
};

// A sound of info with nothing decoded yet.
inline TDecodedSound NothingDecodedOf(const TSoundInfo& info) {
  TDecodedSound sound;
  static_cast<TSoundInfo&>(sound) = info;
  return sound;
}

}  // namespace exact
