// The device: its set-up on a virtual output, the "no sound output" path and LoadWave's
// answers for missing, foreign and unreadable files.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "sound_fixture.h"
#include "support/bound_socket.h"

namespace gewavetest {
namespace {

using testsupport::CanonicalWav;

// Checks what a sound device records about its set-up and what LoadWave answers for each kind of
// path. The fixture's device_ serves most tests; those about set-up replace it, either by hand on
// a fresh virtual output or through MakeDevice with failOpen. LoadWave has three ways to refuse:
// null for a missing file, a folder or a device that is not ready; a wave that is not ready and
// carries its own error for a foreign file; and EGEFileError for a file that is cut short or
// cannot be opened as a regular file.
class GEDirectSound : public SoundTest {};

TEST_F(GEDirectSound, ReadyDeviceHasEveryFlagSetAndNoError) {
  EXPECT_TRUE(device_->FReady);
  EXPECT_TRUE(device_->FOK);
  EXPECT_TRUE(device_->FPrimarySet);
  EXPECT_NE(device_->FDirectSound, nullptr);
  EXPECT_EQ(device_->FLastResult, dsound::DS_OK);
  EXPECT_EQ(device_->FErrorText, "");
  EXPECT_EQ(device_->FPrimaryDesc.dwSize, 36u);
  EXPECT_EQ(device_->FPrimaryDesc.dwFlags, dsound::DSBCAPS_PRIMARYBUFFER);
  // DirectSound wants a size of 0 and no format in the description of a primary buffer; its format
  // is set afterwards through SetFormat.
  EXPECT_EQ(device_->FPrimaryDesc.dwBufferBytes, 0u);
  EXPECT_EQ(device_->FPrimaryDesc.lpwfxFormat, nullptr);
}

TEST_F(GEDirectSound, NormalCooperativeLevelGivesAReadyDeviceToo) {
  // The old device goes first, so that it is not still alive when the output it was made on is
  // replaced.
  device_.reset();
  dsound::InstallVirtualOutput(std::make_unique<dsound::VirtualOutput>());
  // The handle is an arbitrary number, not a real window. It has to be non-null, since a null one
  // is refused, and must come back unchanged in FHandle.
  device_ = std::make_unique<TGEDirectSound>(reinterpret_cast<dsound::HWND>(0x1234), false);
  EXPECT_TRUE(device_->FReady);
  EXPECT_EQ(device_->FHandle, reinterpret_cast<dsound::HWND>(0x1234));
}

TEST_F(GEDirectSound, RefusedCooperativeLevelKeepsTheDeviceObjectButIsNotReady) {
  device_.reset();
  dsound::InstallVirtualOutput(std::make_unique<dsound::VirtualOutput>());
  device_ = std::make_unique<TGEDirectSound>(nullptr, true);  // no window
  EXPECT_FALSE(device_->FReady);
  EXPECT_FALSE(device_->FOK);
  EXPECT_FALSE(device_->FPrimarySet);
  EXPECT_NE(device_->FDirectSound, nullptr);  // released by the destructor
  EXPECT_EQ(device_->FLastResult, dsound::DSERR_INVALIDPARAM);
  EXPECT_EQ(device_->FErrorText, "[GEWave] SetCooperativeLevel hiba.\r");
  // The file itself is a valid WAV, so the null comes from the device not being ready.
  EXPECT_EQ(device_->LoadWave(WriteWav("ok.wav", PatternBytes(100), 1, 8000, 8), false, true),
            nullptr);
}

TEST_F(GEDirectSound, WithoutSoundOutputRecordsTheCreateErrorAndLoadsNothing) {
  const std::string path = WriteWav("ok.wav", PatternBytes(100), 1, 22050, 8);
  MakeDevice(/*failOpen=*/true);
  EXPECT_FALSE(device_->FReady);
  EXPECT_FALSE(device_->FOK);
  EXPECT_FALSE(device_->FPrimarySet);
  EXPECT_EQ(device_->FDirectSound, nullptr);
  EXPECT_EQ(device_->FLastResult, dsound::DSERR_NODRIVER);
  EXPECT_EQ(device_->FErrorText, "[GEWave] DirectSound létrehozás hiba.\r");
  EXPECT_EQ(device_->LoadWave(path, false, true), nullptr);
  // Asked again with the loop and whole-load arguments swapped: the refusal depends on neither.
  EXPECT_EQ(device_->LoadWave(path, true, false), nullptr);
}

TEST_F(GEDirectSound, AddErrorReplacesTheTextAndClearsOK) {
  device_->AddError("first");
  device_->AddError("second");
  // AddError adds the carriage return itself, and nothing of "first" is kept.
  EXPECT_EQ(device_->FErrorText, "second\r");
  EXPECT_FALSE(device_->FOK);
}

TEST_F(GEDirectSound, LoadWaveOfAMissingFileIsNullAndLeavesTheDeviceAlone) {
  // An error is planted beforehand, so that a LoadWave which reset the text or FOK would be
  // noticed.
  device_->AddError("earlier");
  const auto before = device_->FLastResult;
  EXPECT_EQ(Load((folder_ / "missing.wav").string(), false, true), nullptr);
  EXPECT_EQ(Load(folder_.string(), false, true), nullptr);  // a folder is not a file
  EXPECT_EQ(device_->FErrorText, "earlier\r");
  EXPECT_FALSE(device_->FOK);
  EXPECT_EQ(device_->FLastResult, before);
}

TEST_F(GEDirectSound, LoadWaveOfAForeignFileGivesAWaveThatIsNotReady) {
  struct Row {
    const char* name;
    Bytes bytes;
  };
  // These rows are long enough for the 12-byte RIFF header to be read and found wrong: the text
  // has 13 bytes, the lower-case row exactly 12. A shorter file raises instead, as the next test
  // shows.
  const Row rows[] = {
      {"text file", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '\n'}},
      {"RIFF of another form", testsupport::Riff({}, "AVI ")},
      {"lower-case riff", Bytes{'r', 'i', 'f', 'f', 4, 0, 0, 0, 'W', 'A', 'V', 'E'}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    auto wave = Load(WriteFile("foreign.bin", row.bytes), false, true);
    ASSERT_NE(wave, nullptr);
    EXPECT_FALSE(wave->FReady);
    EXPECT_FALSE(wave->FOK);
    EXPECT_EQ(wave->FBuffer, nullptr);
    EXPECT_EQ(wave->BitsPerSample, 0);
    // The wave adds its last result to the text; it is 0 here because the file was turned down
    // without a failed sound call.
    EXPECT_EQ(wave->FErrorText, "[GEWave] Nem wave fájl.\r (Result: 0)");
    EXPECT_TRUE(device_->FOK);  // the device records nothing for a wave's trouble
  }
}

TEST_F(GEDirectSound, LoadWaveRaisesForFilesCutShortInTheirHeaderOrFormat) {
  const Bytes wholeFmt = testsupport::Riff({testsupport::Chunk("fmt ", testsupport::FmtBody(1, 8000, 8))});
  // Takes 3 bytes off the end of the only chunk, whose header still declares the whole fmt body.
  const Bytes cutFmt(wholeFmt.begin(), wholeFmt.end() - 3);
  struct Row {
    const char* name;
    Bytes bytes;
  };
  // Eleven bytes are one short of the RIFF header: 4 for the id, 4 for the size and 4 for the
  // form.
  const Row rows[] = {
      {"empty file", Bytes{}},
      {"eleven bytes", Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V'}},
      {"fmt body cut short", cutFmt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string path = WriteFile("cut.wav", row.bytes);
    EXPECT_THROW(Load(path, false, true), EGEFileError);
  }
  EXPECT_TRUE(device_->FOK);
}

TEST_F(GEDirectSound, LoadWaveRaisesWithTheSystemTextWhenTheFileCannotBeOpened) {
  // A symlink to itself: a refusal with a system reason, for root too.
  const std::string path = (folder_ / "loop.wav").string();
  // The relative target is resolved in the link's own folder, so the link leads back to itself and
  // opening it fails with ELOOP.
  std::filesystem::create_symlink("loop.wav", path);
  try {
    Load(path, false, true);
    ADD_FAILURE() << "no exception";
  } catch (const EGEFileError& error) {
    EXPECT_EQ(std::string(error.what()),
              "Cannot open file \"" + path + "\". " + std::strerror(ELOOP));
  }
  EXPECT_TRUE(device_->FOK);
}

TEST_F(GEDirectSound, LoadWaveRefusesAFifoOrSocketInsteadOfWaitingForAWriter) {
  const std::string fifo = (folder_ / "pipe.wav").string();
  // A plain blocking open of a FIFO for reading waits until someone opens it for writing. Nobody
  // does here, so a LoadWave that opened it that way would hang the test instead of failing it.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // A socket cannot be opened at all; it is refused as a FIFO is.
  const std::string socketPath = "/tmp/pelomir_gewave_" + std::to_string(::getpid()) + ".sock";
  // A Unix socket's path has to fit the 108 bytes of sun_path on Linux, which this short one does
  // however long folder_ is. The process id keeps test runs at the same time apart.
  const testsupport::BoundSocket socket(socketPath);
  ASSERT_TRUE(socket.Bound());
  for (const std::string& path : {fifo, socketPath}) {
    SCOPED_TRACE(path);
    try {
      Load(path, false, true);
      ADD_FAILURE() << "no exception";
    } catch (const EGEFileError& error) {
      // Opening a socket file fails with ENXIO on Linux, yet the text expected is the FIFO's and
      // not the system's.
      EXPECT_EQ(std::string(error.what()), "Cannot open file \"" + path + "\". Not a regular file");
    }
  }
  EXPECT_TRUE(device_->FOK);
}

TEST_F(GEDirectSound, TwoLoadsOfOneFileGiveTwoIndependentWaves) {
  const std::string path = WriteWav("twice.wav", PatternBytes(1000), 1, 22050, 8);
  auto original = Load(path, false, true);
  auto preview = Load(path, false, true);
  ASSERT_NE(original, nullptr);
  ASSERT_NE(preview, nullptr);
  ASSERT_TRUE(original->FReady);
  ASSERT_TRUE(preview->FReady);
  EXPECT_NE(original->FBuffer, preview->FBuffer);
  ASSERT_TRUE(original->Prepare());
  // Overwrites the first 10 bytes of the preview only; had the two waves shared a buffer, the
  // original's pattern would show it. The temporary Bytes lives until the end of this expression,
  // long enough for LoadData to read it.
  ASSERT_TRUE(preview->LoadData(Bytes(10, 200).data(), 10));
  EXPECT_EQ(BufferBytes(*original), PatternBytes(1000));
}

}  // namespace
}  // namespace gewavetest
