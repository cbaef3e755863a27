/*
 * Checks opening, reading, moving and closing of RegularFile on real files in a scratch folder,
 * then the chunk walk that reads through it. Open returns an object even when it refuses a path,
 * and the refusal and error number are read from that object. Reads report how many bytes they
 * delivered, so a short count marks the end of the file and is not an error.
 */
#include "riff/regular_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <vector>

#include "riff/riff_walk.h"
#include "support/files.h"
#include "support/platform.h"
#include "support/scratch_dir.h"
#include "support/wav_builder.h"
#ifndef _WIN32
#include <sys/stat.h>

#include "support/bound_socket.h"
#endif

using riff::RegularFile;
using testsupport::Bytes;
using testsupport::ScratchDir;

TEST(RegularFile, RefusesWhatIsNotARegularFileAndSaysWhy) {
  ScratchDir dir("regular-file");
  // Serves twice: as the file that opens, and as the parent of a path that cannot exist.
  testsupport::WriteBytes(dir.path() / "plain", {1, 2, 3});

  struct Row {
    const char* name;
    std::filesystem::path path;
    RegularFile::Refusal refusal;
    // The errno behind the refusal, or 0 when the path exists but is of the wrong kind, such as a
    // device.
    int errorNumber;
  };
  std::vector<Row> rows = {
      {"a regular file", dir.path() / "plain", RegularFile::Refusal::None, 0},
      {"missing", dir.path() / "missing", RegularFile::Refusal::Missing, ENOENT},
      {"under a regular file", dir.path() / "plain" / "x", RegularFile::Refusal::Missing,
       testsupport::platform::kUnderARegularFileErrno},
      {"a folder", dir.path(), RegularFile::Refusal::Directory, EISDIR},
      {"a device", testsupport::platform::kDevicePath, RegularFile::Refusal::NotRegular, 0},
  };
#ifndef _WIN32
  // Only POSIX has FIFOs and sockets in the file system.
  const std::filesystem::path fifo = dir.path() / "pipe";
  // Checked here because without the pipe its row would report a missing path instead.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const std::filesystem::path socketPath = dir.path() / "sock";
  const testsupport::BoundSocket socket(socketPath);
  ASSERT_TRUE(socket.Bound());
  rows.push_back({"a FIFO without a writer: no wait", fifo, RegularFile::Refusal::NotRegular, 0});
  rows.push_back(
      {"a socket, which cannot be opened: refused as a FIFO is", socketPath,
       RegularFile::Refusal::NotRegular, 0});
#endif
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    RegularFile file = RegularFile::Open(row.path.string());
    EXPECT_EQ(file.refusal(), row.refusal);
    EXPECT_EQ(file.errorNumber(), row.errorNumber);
    EXPECT_EQ(file.IsOpen(), row.refusal == RegularFile::Refusal::None);
  }
}

TEST(RegularFile, ReadsTheFileAsItIsNow) {
  ScratchDir dir("regular-file");
  const std::filesystem::path path = dir.path() / "data";
  testsupport::WriteBytes(path, {1, 2, 3, 4, 5, 6});
  RegularFile file = RegularFile::Open(path.string());
  ASSERT_TRUE(file.IsOpen());
  EXPECT_EQ(file.SizeInBytes(), 6u);

  // The filler shows which bytes a read left alone: from offset 4 of 6 only two arrive, and the
  // rest stay 0xEE.
  Bytes out(4, 0xEE);
  EXPECT_EQ(file.ReadAt(4, out), 2u);
  EXPECT_EQ(out, (Bytes{5, 6, 0xEE, 0xEE}));
  EXPECT_EQ(file.ReadAt(6, out), 0u);
  // No buffer serves bytes the file no longer holds.
  std::filesystem::resize_file(path, 3);
  // The file now holds 3 bytes, so offset 1 leaves two. Content remembered from before the cut
  // would have filled all four.
  EXPECT_EQ(file.ReadAt(1, out), 2u);
  EXPECT_EQ(file.readErrorNumber(), 0);

  // The handle must have one owner: the source counts as closed after the move, and only the
  // target can read.
  RegularFile moved = std::move(file);
  EXPECT_FALSE(file.IsOpen());
  ASSERT_TRUE(moved.IsOpen());
  EXPECT_EQ(moved.ReadAt(0, out), 3u);
  EXPECT_EQ(moved.Close(), 0);
  EXPECT_FALSE(moved.IsOpen());
  // Reading a closed file gives no bytes, just as reading at the end does.
  EXPECT_EQ(moved.ReadAt(0, out), 0u);
}

// Headers that straddle the walk's read window are read whole, from memory or a file.
TEST(RegularFile, WalkOverManySmallChunksFindsTheDataBehindThem) {
  using namespace testsupport;
  std::vector<Bytes> chunks{Chunk("fmt ", FmtBody(1, 8000, 8))};
  // Body lengths run from 0 to 6, so headers fall at ever-shifting offsets. Together the chunks
  // put about 33,000 bytes before the data.
  for (int i = 0; i < 3000; ++i) chunks.push_back(Chunk("JUNK", Bytes(std::size_t(i % 7), 0xAB)));
  chunks.push_back(Chunk("data", {9, 8, 7}));
  const Bytes bytes = Riff(chunks);
  ScratchDir dir("regular-file");
  testsupport::WriteBytes(dir.path() / "many.wav", bytes);
  RegularFile file = RegularFile::Open((dir.path() / "many.wav").string());
  ASSERT_TRUE(file.IsOpen());
  // The file and the byte buffer have separate overloads, which must agree.
  for (const riff::ChunkWalk& walk : {riff::WalkChunks(file), riff::WalkChunks(bytes)}) {
    EXPECT_TRUE(walk.fmtUsable);
    ASSERT_TRUE(walk.hasData);
    // The data body is the last three bytes; no pad byte follows its odd length.
    EXPECT_EQ(walk.dataStart, bytes.size() - 3);
    EXPECT_EQ(walk.dataAvailable, 3u);
  }
}
