/*
 * Checks how a WAV file becomes samples for the converter, from bytes in memory and from disk, and
 * how the result is accepted or refused. SamplesFromFileBytes and ReadSamples fill a TSampleInput;
 * its data size, rate and bit depth then go to CheckSamples, which returns a verdict and the
 * information line. FDataBytes counts the bytes of the data chunk present in the file, while
 * FSamples holds what is left after mixing down to mono, so the two can differ. The disk tests add
 * refused files that must not be loaded, system errors and a FIFO that must not block.
 */
#include "conversion/sample_input.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <system_error>
#include <thread>

#include "conversion/conversion_error.h"
#include "support/files.h"
#include "support/platform.h"
#include "support/scratch_dir.h"
#include "support/special_file.h"
#include "support/wav_builder.h"
#ifndef _WIN32
#include <fcntl.h>
#include <unistd.h>
#endif

using namespace testsupport;
using conversion::CheckSamples;
using conversion::SamplesFromFileBytes;
using conversion::TSampleInput;

TEST(SampleInput, TakesTheDataChunkBodyOnly) {
  // Five bytes is an odd length, for which RIFF prescribes a pad byte that belongs neither to the
  // data nor to its size.
  const Bytes data{0x80, 0x81, 0x7F, 0x00, 0xFF};
  const Bytes list = Chunk("LIST", {'I', 'N', 'F', 'O', 'I', 'S', 'F', 'T', 4, 0, 0, 0, 'x', 'y', 'z', 0});
  struct Row {
    const char* name;
    Bytes file;
  };
  // Chunk order and extra chunks must not matter: each row has to give the same samples and
  // format. With two data chunks the later one replaces the earlier; they are not joined.
  const Row rows[] = {
      {"canonical", CanonicalWav(data, 1, 11025, 8)},
      {"LIST before data, as ffmpeg writes", Riff({Chunk("fmt ", FmtBody(1, 11025, 8)), list,
                                                     Chunk("data", data)})},
      {"metadata after data", Riff({Chunk("fmt ", FmtBody(1, 11025, 8)), Chunk("data", data), list})},
      {"fmt after data", Riff({Chunk("data", data), Chunk("fmt ", FmtBody(1, 11025, 8))})},
      {"the later data chunk wins", Riff({Chunk("fmt ", FmtBody(1, 11025, 8)), Chunk("data", {1, 2}),
                                           Chunk("data", data)})},
      {"long fmt block", [&] {
         Bytes fmt = FmtBody(1, 11025, 8);
         // Makes the block longer than the 16 bytes the format needs; the surplus must be skipped
         // without shifting the start of the data chunk.
         fmt.insert(fmt.end(), {2, 0, 0xAB, 0xCD});
         return Riff({Chunk("fmt ", fmt), Chunk("data", data)});
       }()},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const TSampleInput input = SamplesFromFileBytes(row.file);
    EXPECT_EQ(input.FSamples, data);
    EXPECT_EQ(input.FSampleSize(), data.size());
    EXPECT_EQ(input.FDataBytes, data.size());
    EXPECT_EQ(input.SamplesPerSec, 11025u);
    EXPECT_EQ(input.BitsPerSample, 8);
    EXPECT_EQ(input.Channels, 1);
  }
}

TEST(SampleInput, ClampsDataToTheBytesThatArePresent) {
  // The chunk declares 1000 bytes but the file ends after 3. The declared size must not lead to a
  // read past the end, nor be reported as the data size.
  const Bytes file = Riff({Chunk("fmt ", FmtBody(1, 8000, 8)), Chunk("data", {9, 8, 7}, 1000)});
  const TSampleInput input = SamplesFromFileBytes(file);
  EXPECT_EQ(input.FSamples, (Bytes{9, 8, 7}));
  EXPECT_EQ(input.FDataBytes, 3u);
}

