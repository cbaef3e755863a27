// Several threads decoding bad files at once: each refusal carries its own file's reason,
// although libsndfile keeps the reason of a failed open in one process-wide place.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <string>
#include <thread>
#include <vector>

#include "exact/sound_decoder.h"
#include "support/sound_writer.h"
#include "support/wav_builder.h"

using testsupport::Bytes;

namespace {

std::string ReasonOf(const Bytes& bytes) {
  try {
    exact::DecodeSoundBytes(bytes);
  } catch (const exact::DecodeError& error) {
    return error.Reason();
  }
  return "<decoded>";
}

}  // namespace

TEST(SoundDecoderThreads, EachThreadGetsTheReasonOfItsOwnFile) {
  const Bytes wav = testsupport::WriteSound(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1,
                                            testsupport::Tone(300, 8000, 0.1, 0.5));
  const std::string text = "Ez csak egy szöveg, nem hang.\n";
  struct Row {
    const char* name;
    Bytes bytes;
    const char* reason;  // libsndfile's own words
  };
  const std::vector<Row> rows = {
      {"not a sound file", Bytes(text.begin(), text.end()), "Format not recognised."},
      {"WAV cut inside the fmt chunk", Bytes(wav.begin(), wav.begin() + 30),
       "Error in WAV file. No 'data' chunk marker."},
      {"WAV of an unknown codec", testsupport::UnknownCodecWav(), "Error in WAV/W64/RF64 file. Malformed 'fmt ' chunk."},
  };
  // Each thread goes round the files from a row of its own, so at any moment the threads
  // are opening different files.
  constexpr int ThreadCount = 6;
  constexpr int RoundsPerThread = 300;
  std::vector<std::vector<std::string>> wrong(ThreadCount);
  std::vector<std::thread> threads;
  for (int t = 0; t < ThreadCount; ++t) {
    threads.emplace_back([&rows, &wrong, t] {
      for (int round = 0; round < RoundsPerThread; ++round) {
        const Row& row = rows[std::size_t(t + round) % rows.size()];
        const std::string reason = ReasonOf(row.bytes);
        if (reason != row.reason) wrong[t].push_back(std::string(row.name) + ": " + reason);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < ThreadCount; ++t) {
    SCOPED_TRACE("thread " + std::to_string(t));
    EXPECT_EQ(wrong[t], std::vector<std::string>{});
  }
}
