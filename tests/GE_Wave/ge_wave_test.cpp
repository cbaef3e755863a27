// The wave object: what its chunk reader finds, the buffer size and mode it chooses, the
// error texts, LoadData, volume and frequency.
#include <gtest/gtest.h>

#include "faulty_buffer.h"
#include "sound_fixture.h"

namespace gewavetest {
namespace {

using testsupport::Chunk;
using testsupport::FmtBody;
using testsupport::PutU16;
using testsupport::Riff;

// Each test gets its own scheduler, temp folder and device from SoundTest. The waves are locals of
// the test body, so they are destroyed before TearDown drops the device and before the scheduler's
// destructor waits for the last refill body to end. A wave kept beyond its test would break that
// order.
class GEWave : public SoundTest {};

// A 16-byte PCM body, then a cbSize of 2 and the two bytes it announces: 20 bytes in all. The two
// values differ from each other and from zero, so a lost or swapped byte shows in a comparison.
Bytes FmtWithExtra() {
  Bytes body = FmtBody(1, 11025, 8);
  PutU16(body, 2);  // cbSize
  body.push_back(0xAB);
  body.push_back(0xCD);
  return body;
}

TEST_F(GEWave, ChunkReaderFindsFormatAndDataWhereverTheyAre) {
  const Bytes data = PatternBytes(100);
  // Eight zero bytes read as a chunk header with an all-zero id and a size of 0.
  const Bytes zeroHeader(8, 0);
  const Bytes fmt16 = FmtBody(1, 22050, 8);
  struct Row {
    const char* name;
    Bytes file;
    std::uint32_t rateHz;
    std::uint16_t bits;
    std::uint32_t dataStart;
    std::uint32_t dataSize;
    std::size_t formatBytes;  // 0: no usable format block
  };
  Bytes riffSizeZero = Riff({Chunk("fmt ", fmt16), Chunk("data", data)});
  // Bytes 4 to 7 hold the RIFF size. With 0 there, a reader that trusted the field would find no
  // chunks at all.
  riffSizeZero[4] = riffSizeZero[5] = riffSizeZero[6] = riffSizeZero[7] = 0;
  Bytes trailingBytes = Riff({Chunk("fmt ", fmt16), Chunk("data", data)});
  // Three bytes are too few for an 8-byte chunk header, so the walk has to end there and keep what
  // it has already found.
  trailingBytes.insert(trailingBytes.end(), {'x', 'y', 'z'});
  // The data offsets add up from 12 bytes of RIFF header, 8 per chunk header and the bodies.
  // Canonical: 12 + 8 + 16 + 8 = 44. With the odd LIST chunk in front: 12 + (8 + 3) + (8 + 16) + 8
  // = 55; a reader that skipped a pad byte after the three would look for the next chunk one byte
  // too late.
  const Row rows[] = {
      {"canonical", Riff({Chunk("fmt ", fmt16), Chunk("data", data)}), 22050, 8, 44, 100, 18},
      {"fmt behind data", Riff({Chunk("data", data), Chunk("fmt ", fmt16)}), 22050, 8, 20, 100, 18},
      {"odd chunk skipped without pad", Riff({Chunk("LIST", Bytes{1, 2, 3}), Chunk("fmt ", fmt16),
                                             Chunk("data", data)}), 22050, 8, 55, 100, 18},
      {"RIFF size ignored", riffSizeZero, 22050, 8, 44, 100, 18},
      {"later fmt wins", Riff({Chunk("fmt ", FmtBody(2, 8000, 16)), Chunk("fmt ", fmt16),
                               Chunk("data", data)}), 22050, 8, 68, 100, 18},
      {"later data wins", Riff({Chunk("fmt ", fmt16), Chunk("data", Bytes(7, 1)),
                                Chunk("data", data)}), 22050, 8, 59, 100, 18},
      {"zero id ends the walk", Riff({Chunk("fmt ", fmt16), zeroHeader, Chunk("data", data)}),
       22050, 8, 0, 0, 18},
      {"wrong-case fmt is skipped", Riff({Chunk("FMT ", fmt16), Chunk("data", data)}), 0, 0, 44, 100, 0},
      {"fmt without its blank is skipped", Riff({Chunk("fmt_", fmt16), Chunk("data", data)}), 0, 0,
       44, 100, 0},
      {"fmt with cbSize and extra copied whole", Riff({Chunk("fmt ", FmtWithExtra()), Chunk("data", data)}),
       11025, 8, 48, 100, 20},
      {"fmt of 14 bytes has no bit depth", Riff({Chunk("fmt ", Bytes(fmt16.begin(), fmt16.begin() + 14)),
                                                 Chunk("data", data)}), 22050, 0, 42, 100, 0},
      {"data past the end is cut to the bytes there", Riff({Chunk("fmt ", fmt16), Chunk("data", data, 5000)}),
       22050, 8, 44, 100, 18},
      {"three trailing bytes", trailingBytes, 22050, 8, 44, 100, 18},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // The file name is reused for each row. The wave is local to the loop body, so it is gone
    // before the next row writes the file again.
    auto wave = Load(WriteFile("chunks.wav", row.file), false, true);
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(wave->SamplesPerSec, row.rateHz);
    EXPECT_EQ(wave->BitsPerSample, row.bits);
    EXPECT_EQ(wave->FDataStart, row.dataStart);
    EXPECT_EQ(wave->FDataSize, row.dataSize);
    // A 16-byte fmt body is kept as 18 bytes, the size of a WAVEFORMATEX with its cbSize field,
    // while a 20-byte body keeps its length. The 14-byte body yields no block, although its sample
    // rate is still read.
    EXPECT_EQ(wave->FFormat.size(), row.formatBytes);
    if (row.formatBytes == 0) {
      // No usable format: no buffer is asked for and nothing is recorded.
      EXPECT_FALSE(wave->FReady);
      EXPECT_EQ(wave->FBuffer, nullptr);
      EXPECT_EQ(wave->FErrorText, "");
      EXPECT_EQ(wave->Channels(), 0);
    }
  }
}

TEST_F(GEWave, FormatBlockIsTheFmtBodyByteForByte) {
  const Bytes body = FmtWithExtra();
  auto wave = Load(WriteFile("extra.wav", Riff({Chunk("fmt ", body), Chunk("data", PatternBytes(64))})),
                   false, true);
  ASSERT_TRUE(wave->FReady);
  EXPECT_EQ(wave->FFormat, body);
  // This compares addresses, not contents: the descriptor points into FFormat's own storage.
  // Anything that makes FFormat reallocate after the descriptor is filled would leave lpwfxFormat
  // dangling.
  EXPECT_EQ(static_cast<const void*>(wave->FBufferDesc.lpwfxFormat), wave->FFormat.data());
  EXPECT_EQ(wave->Channels(), 1);
}

// With LoadWhole, 262144 bytes is the last size that gets a buffer of its own length; one byte
// more streams. Without LoadWhole, 30000 bytes still fit in the 44100-byte streaming size and are
// loaded whole, while 100000 do not. 44100 bytes are two seconds of this 22050 Hz, 8-bit mono
// sound. A streaming buffer plays with the looping flag even when the wave itself does not loop,
// because it is refilled while it goes round.
TEST_F(GEWave, BufferSizeAndModeFollowTheDataSize) {
  struct Row {
    const char* name;
    std::uint32_t dataBytes;
    bool loop;
    bool loadWhole;
    std::uint32_t bufferBytes;
    std::uint32_t playFlags;
    bool fullyLoadedAfterPrepare;
  };
  const Row rows[] = {
      {"262144 bytes whole", 262144, false, true, 262144, 0, true},
      {"262145 bytes stream", 262145, false, true, 44100, dsound::DSBPLAY_LOOPING, false},
      {"30000 bytes without LoadWhole", 30000, false, false, 30000, 0, true},
      {"30000 bytes looping", 30000, true, false, 30000, dsound::DSBPLAY_LOOPING, true},
      {"100000 bytes without LoadWhole", 100000, false, false, 44100, dsound::DSBPLAY_LOOPING, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto wave = Load(WriteWav("size.wav", PatternBytes(row.dataBytes), 1, 22050, 8), row.loop,
                     row.loadWhole);
    ASSERT_TRUE(wave->FReady);
    EXPECT_TRUE(wave->FOK);
    EXPECT_EQ(wave->FBufferDesc.dwSize, 36u);
    EXPECT_EQ(wave->FBufferDesc.dwFlags, 0x101E0u);
    EXPECT_EQ(wave->FBufferDesc.dwBufferBytes, row.bufferBytes);
    EXPECT_EQ(wave->FPlayFlags, row.playFlags);
    // Loading leaves the stream at the first data byte, after the 44 header bytes, and reads no
    // sound data yet.
    EXPECT_EQ(wave->FStream->Position(), 44u);
    ASSERT_TRUE(wave->Prepare());
    EXPECT_EQ(wave->FFullyLoaded, row.fullyLoadedAfterPrepare);
    // Prepare reads exactly one buffer's worth. For the streamed rows that is 44100 bytes, and the
    // rest of the data is still to come.
    EXPECT_EQ(wave->FDataRead, row.bufferBytes);
  }
}

// The load mode follows the bytes the file holds, not the size the data chunk declares.
TEST_F(GEWave, DataChunkDeclaringMoreThanTheFileHoldsIsSizedByWhatIsThere) {
  // 0xFFFFFFFF would wrap a 32-bit sum of start and size. 0x40001 is 262145, one byte past the
  // whole-load limit, so going by the declared size would choose streaming for a file that holds
  // only 8000 bytes.
  for (const std::uint32_t declaredBytes : {0xFFFFFFFFu, 0x40001u}) {
    SCOPED_TRACE(declaredBytes);
    const Bytes held = PatternBytes(8000);
    const Bytes file = Riff({Chunk("fmt ", FmtBody(1, 8000, 8)), Chunk("data", held, declaredBytes)});
    auto wave = Load(WriteFile("declared.wav", file), false, true);
    ASSERT_TRUE(wave->FReady);
    EXPECT_EQ(wave->FDataSize, 8000u);
    EXPECT_EQ(wave->FBufferDesc.dwBufferBytes, 8000u);
    EXPECT_EQ(wave->FPlayFlags, 0u);
    ASSERT_TRUE(wave->Prepare());
    EXPECT_TRUE(wave->FFullyLoaded);
    EXPECT_EQ(BufferBytes(*wave), held);
  }
}

TEST_F(GEWave, StickyFocusAddsItsFlag) {
  // Constructed directly because the fixture's Load has no parameter for sticky focus.
  TGEWave wave(device_.get(), WriteWav("sticky.wav", PatternBytes(100), 1, 8000, 8), false, true, true);
  ASSERT_TRUE(wave.FReady);
  // The usual 0x101E0 with 0x4000 added, which is DirectSound's DSBCAPS_STICKYFOCUS.
  EXPECT_EQ(wave.FBufferDesc.dwFlags, 0x141E0u);
}

TEST_F(GEWave, RefusedBufferNamesTheFileAndTheResult) {
  struct Row {
    const char* name;
    Bytes file;
    const char* resultPart;
  };
  // -2147024809 is 0x80070057, the invalid-parameter result, given here for a buffer of zero
  // bytes. -2005401500 is 0x88780064, DSERR_BADFORMAT, for the channel count.
  const Row rows[] = {
      {"empty data chunk", testsupport::CanonicalWav({}, 1, 22050, 8), " (Result: -2147024809)"},
      {"no data chunk", Riff({Chunk("fmt ", FmtBody(1, 22050, 8))}), " (Result: -2147024809)"},
      {"three channels", testsupport::CanonicalWav(PatternBytes(300), 3, 22050, 8),
       " (Result: -2005401500)"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string path = WriteFile("refused.wav", row.file);
    auto wave = Load(path, false, true);
    ASSERT_NE(wave, nullptr);
    EXPECT_FALSE(wave->FReady);
    EXPECT_FALSE(wave->FOK);
    EXPECT_EQ(wave->FBuffer, nullptr);
    // The format fields stay readable after the refusal, so a caller can still report what the
    // file contained.
    EXPECT_EQ(wave->SamplesPerSec, 22050u);
    EXPECT_EQ(wave->BitsPerSample, 8);
    // The message is joined to the result by a lone carriage return, and the space before the
    // bracket belongs to the result part. Callers see this exact text, path included.
    EXPECT_EQ(wave->FErrorText, "[GEWave] SecondarySoundBuffer létrehozás hiba. (" + path + ")\r" +
                                    row.resultPart);
    // With FBuffer null, Prepare has to report false and Play has to leave the state alone instead
    // of reaching for the buffer.
    EXPECT_FALSE(wave->Prepare());
    wave->Play();
    EXPECT_FALSE(wave->FPlaying);
  }
}

TEST_F(GEWave, EveryFailingCallRecordsItsTextWithTheResult) {
  const std::string path = WriteWav("faults.wav", PatternBytes(1000), 1, 22050, 8);
  struct Row {
    const char* name;
    BufferCall call;
    bool playFirst;
    // A plain function pointer is enough because the lambdas in the table capture nothing; one
    // that captured would not convert.
    void (*action)(TGEWave&);
    const char* text;
  };
  const Row rows[] = {
      {"Lock in LoadData", BufferCall::Lock, false, [](TGEWave& w) { w.LoadData(nullptr, 0); },
       "[GEWave] Hiba a buffer zárolásakor."},
      {"Play", BufferCall::Play, false, [](TGEWave& w) { w.Play(); },
       "[GEWave] Hiba a lejátszás indításakor."},
      {"Stop in Pause", BufferCall::Stop, true, [](TGEWave& w) { w.Pause(); },
       "[GEWave] Hiba a lejátszás megállításakor."},
      {"SetVolume", BufferCall::SetVolume, false, [](TGEWave& w) { w.SetVolume(-100); },
       "[GEWave] Hiba a hangerő beállításakor."},
      {"GetFrequency", BufferCall::GetFrequency, false, [](TGEWave& w) { EXPECT_EQ(w.GetFrequency(), 0u); },
       "[GEWave] Hiba a frekvencia lekérdezésekor."},
      {"SetFrequency", BufferCall::SetFrequency, false, [](TGEWave& w) { w.SetFrequency(8000); },
       "[GEWave] Hiba a frekvencia beállításakor."},
      {"GetCurrentPosition in Update", BufferCall::GetCurrentPosition, true,
       [](TGEWave& w) { EXPECT_FALSE(w.Update()); }, "[GEWave] Hiba a pozíció lekérdezésekor."},
      {"SetCurrentPosition", BufferCall::SetCurrentPosition, false, [](TGEWave& w) { w.SetPosition(0); },
       "[GEWave] Hiba a pozíció beállításakor."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A new wave for each row, because FOK does not recover after a failure and would hide whether
    // this row's call cleared it.
    auto wave = Load(path, false, true);
    ASSERT_TRUE(wave->Prepare());
    if (row.playFirst) wave->Play();
    // Wrapped only after Prepare and Play, so that the setup runs on the working buffer and the
    // recorded error can only come from the action.
    FaultyBuffer::Wrap(*wave)->Fail(row.call, dsound::DSERR_INVALIDCALL);
    row.action(*wave);
    EXPECT_EQ(wave->FLastResult, dsound::DSERR_INVALIDCALL);
    EXPECT_EQ(wave->FErrorText, std::string(row.text) + "\r (Result: -2005401550)");
    EXPECT_FALSE(wave->FOK);
  }
}

// The playing and paused flags may change only once the buffer's own Stop has succeeded. The
// buffer is still sounding here, so a wave that called itself paused would be out of step with
// what is heard.
TEST_F(GEWave, FailedPauseKeepsTheWavePlaying) {
  auto wave = Load(WriteWav("pause.wav", PatternBytes(1000), 1, 22050, 8), false, true);
  ASSERT_TRUE(wave->Prepare());
  wave->Play();
  FaultyBuffer::Wrap(*wave)->Fail(BufferCall::Stop, dsound::DSERR_INVALIDCALL);
  wave->Stop();
  EXPECT_TRUE(wave->FPlaying);
  EXPECT_FALSE(wave->FPaused);
}

TEST_F(GEWave, ALaterFailureReplacesTheTextAndOKStaysFalse) {
  auto wave = Load(WriteWav("twice.wav", PatternBytes(1000), 1, 22050, 8), false, true);
  ASSERT_TRUE(wave->Prepare());
  wave->SetFrequency(50);  // below what the layer accepts
  EXPECT_EQ(wave->FErrorText, "[GEWave] Hiba a frekvencia beállításakor.\r (Result: -2147024809)");
  // A later success overwrites FLastResult but does not bring FOK back: FOK tells whether anything
  // has ever failed, FLastResult only how the latest call went.
  wave->SetFrequency(44100);
  EXPECT_EQ(wave->FLastResult, dsound::DS_OK);
  EXPECT_FALSE(wave->FOK);
  // AddError attaches whatever FLastResult holds at that moment. The last call succeeded, so the
  // text ends in 0 although it reports an error.
  wave->AddError("[GEWave] other");
  EXPECT_EQ(wave->FErrorText, "[GEWave] other\r (Result: 0)");
}

TEST_F(GEWave, LoadDataPutsTheBytesFirstAndSilenceBehindThem) {
  struct Row {
    const char* name;
    std::uint16_t channels;
    std::uint16_t bits;
    std::uint32_t loadBytes;
  };
  const Row rows[] = {
      {"8-bit, fewer bytes", 1, 8, 10},
      {"16-bit stereo, fewer bytes: still 128", 2, 16, 10},
      {"8-bit, more bytes than the buffer", 1, 8, 2500},
      {"8-bit, no bytes", 1, 8, 0},
  };
  // Another seed than the file's, so bytes left over from Prepare cannot pass for loaded ones.
  const Bytes loaded = PatternBytes(2500, 7);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto wave = Load(WriteWav("load.wav", PatternBytes(1000), row.channels, 8000, row.bits), false, true);
    ASSERT_TRUE(wave->Prepare());
    const std::uint32_t readBefore = wave->FDataRead;
    ASSERT_TRUE(wave->LoadData(loaded.data(), row.loadBytes));
    // The filler is 128 for every format. That is silence for 8-bit samples, but not for 16-bit
    // ones, whose silence is 0; the stereo row pins this behaviour.
    Bytes expected(1000, 128);
    // Loading 10 bytes leaves 990 of filler, loading 2500 keeps the first 1000, and loading none
    // leaves filler throughout.
    std::copy_n(loaded.begin(), std::min<std::uint32_t>(row.loadBytes, 1000), expected.begin());
    EXPECT_EQ(BufferBytes(*wave), expected);
    // FDataRead counts bytes taken from the file, so loading from memory must not move it.
    EXPECT_EQ(wave->FDataRead, readBefore);
    EXPECT_TRUE(wave->FFullyLoaded);
    EXPECT_EQ(wave->FWriteCursor, 0u);
  }
}

TEST_F(GEWave, LoadedBytesPlayOnceFromTheStart) {
  // At 44100 Hz, the output rate, one byte makes one output frame, so the mix can be compared
  // frame by frame.
  auto wave = Load(WriteWav("preview.wav", PatternBytes(3000), 1, 44100, 8), false, true);
  ASSERT_TRUE(wave->Prepare());
  const Bytes preview = PatternBytes(1000, 99);
  ASSERT_TRUE(wave->LoadData(preview.data(), 1000));
  wave->SetPosition(0);
  wave->Play();
  // The 4000 frames cover 1000 of preview, 2000 of filler, which Level8 maps to 0, and 1000 past
  // the end of the buffer. A buffer that looped would sound again in that last part.
  const std::vector<std::int16_t> heard = Mix(4000);
  std::vector<std::int16_t> expected(4000, 0);
  for (std::size_t i = 0; i < preview.size(); ++i) expected[i] = Level8(preview[i]);
  EXPECT_EQ(heard, expected);
}

TEST_F(GEWave, VolumeIsClampedToTheLayersRange) {
  const Bytes data = PatternBytes(500);
  auto wave = Load(WriteWav("volume.wav", data, 1, 44100, 8), false, true);
  ASSERT_TRUE(wave->Prepare());
  std::vector<std::int16_t> full;
  for (std::uint8_t b : data) full.push_back(Level8(b));

  struct Row {
    const char* name;
    std::int32_t volume;
    bool silent;
  };
  const Row rows[] = {{"+500 becomes 0", 500, false}, {"-20000 becomes -10000", -20000, true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    wave->SetVolume(row.volume);
    // A good result for both out-of-range values shows that they are brought into range, not
    // refused as a too low frequency is.
    EXPECT_EQ(wave->FLastResult, dsound::DS_OK);
    EXPECT_TRUE(wave->FOK);
    wave->SetPosition(0);
    wave->Play();
    EXPECT_EQ(Mix(500), row.silent ? std::vector<std::int16_t>(500, 0) : full);
  }
}

TEST_F(GEWave, FrequencyChangesHowLongAKnownBufferSounds) {
  // 1000 bytes of one level: the frames that sound count how fast the buffer is read.
  auto wave = Load(WriteWav("rate.wav", Bytes(1000, 200), 1, 22050, 8), false, true);
  ASSERT_TRUE(wave->Prepare());
  EXPECT_EQ(wave->GetFrequency(), 22050u);
  struct Row {
    const char* name;
    std::uint32_t rateHz;
    std::size_t soundingFrames;
  };
  // The longest row sounds for 11025 frames, so a mix of 20000 leaves silence after each one and
  // shows that the sound ended.
  const Row rows[] = {{"file rate", 22050, 2000}, {"output rate", 44100, 1000},
                      {"half the file rate", 11025, 4000}, {"TVC rate", 4000, 11025}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    wave->SetFrequency(row.rateHz);
    EXPECT_EQ(wave->GetFrequency(), row.rateHz);
    wave->SetPosition(0);
    wave->Play();
    const std::vector<std::int16_t> heard = Mix(20000);
    const auto sounding = std::size_t(std::count(heard.begin(), heard.end(), Level8(200)));
    // 1000 frames * 44100 / rate; a fixed-point step may read one frame more.
    EXPECT_NEAR(double(sounding), double(row.soundingFrames), 1.0);
    // Every frame is either the full level or zero; a blended value at an edge would break this
    // sum.
    EXPECT_EQ(std::count(heard.begin(), heard.end(), 0), std::ptrdiff_t(20000 - sounding));
  }
  EXPECT_TRUE(wave->FOK);
}

TEST_F(GEWave, SetFrequencyWithoutABufferDoesNothing) {
  auto wave = Load(WriteFile("text.wav", Bytes(20, 'a')), false, true);
  ASSERT_FALSE(wave->FReady);
  const std::string before = wave->FErrorText;
  wave->SetFrequency(8000);
  EXPECT_EQ(wave->FErrorText, before);
  // Still 0, so no buffer call was attempted and the load error stays the one on record.
  EXPECT_EQ(wave->FLastResult, 0);
}

TEST_F(GEWave, NotReadyWaveIgnoresPlaybackAndBufferCalls) {
  auto wave = Load(WriteFile("text.wav", Bytes(20, 'a')), false, true);
  ASSERT_FALSE(wave->FReady);
  EXPECT_FALSE(wave->Update());
  EXPECT_FALSE(wave->Prepare());
  wave->Play();
  wave->Pause();
  wave->Stop();
  wave->SetPosition(0);
  wave->SetVolume(-100);
  EXPECT_EQ(wave->GetFrequency(), 0u);
  // The temporary Bytes lives until the end of the full expression, so the pointer is valid
  // throughout the call.
  EXPECT_FALSE(wave->LoadData(Bytes(10, 1).data(), 10));
  EXPECT_FALSE(wave->FPlaying);
  EXPECT_FALSE(wave->FPaused);
  // The text from loading is unchanged after all these calls, so none of them recorded an error of
  // its own. A file that is not RIFF does leave a text, unlike a RIFF file without a usable
  // format, which leaves it empty.
  EXPECT_EQ(wave->FErrorText, "[GEWave] Nem wave fájl.\r (Result: 0)");
}

}  // namespace
}  // namespace gewavetest