TEST(SampleInput, MixesMultiChannel8BitDownToMono) {
  struct Row {
    const char* name;
    std::uint16_t channels;
    Bytes data;
    Bytes mono;
  };
  // A frame's sum needs more than 8 bits: 255 + 254 = 509, halved and rounded down to 254. With
  // three channels, 1 + 2 + 4 = 7 gives 2. The 7 left over after the frame 100, 102 has no partner
  // and yields no sample.
  const Row rows[] = {
      {"stereo, mean rounded down", 2, {0, 1, 255, 254, 10, 20, 0x80, 0x80, 255, 255},
       {0, 254, 15, 0x80, 255}},
      {"stereo, partial last frame dropped", 2, {100, 102, 7}, {101}},
      {"three channels", 3, {1, 2, 4, 255, 255, 254}, {2, 254}},
      {"stereo, less than a frame", 2, {5}, {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const TSampleInput input = SamplesFromFileBytes(CanonicalWav(row.data, row.channels, 22050, 8));
    EXPECT_EQ(input.FSamples, row.mono);
    EXPECT_EQ(input.FDataBytes, row.data.size());  // the limit counts data bytes
    EXPECT_EQ(input.Channels, row.channels);
  }
}

TEST(SampleInput, KeepsOtherBitDepthsAsRawBytes) {
  const Bytes data{0x00, 0x80, 0xFF, 0x7F, 0x01, 0x02};
  const TSampleInput input = SamplesFromFileBytes(CanonicalWav(data, 2, 44100, 16));
  // Neither mixing nor conversion happens at 16 bits, even with two channels: the six bytes come
  // back as they are, and the check below refuses them by their depth.
  EXPECT_EQ(input.FSamples, data);
  EXPECT_EQ(input.BitsPerSample, 16);
  EXPECT_EQ(CheckSamples(input.FDataBytes, input.SamplesPerSec, input.BitsPerSample).verdict,
            conversion::svNot8Bit);
}

TEST(SampleInput, GivesNoSamplesForWhatIsNotAWaveWithData) {
  struct Row {
    const char* name;
    Bytes file;
    std::uint32_t rateHz;
    std::uint16_t bits;
  };
  // The format is reported even where no data is found, so those rows expect 8000 Hz and 8 bits,
  // while a file that is not RIFF/WAVE gives zeros. A chunk id of four zero bytes ends the walk,
  // so the data chunk behind it is not reached.
  const Row rows[] = {
      {"empty file", {}, 0, 0},
      {"shorter than a RIFF header", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V'}, 0, 0},
      {"not RIFF", [] { Bytes b = CanonicalWav({1, 2, 3}); b[0] = 'X'; return b; }(), 0, 0},
      {"RIFF but not WAVE", Riff({Chunk("data", {1, 2, 3})}, "AVI "), 0, 0},
      {"no data chunk", Riff({Chunk("fmt ", FmtBody(1, 8000, 8)), Chunk("LIST", {1, 2, 3, 4})}), 8000, 8},
      {"empty data chunk", CanonicalWav({}), 8000, 8},
      {"data behind a zero chunk id", Riff({Chunk("fmt ", FmtBody(1, 8000, 8)), Bytes(8, 0),
                                            Chunk("data", {1, 2})}), 8000, 8},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const TSampleInput input = SamplesFromFileBytes(row.file);
    EXPECT_TRUE(input.FSamples.empty());
    EXPECT_EQ(input.FDataBytes, 0u);
    EXPECT_EQ(input.SamplesPerSec, row.rateHz);
    EXPECT_EQ(input.BitsPerSample, row.bits);
  }
}

TEST(SampleInput, FileWithoutAUsableFmtReportsZeroHzAndZeroBitsAsNot8Bit) {
  Bytes shortFmt = FmtBody(1, 8000, 8);
  shortFmt.resize(14);  // no wBitsPerSample
  struct Row {
    const char* name;
    Bytes file;
  };
  const Row rows[] = {
      {"no fmt chunk", Riff({Chunk("data", {1, 2, 3, 4})})},
      {"fmt shorter than 16 bytes", Riff({Chunk("fmt ", shortFmt), Chunk("data", {1, 2, 3, 4})})},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const TSampleInput input = SamplesFromFileBytes(row.file);
    // The data is still delivered without a usable format. It is the bit depth of 0, being other
    // than 8, that makes the check refuse the file.
    EXPECT_EQ(input.FSamples, (Bytes{1, 2, 3, 4}));
    const auto check = CheckSamples(input.FDataBytes, input.SamplesPerSec, input.BitsPerSample);
    EXPECT_EQ(check.verdict, conversion::svNot8Bit);
    EXPECT_EQ(check.line, "Mérete: 4 byte; 0 Hz/0 bit - Nem 8 bites hangminta!");
  }
}

// The converter's values need a whole fmt block; what a short one declares is kept
// apart, for describing the file as the sound unit does.
TEST(SampleInput, KeepsWhatAShortFmtBlockDeclares) {
  Bytes shortFmt = FmtBody(2, 8000, 8);
  // 14 bytes end just before the bit depth, so the other fields are still readable.
  shortFmt.resize(14);
  const TSampleInput input = SamplesFromFileBytes(Riff({Chunk("fmt ", shortFmt), Chunk("data", {1, 2})}));
  EXPECT_EQ(input.SamplesPerSec, 0u);
  EXPECT_EQ(input.Channels, 0);
  // The rate of 16000 bytes per second is 8000 Hz times 2 channels of one byte, and a frame is 2
  // bytes. The final 0 is the bit depth that the short block lacks; the whole block below gives 8
  // there.
  EXPECT_EQ(input.Declared, (riff::WaveFormat{1, 2, 8000, 16000, 2, 0}));
  EXPECT_EQ(SamplesFromFileBytes(CanonicalWav({1, 2}, 2, 8000, 8)).Declared,
            (riff::WaveFormat{1, 2, 8000, 16000, 2, 8}));
}

TEST(SampleCheck, BuildsTheInformationLine) {
  struct Row {
    const char* name;
    std::uint32_t dataBytes;
    std::uint32_t rateHz;
    std::uint16_t bits;
    conversion::TSampleVerdict verdict;
    const char* line;
  };
  // The size is judged before the bit depth, so a file that fails both gets the size remark alone.
  // The limit itself, 262144 bytes, is still accepted. The largest numbers must be printed as
  // unsigned, and an empty 8-bit file is no error to this check.
  const Row rows[] = {
      {"accepted", 100000, 8000, 8, conversion::svAccepted, "Mérete: 100000 byte; 8000 Hz/8 bit"},
      {"too large", 300000, 22050, 8, conversion::svTooLarge,
       "Mérete: 300000 byte; 22050 Hz/8 bit - Túl nagy fájl!"},
      {"not 8 bit", 50000, 44100, 16, conversion::svNot8Bit,
       "Mérete: 50000 byte; 44100 Hz/16 bit - Nem 8 bites hangminta!"},
      {"exactly the limit", 262144, 8000, 8, conversion::svAccepted, "Mérete: 262144 byte; 8000 Hz/8 bit"},
      {"one byte over", 262145, 8000, 8, conversion::svTooLarge,
       "Mérete: 262145 byte; 8000 Hz/8 bit - Túl nagy fájl!"},
      {"16 bit and too large: only the size", 262145, 44100, 16, conversion::svTooLarge,
       "Mérete: 262145 byte; 44100 Hz/16 bit - Túl nagy fájl!"},
      {"largest numbers", 4294967295u, 4294967295u, 65535, conversion::svTooLarge,
       "Mérete: 4294967295 byte; 4294967295 Hz/65535 bit - Túl nagy fájl!"},
      {"empty 8-bit file", 0, 8000, 8, conversion::svAccepted, "Mérete: 0 byte; 8000 Hz/8 bit"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const auto check = CheckSamples(row.dataBytes, row.rateHz, row.bits);
    EXPECT_EQ(check.verdict, row.verdict);
    EXPECT_EQ(check.line, row.line);
  }
}

TEST(SampleCheck, CountsDataBytesOfTheWholeFile) {
  // Metadata after the data chunk no longer counts towards the limit.
  const Bytes trailer = Chunk("LIST", Bytes(5000, 'm'));
  // With the 5000 trailing bytes counted, the first size would be refused as well; the verdict has
  // to change on the one extra data byte alone.
  for (const auto& [dataBytes, verdict] :
       {std::pair{262144u, conversion::svAccepted}, std::pair{262145u, conversion::svTooLarge}}) {
    SCOPED_TRACE(dataBytes);
    Bytes file = CanonicalWav(Bytes(dataBytes, 0x80));
    file.insert(file.end(), trailer.begin(), trailer.end());
    const TSampleInput input = SamplesFromFileBytes(file);
    EXPECT_EQ(input.FDataBytes, dataBytes);
    EXPECT_EQ(CheckSamples(input.FDataBytes, input.SamplesPerSec, input.BitsPerSample).verdict, verdict);
  }
  // A stereo file is judged by its data bytes, not by its mono samples.
  const TSampleInput stereo = SamplesFromFileBytes(CanonicalWav(Bytes(262146, 0x80), 2));
  // 262146 data bytes make 131073 mono samples, about half the limit, yet the file is refused
  // because the data is 2 bytes over it.
  EXPECT_EQ(stereo.FSampleSize(), 131073u);
  EXPECT_EQ(CheckSamples(stereo.FDataBytes, stereo.SamplesPerSec, stereo.BitsPerSample).verdict,
            conversion::svTooLarge);
}

// The accepted verdict has an empty message, so a caller can tell from the text alone that there
// is nothing to show.
TEST(SampleCheck, HasAMessageForEachRefusal) {
  EXPECT_EQ(conversion::VerdictMessage(conversion::svTooLarge),
            "Túl nagy fájl. Maximum 256 kbyte méretű fájl nyitható meg..");
  EXPECT_EQ(conversion::VerdictMessage(conversion::svNot8Bit),
            "Ez nem 8 bites hangfájl. Csak 8 bites hangfájl tölthető be konvertálásra.");
  EXPECT_EQ(conversion::VerdictMessage(conversion::svAccepted), "");
}

TEST(SampleInput, NamesTheFileWithoutItsFolder) {
  struct Row {
    const char* path;
    const char* name;
  };
  // A path that ends in a separator has no file name and gives an empty string. Backslash and
  // colon are ordinary name characters on POSIX but separate folder or drive from the name on
  // Windows, hence the different rows.
  const Row rows[] = {
      {"/home/user/sounds/my.sound.wav", "my.sound.wav"},
      {"relative/dir/noext", "noext"},
      {"plain.wav", "plain.wav"},
      {"/folder/", ""},
#ifndef _WIN32
      {"/a/odd\\name:x.wav", "odd\\name:x.wav"},
#else
      {"C:\\sounds\\a.wav", "a.wav"},
      {"D:b.wav", "b.wav"},
#endif
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.path);
    EXPECT_EQ(conversion::FileNameOf(row.path), row.name);
  }
}

TEST(ReadSamples, ReadsAFileLikeTheBytesInMemory) {
  ScratchDir dir;
  const Bytes file = Riff({Chunk("fmt ", FmtBody(2, 16000, 8)), Chunk("LIST", {1, 2, 3}),
                           Chunk("data", {10, 20, 30, 41, 50})});
  WriteBytes(dir.path() / "stereo.wav", file);
  const TSampleInput fromDisk = conversion::ReadSamples(dir.path() / "stereo.wav");
  // (10 + 20) / 2 = 15 and (30 + 41) / 2 = 35 after rounding down; the fifth byte is half a frame
  // and is dropped, though FDataBytes still counts it.
  EXPECT_EQ(fromDisk.FSamples, (Bytes{15, 35}));
  EXPECT_EQ(fromDisk.FDataBytes, 5u);
  EXPECT_EQ(fromDisk.SamplesPerSec, 16000u);
  EXPECT_EQ(fromDisk.Channels, 2);
}

TEST(ReadSamples, ReadsTheLargestAcceptedDataWhole) {
  ScratchDir dir;
  Bytes data(conversion::MaxSampleSize);
  // The conversion keeps the low 8 bits of i * 7, which gives neighbouring bytes different values,
  // so a lost or shifted byte shows up in the comparison.
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = std::uint8_t(i * 7);
  WriteBytes(dir.path() / "big.wav", CanonicalWav(data));
  const TSampleInput input = conversion::ReadSamples(dir.path() / "big.wav");
  EXPECT_EQ(input.FSamples, data);
  EXPECT_EQ(input.FDataBytes, data.size());
}

// The data size comes from the walk over the open file, so a file the check refuses is
// refused without its samples being read: a sparse 2 GiB file costs what a small one does.
TEST(ReadSamples, ReadsNoSamplesOfAFileTheCheckRefuses) {
  ScratchDir dir;
  constexpr std::uint64_t kSparseBytes = std::uint64_t(2) << 30;
  struct Row {
    const char* name;
    Bytes head;                   // the file's first bytes
    std::uint64_t sizeBytes;      // the file's size; past head it reads as zeros
    const char* line;
  };
  // Builds the 44 bytes before the samples, with a data chunk that declares a size but has no
  // body; resize_file supplies the body later.
  auto header = [](std::uint32_t declaredBytes, std::uint16_t bits) {
    return Riff({Chunk("fmt ", FmtBody(1, 8000, bits)), Chunk("data", {}, declaredBytes)});
  };
  // In the first row the declared 0xFFFFFFFF exceeds the file, so the size is cut to what is
  // there: 2147483648 - 44 = 2147483604 bytes. The other two declare exactly the bytes that follow
  // the header.
  const Row rows[] = {
      {"sparse 2 GiB, data size declared as 0xFFFFFFFF", header(0xFFFFFFFF, 8), kSparseBytes,
       "Mérete: 2147483604 byte; 8000 Hz/8 bit - Túl nagy fájl!"},
      {"one byte over the limit", header(262145, 8), 44 + 262145,
       "Mérete: 262145 byte; 8000 Hz/8 bit - Túl nagy fájl!"},
      {"16 bit", header(1000, 16), 44 + 1000, "Mérete: 1000 byte; 8000 Hz/16 bit - Nem 8 bites hangminta!"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const std::filesystem::path path = dir.path() / "refused.wav";
    WriteBytes(path, row.head);
    // Extending a file this way fills it with zeros, which many file systems store without using
    // disk space.
    std::filesystem::resize_file(path, row.sizeBytes);
    const TSampleInput input = conversion::ReadSamples(path);
    EXPECT_EQ(input.FDataBytes, row.sizeBytes - 44);
    // A capacity of 0 says more than an empty vector would: samples that were read and then
    // cleared would leave their buffer behind.
    EXPECT_EQ(input.FSamples.capacity(), 0u);
    EXPECT_EQ(CheckSamples(input.FDataBytes, input.SamplesPerSec, input.BitsPerSample).line, row.line);
  }
}

TEST(ReadSamples, ReadsShortAndEmptyFilesAsNoSamples) {
  ScratchDir dir;
  // 0 is an empty file, 5 ends inside the RIFF header, and 44 is the complete header with an empty
  // data chunk. None of them raises an error.
  for (const std::size_t sizeBytes : {0u, 5u, 44u}) {
    SCOPED_TRACE(sizeBytes);
    Bytes file = CanonicalWav({});
    file.resize(sizeBytes);
    WriteBytes(dir.path() / "short.wav", file);
    const TSampleInput input = conversion::ReadSamples(dir.path() / "short.wav");
    EXPECT_TRUE(input.FSamples.empty());
    EXPECT_EQ(input.FDataBytes, 0u);
  }
}

TEST(ReadSamples, RaisesTheSystemTextWhenTheFileCannotBeRead) {
  ScratchDir dir;
  WriteBytes(dir.path() / "plain", {1, 2, 3});
  struct Row {
    const char* name;
    std::filesystem::path path;
    int errnoValue;
  };
  // On Linux a folder can be opened for reading and the error comes with the first read, so a
  // failure there must be reported just like one from opening.
  const Row rows[] = {
      {"missing file", dir.path() / "missing.wav", ENOENT},
      {"a folder", dir.path(), EISDIR},
      {"under a regular file", dir.path() / "plain" / "x.wav", platform::kUnderARegularFileErrno},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    try {
      (void)conversion::ReadSamples(row.path);
      // Reached only if ReadSamples returns; without this line a missing exception would let the
      // row pass unnoticed.
      ADD_FAILURE() << "no error raised";
    } catch (const conversion::IoError& error) {
      EXPECT_EQ(std::string(error.what()), SystemText(row.errnoValue));
    }
  }
}

TEST(ReadSamples, ReadsAFifoAsNoSamplesWithoutWaitingForAWriter) {
  ScratchDir dir;
  const std::filesystem::path fifo = NotRegularFile(dir.path(), "pipe.wav");
#ifdef _WIN32
  const TSampleInput input = conversion::ReadSamples(fifo);  // the NUL device
#else
  // A writer that offers a whole WAV file as soon as anyone opens the FIFO for reading.
  // The read may open the FIFO (without waiting) and close it again before the writer
  // writes: the write then fails instead of ending the test with SIGPIPE.
  std::signal(SIGPIPE, SIG_IGN);
  // Holds three samples, so a result without samples shows that the FIFO was not read, rather than
  // that it had nothing to offer. The thread uses this vector by reference, so it has to be joined
  // before the vector goes away.
  const Bytes wav = CanonicalWav({1, 2, 3});
  std::thread writer([&] {
    // This open waits until someone opens the FIFO for reading, so the thread may stay here until
    // ReadSamples or the open further down comes.
    const int fd = ::open(fifo.c_str(), O_WRONLY);
    if (fd < 0) return;
    (void)!::write(fd, wav.data(), wav.size());
    ::close(fd);
  });

  // Runs while the writer may be waiting, or before it has started; the result must be the same
  // either way.
  const TSampleInput input = conversion::ReadSamples(fifo);

  // Release the writer whether or not the read opened the FIFO, then let it finish.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  // The open above does not wait, thanks to O_NONBLOCK, and lets a writer that is still waiting go
  // on. Without it this join would hang if ReadSamples had left the FIFO unopened.
  writer.join();
  // Closed after the join, so that a reader is there while the writer opens and writes.
  if (reader >= 0) ::close(reader);
#endif
  EXPECT_TRUE(input.FSamples.empty());
  EXPECT_EQ(input.FDataBytes, 0u);
}
