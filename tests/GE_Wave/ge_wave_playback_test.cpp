// Playback and refill in virtual time: streaming rings, looping, pause and resume,
// positioning, lost buffers, and a real file heard through the mixer.
#include <gtest/gtest.h>

#include <cmath>

#include "faulty_buffer.h"
#include "sound_fixture.h"

namespace gewavetest {
namespace {

using testsupport::Chunk;
using testsupport::FmtBody;
using testsupport::Riff;

constexpr std::size_t kTickFrames = 4410;  // 100 ms at the output rate

std::vector<std::int16_t> Levels(const Bytes& data) {
  std::vector<std::int16_t> levels;
  for (std::uint8_t b : data) levels.push_back(Level8(b));
  return levels;
}

class GEWavePlayback : public SoundTest {
 protected:
  // Plays 100 ms, then lets the refill thread tick once; returns what was heard.
  std::vector<std::int16_t> PlayTick(int* passes = nullptr) {
    std::vector<std::int16_t> heard = Mix(kTickFrames);
    const int ran = scheduler_.Tick();
    if (passes) *passes += ran;
    return heard;
  }
  static void Append(std::vector<std::int16_t>& to, const std::vector<std::int16_t>& more) {
    to.insert(to.end(), more.begin(), more.end());
  }
  // A streaming ring of 4000 bytes over 8000 data bytes at 2000 bytes a second, whose file
  // is then cut to hold only `held` of them (another program may write a file while it is
  // open): the refills find fewer bytes than the data size the wave took from the file.
  std::unique_ptr<TGEWave> LoadThenCut(const Bytes& held, bool loop, std::uint16_t bits = 8) {
    Bytes data = held;
    data.resize(8000, 0x55);
    const std::string path = WriteWav("short.wav", data, 1, bits == 8 ? 2000 : 1000, bits);
    auto wave = Load(path, loop, false);
    std::filesystem::resize_file(path, 44 + held.size());
    return wave;
  }
};

TEST_F(GEWavePlayback, StreamingWaveWithoutLoopPlaysEveryByteOnceThenEnds) {
  // 5 s of 8-bit mono at the output rate: one output frame per data byte.
  const Bytes data = PatternBytes(5 * 44100);
  auto wave = Load(WriteWav("five.wav", data, 1, 44100, 8), false, false);
  ASSERT_TRUE(wave->FReady);
  ASSERT_EQ(wave->FBufferDesc.dwBufferBytes, 2u * 44100);
  ASSERT_TRUE(wave->Prepare());
  wave->SetPosition(0);
  wave->Play();
  ASSERT_TRUE(wave->FPlaying);
  ASSERT_NE(wave->FThread, nullptr);

  std::vector<std::int16_t> heard;
  int passes = 0;
  for (int tick = 0; tick < 80 && wave->FPlaying; ++tick) Append(heard, PlayTick(&passes));
  EXPECT_EQ(heard, Levels(data));
  EXPECT_EQ(passes, 50);
  EXPECT_FALSE(wave->FPlaying);
  EXPECT_FALSE(wave->FPaused);
  EXPECT_TRUE(wave->FEnded);
  EXPECT_TRUE(wave->FOK);
  EXPECT_EQ(wave->FBytesPlayed, data.size());
  ASSERT_NE(wave->FThread, nullptr);
  EXPECT_TRUE(wave->FThread->Suspended());
  EXPECT_EQ(Mix(kTickFrames), std::vector<std::int16_t>(kTickFrames, 0));
  EXPECT_EQ(scheduler_.Tick(), 0);
}

TEST_F(GEWavePlayback, LoopingStreamingWaveStartsItsDataOver) {
  const Bytes data = PatternBytes(100000);
  auto wave = Load(WriteWav("loop.wav", data, 1, 44100, 8), true, false);
  ASSERT_EQ(wave->FPlayFlags, dsound::DSBPLAY_LOOPING);
  wave->SetPosition(0);
  wave->Play();
  std::vector<std::int16_t> heard;
  for (int tick = 0; tick < 30; ++tick) Append(heard, PlayTick());
  std::vector<std::int16_t> expected;
  for (std::size_t i = 0; i < heard.size(); ++i) expected.push_back(Level8(data[i % data.size()]));
  EXPECT_EQ(heard, expected);
  EXPECT_TRUE(wave->FPlaying);
  EXPECT_FALSE(wave->FEnded);
  // Written so far: the first 2 s ring plus 30 refills; the count restarted at each wrap.
  EXPECT_EQ(wave->FDataRead, (88200u + 30 * kTickFrames) % data.size());
  EXPECT_TRUE(wave->FOK);
}

TEST_F(GEWavePlayback, LoopingShortDataIsRepeatedWithinOneRegion) {
  const Bytes data = PatternBytes(1000);
  auto wave = LoadThenCut(data, true);
  ASSERT_EQ(wave->FBufferDesc.dwBufferBytes, 4000u);
  ASSERT_TRUE(wave->Prepare());
  Bytes expected;
  for (int i = 0; i < 4; ++i) expected.insert(expected.end(), data.begin(), data.end());
  EXPECT_EQ(BufferBytes(*wave), expected);
  EXPECT_EQ(wave->FDataRead, 1000u);
  EXPECT_EQ(wave->FWriteCursor, 0u);
}

TEST_F(GEWavePlayback, WithoutLoopTheRestOfTheRegionIsSilence) {
  const Bytes data = PatternBytes(1000);
  for (std::uint16_t bits : {8, 16}) {
    SCOPED_TRACE(bits);
    auto wave = LoadThenCut(data, false, bits);
    ASSERT_EQ(wave->FBufferDesc.dwBufferBytes, 4000u);
    ASSERT_TRUE(wave->Prepare());
    Bytes expected = data;
    expected.resize(4000, bits == 8 ? 128 : 0);
    EXPECT_EQ(BufferBytes(*wave), expected);
    EXPECT_EQ(wave->FDataRead, 1000u);
    EXPECT_EQ(wave->FWriteCursor, 1000u);  // silence is not counted as written
  }
}

// Its data can never be started over: every pass fails (within bounds) instead of
// spinning, and the ring holds silence rather than whatever it held before.
TEST_F(GEWavePlayback, LoopingWaveWithNoBytesAtItsDataStartFailsItsPassesInsteadOfWaiting) {
  auto wave = LoadThenCut({}, true);
  ASSERT_TRUE(wave->FReady);
  const std::uint64_t sleptBefore = scheduler_.GuiSleptMs();
  EXPECT_FALSE(wave->Update());
  EXPECT_FALSE(wave->FBusy);
  EXPECT_EQ(BufferBytes(*wave), Bytes(4000, 128));
  EXPECT_EQ(wave->FDataRead, 0u);
  EXPECT_EQ(wave->FWriteCursor, 0u);
  EXPECT_FALSE(wave->Prepare());
  EXPECT_EQ(scheduler_.GuiSleptMs() - sleptBefore, 1000u);  // 1000 tries, 1 ms apart
  wave->SetPosition(0);
  wave->Play();
  EXPECT_FALSE(wave->FPlaying);
  EXPECT_EQ(wave->FThread, nullptr);
  EXPECT_EQ(Mix(kTickFrames), std::vector<std::int16_t>(kTickFrames, 0));
}

TEST_F(GEWavePlayback, PauseThenPlayResumesAtTheSamePlaceWithoutARefill) {
  const Bytes data = PatternBytes(5 * 44100);
  auto wave = Load(WriteWav("pause.wav", data, 1, 44100, 8), false, false);
  wave->SetPosition(0);
  wave->Play();
  std::vector<std::int16_t> heard;
  for (int tick = 0; tick < 3; ++tick) Append(heard, PlayTick());
  wave->Pause();
  EXPECT_FALSE(wave->FPlaying);
  EXPECT_TRUE(wave->FPaused);
  EXPECT_EQ(Mix(kTickFrames), std::vector<std::int16_t>(kTickFrames, 0));
  EXPECT_EQ(scheduler_.Tick(), 0);

  const std::uint32_t readBefore = wave->FDataRead;
  const std::uint32_t writeBefore = wave->FWriteCursor;
  wave->Play();
  EXPECT_TRUE(wave->FPlaying);
  EXPECT_FALSE(wave->FPaused);
  EXPECT_EQ(wave->FDataRead, readBefore);
  EXPECT_EQ(wave->FWriteCursor, writeBefore);
  for (int tick = 0; tick < 3; ++tick) Append(heard, PlayTick());
  EXPECT_EQ(heard, Levels(Bytes(data.begin(), data.begin() + 6 * kTickFrames)));
}

// With nothing played since the last pass the free region is empty, and the layer refuses
// a lock of 0 bytes: the pass fails and records it, but writes nothing and loses nothing.
TEST_F(GEWavePlayback, PassThatFindsNothingPlayedRecordsTheRefusedLockAndLosesNothing) {
  const Bytes data = PatternBytes(5 * 44100);
  auto wave = Load(WriteWav("still.wav", data, 1, 44100, 8), false, false);
  wave->SetPosition(0);
  wave->Play();
  ASSERT_TRUE(wave->FOK);
  const std::uint32_t readBefore = wave->FDataRead;
  const std::uint32_t writeBefore = wave->FWriteCursor;
  EXPECT_FALSE(wave->Update());
  EXPECT_EQ(wave->FLastResult, dsound::DSERR_INVALIDPARAM);
  EXPECT_EQ(wave->FErrorText, "[GEWave] Hiba a buffer zárolásakor.\r (Result: -2147024809)");
  EXPECT_FALSE(wave->FOK);
  EXPECT_EQ(wave->FDataRead, readBefore);
  EXPECT_EQ(wave->FWriteCursor, writeBefore);
  EXPECT_EQ(wave->FBytesPlayed, 0u);
  EXPECT_TRUE(wave->FPlaying);
  std::vector<std::int16_t> heard;
  for (int tick = 0; tick < 25; ++tick) Append(heard, PlayTick());
  EXPECT_EQ(heard, Levels(Bytes(data.begin(), data.begin() + 25 * kTickFrames)));
}

TEST_F(GEWavePlayback, PlaybackCallsInTheWrongStateDoNothing) {
  auto wave = Load(WriteWav("states.wav", PatternBytes(1000), 1, 22050, 8), false, true);
  ASSERT_TRUE(wave->Prepare());
  wave->Pause();  // stopped
  EXPECT_FALSE(wave->FPaused);
  wave->Stop();  // stopped
  EXPECT_FALSE(wave->FPlaying);
  wave->Play();
  const dsound::DWORD rateBefore = wave->GetFrequency();
  wave->Play();  // playing
  EXPECT_TRUE(wave->FPlaying);
  wave->Pause();
  wave->Pause();  // paused
  EXPECT_TRUE(wave->FPaused);
  EXPECT_FALSE(wave->FPlaying);
  wave->Stop();
  EXPECT_FALSE(wave->FPaused);
  EXPECT_FALSE(wave->FPlaying);
  EXPECT_EQ(wave->GetFrequency(), rateBefore);
  EXPECT_TRUE(wave->FOK);
}

TEST_F(GEWavePlayback, SetPositionClampsAndRoundsDownToAFrame) {
  auto wave = Load(WriteWav("pos.wav", PatternBytes(4000), 2, 22050, 16), false, true);
  ASSERT_TRUE(wave->Prepare());
  struct Row {
    const char* name;
    std::int32_t asked;
    std::uint32_t used;
  };
  const Row rows[] = {{"inside, off a frame", 1001, 1000}, {"at the end", 4000, 3996},
                      {"beyond the end", 50000, 3996},     {"negative", -5, 0},
                      {"inside the first frame", 3, 0},    {"a frame start", 2000, 2000}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    wave->SetPosition(row.asked);
    EXPECT_EQ(wave->FDataRead, row.used);
    EXPECT_EQ(wave->FBytesPlayed, row.used);
    EXPECT_EQ(wave->FStream->Position(), 44u + row.used);
  }
  EXPECT_TRUE(wave->FOK);
}

TEST_F(GEWavePlayback, FullyLoadedOneShotReplaysFromItsStartAfterSetPositionZero) {
  const Bytes data = PatternBytes(1000);
  auto wave = Load(WriteWav("shot.wav", data, 1, 44100, 8), false, true);
  ASSERT_TRUE(wave->Prepare());
  ASSERT_TRUE(wave->FFullyLoaded);
  std::vector<std::int16_t> expected = Levels(data);
  expected.resize(1500, 0);

  wave->SetPosition(0);
  wave->Play();
  EXPECT_EQ(Mix(1500), expected);  // never played before
  EXPECT_TRUE(wave->FPlaying);     // the layer stopped it; the wave still counts it as playing
  wave->SetPosition(0);
  wave->Play();
  EXPECT_EQ(Mix(1500), expected);  // finished before
  Mix(400);
  wave->SetPosition(0);
  wave->Play();
  EXPECT_EQ(Mix(1500), expected);  // still sounding
  EXPECT_EQ(wave->FThread, nullptr);
  EXPECT_TRUE(wave->FOK);
}

// Sounding follows what is heard: a fully loaded one-shot stops sounding at its end
// though the wave still counts it as playing; a streaming wave until its end or a stop.
TEST_F(GEWavePlayback, SoundingEndsWithTheSoundOrAStop) {
  auto shot = Load(WriteWav("shot.wav", PatternBytes(1000), 1, 44100, 8), false, true);
  ASSERT_TRUE(shot->Prepare());
  EXPECT_FALSE(shot->Sounding());
  shot->Play();
  EXPECT_TRUE(shot->Sounding());
  Mix(999);
  EXPECT_TRUE(shot->Sounding());
  Mix(1);
  EXPECT_FALSE(shot->Sounding());
  EXPECT_TRUE(shot->FPlaying);

  auto stream = Load(WriteWav("five.wav", PatternBytes(5 * 44100), 1, 44100, 8), false, false);
  ASSERT_TRUE(stream->Prepare());
  stream->Play();
  PlayTick();
  EXPECT_TRUE(stream->Sounding());
  stream->Stop();
  EXPECT_FALSE(stream->Sounding());
  stream->Play();
  for (int tick = 0; tick < 80 && stream->FPlaying; ++tick) PlayTick();
  EXPECT_FALSE(stream->Sounding());
  EXPECT_TRUE(stream->FEnded);
}

// LoadData's bytes are all the wave plays: once, from the start, then silence. Neither a
// data chunk that declares more than the file holds nor a streaming ring lets a refill
// read the file over them.
TEST_F(GEWavePlayback, LoadedBytesAreNeverRefilledFromTheFile) {
  const Bytes held(8000, 0x81);
  auto declaring = [&](std::uint32_t declaredBytes) {
    return Riff({Chunk("fmt ", FmtBody(1, 44100, 8)), Chunk("data", held, declaredBytes)});
  };
  struct Row {
    const char* name;
    Bytes file;
    bool loadWhole;
    std::uint32_t bufferBytes;
  };
  const Row rows[] = {
      {"data chunk declaring 0xFFFFFFFF bytes", declaring(0xFFFFFFFF), true, 8000},
      {"data chunk declaring 0x40001 bytes", declaring(0x40001), true, 8000},
      {"streaming ring of a 5 s file", testsupport::CanonicalWav(PatternBytes(5 * 44100), 1, 44100, 8),
       false, 2 * 44100},
  };
  const Bytes preview = PatternBytes(1000, 3);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto wave = Load(WriteFile("loaded.wav", row.file), false, row.loadWhole);
    ASSERT_TRUE(wave->Prepare());
    ASSERT_EQ(wave->FBufferDesc.dwBufferBytes, row.bufferBytes);
    ASSERT_TRUE(wave->LoadData(preview.data(), std::uint32_t(preview.size())));
    wave->SetPosition(0);
    wave->Play();
    ASSERT_TRUE(wave->FPlaying);

    std::vector<std::int16_t> heard;
    int passes = 0;
    for (int tick = 0; tick < 40; ++tick) Append(heard, PlayTick(&passes));
    std::vector<std::int16_t> expected = Levels(preview);
    expected.resize(heard.size(), 0);
    EXPECT_EQ(heard, expected);
    EXPECT_EQ(passes, 0);
    EXPECT_EQ(wave->FThread, nullptr);
    EXPECT_TRUE(wave->FOK);
  }
}

TEST_F(GEWavePlayback, UpdateOfAFullyReadStoppedWaveEndsIt) {
  auto wave = Load(WriteWav("read.wav", PatternBytes(1000), 1, 22050, 8), false, true);
  ASSERT_TRUE(wave->Prepare());
  ASSERT_EQ(wave->FDataRead, wave->FDataSize);
  EXPECT_FALSE(wave->Update());
  EXPECT_TRUE(wave->FEnded);
  EXPECT_FALSE(wave->FPlaying);
}

TEST_F(GEWavePlayback, SecondPrepareOfAFullyLoadedWaveGivesUpInsteadOfWaitingForever) {
  auto wave = Load(WriteWav("again.wav", PatternBytes(1000), 1, 22050, 8), false, true);
  ASSERT_TRUE(wave->Prepare());
  const std::uint64_t sleptBefore = scheduler_.GuiSleptMs();
  EXPECT_FALSE(wave->Prepare());
  EXPECT_EQ(scheduler_.GuiSleptMs() - sleptBefore, 1000u);  // 1000 tries, 1 ms apart
}

TEST_F(GEWavePlayback, PlayOfAnEndedWaveWaitsForSetPosition) {
  const Bytes data = PatternBytes(3 * 44100);
  auto wave = Load(WriteWav("ended.wav", data, 1, 44100, 8), false, false);
  wave->SetPosition(0);
  wave->Play();
  for (int tick = 0; tick < 60 && wave->FPlaying; ++tick) PlayTick();
  ASSERT_TRUE(wave->FEnded);
  TGEWaveNotifyThread* thread = wave->FThread.get();
  wave->Play();
  EXPECT_FALSE(wave->FPlaying);
  EXPECT_TRUE(wave->FEnded);

  wave->SetPosition(0);
  wave->Play();
  EXPECT_TRUE(wave->FPlaying);
  EXPECT_FALSE(wave->FEnded);
  EXPECT_EQ(wave->FThread.get(), thread);  // the same thread, resumed
  EXPECT_FALSE(thread->Suspended());
  std::vector<std::int16_t> heard;
  for (int tick = 0; tick < 5; ++tick) Append(heard, PlayTick());
  EXPECT_EQ(heard, Levels(Bytes(data.begin(), data.begin() + 5 * kTickFrames)));
}

TEST_F(GEWavePlayback, LostBufferIsRestoredForPlay) {
  const Bytes data = PatternBytes(1000);
  auto wave = Load(WriteWav("lost.wav", data, 1, 44100, 8), false, true);
  ASSERT_TRUE(wave->Prepare());
  output_->LoseBuffers(3);
  const std::uint64_t sleptBefore = scheduler_.GuiSleptMs();
  wave->SetPosition(0);
  wave->Play();
  EXPECT_TRUE(wave->FPlaying);
  EXPECT_TRUE(wave->FOK);
  EXPECT_EQ(wave->FLastResult, dsound::DS_OK);
  EXPECT_EQ(scheduler_.GuiSleptMs() - sleptBefore, 30u);  // three failed restores, 10 ms apart
  // A lost buffer loses its bytes; LoadData (another lock) puts them back.
  ASSERT_TRUE(wave->LoadData(data.data(), 1000));
  wave->SetPosition(0);
  wave->Play();
  EXPECT_EQ(Mix(1000), Levels(data));
}

TEST_F(GEWavePlayback, LostBufferIsRestoredForTheRefillLock) {
  const Bytes data = PatternBytes(5 * 44100);
  auto wave = Load(WriteWav("lostring.wav", data, 1, 44100, 8), false, false);
  wave->SetPosition(0);
  wave->Play();
  PlayTick();
  output_->LoseBuffers(1);
  wave->SetPosition(0);  // refills the whole ring through a lock that meets the loss
  EXPECT_TRUE(wave->FPlaying);
  EXPECT_TRUE(wave->FOK);
  std::vector<std::int16_t> heard;
  for (int tick = 0; tick < 25; ++tick) Append(heard, PlayTick());
  EXPECT_EQ(heard, Levels(Bytes(data.begin(), data.begin() + 25 * kTickFrames)));
}

TEST_F(GEWavePlayback, BufferThatStaysLostIsGivenUpWithTheLossRecorded) {
  auto wave = Load(WriteWav("gone.wav", PatternBytes(1000), 1, 44100, 8), false, true);
  ASSERT_TRUE(wave->Prepare());
  output_->LoseBuffers(1000000);
  const std::uint64_t sleptBefore = scheduler_.GuiSleptMs();
  EXPECT_FALSE(wave->LoadData(nullptr, 0));
  EXPECT_EQ(wave->FErrorText, "[GEWave] Hiba a buffer zárolásakor.\r (Result: -2005401450)");
  EXPECT_EQ(scheduler_.GuiSleptMs() - sleptBefore, 1000u);
  wave->SetPosition(0);
  wave->Play();
  EXPECT_FALSE(wave->FPlaying);
  EXPECT_EQ(wave->FErrorText, "[GEWave] Hiba a lejátszás indításakor.\r (Result: -2005401450)");
}

TEST_F(GEWavePlayback, ExceptionInPlayStopsTheWaveAndPassesOn) {
  auto wave = Load(WriteWav("throw.wav", PatternBytes(5 * 44100), 1, 44100, 8), false, false);
  wave->SetPosition(0);
  wave->Play();
  PlayTick();
  wave->Pause();
  FaultyBuffer::Wrap(*wave)->Throw(BufferCall::Play);
  EXPECT_THROW(wave->Play(), std::runtime_error);
  EXPECT_FALSE(wave->FPlaying);
  EXPECT_FALSE(wave->FPaused);
}

TEST_F(GEWavePlayback, ExceptionInAPassClearsTheBusyFlag) {
  auto wave = Load(WriteWav("busy.wav", PatternBytes(5 * 44100), 1, 44100, 8), false, false);
  wave->SetPosition(0);
  wave->Play();
  Mix(kTickFrames);
  FaultyBuffer* faulty = FaultyBuffer::Wrap(*wave);
  faulty->Throw(BufferCall::GetCurrentPosition);
  EXPECT_THROW(wave->Update(), std::runtime_error);
  EXPECT_FALSE(wave->FBusy);
  faulty->Heal();
  EXPECT_TRUE(wave->Update());
}

// An 8-bit file at 22050 Hz heard at 44100 Hz: every second output frame lies halfway
// between two samples. The reference is computed here, in floating point.
TEST_F(GEWavePlayback, RealFileIsHeardAsItsLinearResampling) {
  Bytes data(11025);
  for (std::size_t i = 0; i < data.size(); ++i) {
    const double t = double(i) / 22050.0;
    const double tone = 0.6 * std::sin(2 * M_PI * 440 * t) + 0.3 * std::sin(2 * M_PI * 3100 * t);
    data[i] = std::uint8_t(std::lround(128 + 127 * tone));
  }
  const std::string path = WriteFile(
      "tone.wav", Riff({Chunk("fmt ", FmtBody(1, 22050, 8)),
                        Chunk("LIST", Bytes{'I', 'N', 'F', 'O', 'I', 'N', 'A', 'M', 1, 0, 0, 0, 'x'}),
                        Chunk("data", data)}));
  auto wave = Load(path, false, true);
  ASSERT_TRUE(wave->Prepare());
  wave->SetPosition(0);
  wave->Play();
  const std::vector<std::int16_t> stereo = output_->Advance(2 * data.size() + 200);

  for (std::size_t frame = 0; frame < stereo.size() / 2; ++frame) {
    const double at = double(frame) * 22050.0 / 44100.0;
    double expected = 0;
    if (at < double(data.size())) {
      const std::size_t i0 = std::size_t(at);
      const std::size_t i1 = std::min(i0 + 1, data.size() - 1);  // the last sample holds
      const double s0 = (double(data[i0]) - 128) * 256;
      const double s1 = (double(data[i1]) - 128) * 256;
      expected = s0 + (s1 - s0) * (at - double(i0));
    }
    ASSERT_NEAR(stereo[2 * frame], expected, 256.0) << "frame " << frame;
    ASSERT_EQ(stereo[2 * frame + 1], stereo[2 * frame]) << "frame " << frame;
  }
}

}  // namespace
}  // namespace gewavetest
