/*
 * Checks how a .bin gets its name and folder from the .wav, how WriteFileAtomically treats an
 * existing, missing or unsuitable target, and which lines report a save. The write tests mostly go
 * through WriteError, which turns a raised IoError into its text, so success and failure are both
 * compared as strings. They then look at the bytes in the target and at the folder's listing,
 * because a leftover temporary file shows up only there. The last two tests run Convert first and
 * check the report built from its image.
 */
#include "conversion/digi_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <system_error>

#include "conversion/conversion_error.h"
#include "conversion/conversion_texts.h"
#include "conversion/sample_input.h"
#include "support/files.h"
#include "support/platform.h"
#include "support/scratch_dir.h"
#include "support/wav_builder.h"
#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>

#include "support/bound_socket.h"
#endif

using namespace testsupport;
using conversion::WriteFileAtomically;

namespace {

// The system text WriteFileAtomically raised, or "" when it succeeded.
std::string WriteError(const std::filesystem::path& target, const Bytes& bytes) {
  try {
    // An exception of another type passes through WriteError and fails the test in gtest, so a
    // changed error type is noticed too.
    WriteFileAtomically(target, bytes);
  } catch (const conversion::IoError& error) {
    return error.what();
  }
  return "";
}

// FIFOs, sockets, symbolic links and file size limits are tried on POSIX only.
#ifndef _WIN32
// The names in folder, sorted.
std::vector<std::string> NamesIn(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  // The iterator does not go into subfolders and gives entries in an unspecified order, which is
  // why the names are sorted before being compared with a fixed list.
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Caps the size of files this process may write, as a full disk would; restores the old
// limit on exit. SIGXFSZ is ignored so that the write fails with EFBIG instead.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t maxBytes) {
    // The old limit is read first: it is both what the destructor puts back and the source of the
    // hard limit kept below.
    getrlimit(RLIMIT_FSIZE, &old_);
    // By default SIGXFSZ ends the process, so it has to be ignored before the cap takes effect.
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit capped = old_;
    // Lowering the soft limit alone leaves the hard limit as it was; an unprivileged process may
    // raise its soft limit up to that, so the destructor can undo the cap.
    capped.rlim_cur = maxBytes;
    setrlimit(RLIMIT_FSIZE, &capped);
  }
  ~FileSizeLimit() {
    // The cap goes first and the signal handler second, the reverse of the constructor, so no
    // write can meet the cap with the default action in force.
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldHandler_);
  }

 private:
  rlimit old_{};
  void (*oldHandler_)(int) = nullptr;
};
#endif

}  // namespace

// Only the part from the last dot on is replaced, and a name without a dot gets .bin appended.
// "my.sound.wav" keeps its first dot, and "trailing." loses its empty extension. ".wav" becomes
// ".bin", although std::filesystem::path would take that whole name for a stem without an
// extension.
TEST(DigiFile, NamesTheBinAfterTheWav) {
  struct Row {
    const char* wavName;
    const char* binName;
  };
  const Row rows[] = {
      {"hello.wav", "hello.bin"},       {"my.sound.wav", "my.sound.bin"},
      {"noext", "noext.bin"},           {"UPPER.WAV", "UPPER.bin"},
      {"trailing.", "trailing.bin"},    {".wav", ".bin"},
      {"archive.tar.gz", "archive.tar.bin"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.wavName);
    EXPECT_EQ(conversion::BinFileNameFor(row.wavName), row.binName);
  }
}

// The naming rule must look at the last path component alone: in "/data.d/noext" a search for the
// last dot in the whole string would cut the path at the folder.
TEST(DigiFile, PutsTheBinBesideTheWav) {
  struct Row {
    const char* wavPath;
    const char* binPath;
  };
  const Row rows[] = {
      {"/home/user/sounds/my.sound.wav", "/home/user/sounds/my.sound.bin"},
      {"/data.d/noext", "/data.d/noext.bin"},  // a dot in the folder is not the extension
      {"relative.wav", "relative.bin"},
      {"sub/x.wav", "sub/x.bin"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.wavPath);
    EXPECT_EQ(conversion::BinPathBeside(row.wavPath), std::filesystem::path(row.binPath));
  }
}

TEST(DigiFile, WritesExactlyTheBytes) {
  ScratchDir dir;
  const auto target = dir.path() / "out.bin";
  // The three contents share one target, so the later rounds also replace a file: the empty one
  // must shorten 4 bytes to none, and 65535 bytes must then grow it again. The 0x00 in the first
  // content shows that a zero byte does not end the data.
  for (const Bytes& bytes : {Bytes{0x31, 0x07, 0x88, 0x00}, Bytes{}, Bytes(65535, 0x2A)}) {
    SCOPED_TRACE(bytes.size());
    EXPECT_EQ(WriteError(target, bytes), "");
    EXPECT_EQ(ReadBytes(target), bytes);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"out.bin"});  // no temporary file left
  }
}

TEST(DigiFile, WritesATargetWhoseNameIsAsLongAsAllowed) {
  ScratchDir dir;
  const std::string name = std::string(251, 'n') + ".bin";  // 255 bytes, the usual limit
  // A temporary file in the same folder whose name was the target's name plus a suffix would
  // exceed 255 bytes here, and the write would fail although the target itself is allowed.
  EXPECT_EQ(WriteError(dir.path() / name, {1, 2}), "");
  EXPECT_EQ(ReadBytes(dir.path() / name), (Bytes{1, 2}));
  EXPECT_EQ(dir.Names(), std::vector<std::string>{name});
}

TEST(DigiFile, ReplacesAnEarlierFileWholly) {
  ScratchDir dir;
  const auto target = dir.path() / "out.bin";
  // The earlier content is much longer than the new one, so overwriting in place without
  // truncation would leave 997 old bytes behind the three new ones.
  WriteBytes(target, Bytes(1000, 0xEE));
  EXPECT_EQ(WriteError(target, {1, 2, 3}), "");
  EXPECT_EQ(ReadBytes(target), (Bytes{1, 2, 3}));
}

TEST(DigiFile, FailedWriteRaisesTheSystemTextAndLeavesNothingBehind) {
  ScratchDir dir;
  WriteBytes(dir.path() / "plain", {7});
  std::filesystem::create_directory(dir.path() / "folder.bin");
  // The file inside makes the folder non-empty, and its content is checked at the end to show that
  // the folder was not replaced or emptied.
  WriteBytes(dir.path() / "folder.bin" / "inside", {8});
  struct Row {
    const char* name;
    std::filesystem::path target;
    int errnoValue;
  };
  // Each row fails for another reason: a path component that is no folder, a target that is itself
  // a folder, and a parent that does not exist. The first error differs between platforms, so its
  // number comes from the platform header.
  const Row rows[] = {
      {"folder is a regular file", dir.path() / "plain" / "x.bin",
       platform::kUnderARegularFileErrno},
      {"target is a folder", dir.path() / "folder.bin", EISDIR},
      {"folder is missing", dir.path() / "missing" / "x.bin", ENOENT},
  };
  // Taken after the setup, so the comparison in the loop covers both a leftover temporary file and
  // a newly created "missing" folder.
  const auto namesBefore = dir.Names();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(WriteError(row.target, {1, 2, 3}), SystemText(row.errnoValue));
    EXPECT_EQ(dir.Names(), namesBefore);
  }
  EXPECT_EQ(ReadBytes(dir.path() / "plain"), Bytes{7});
  EXPECT_EQ(ReadBytes(dir.path() / "folder.bin" / "inside"), Bytes{8});
}

// The owner's write bit alone decides, whoever runs the test (CI runs as root, who
// could write the file anyway): cleared means kept, set means replaced.
TEST(DigiFile, RefusesATargetWhoseOwnerWriteBitIsCleared) {
  using std::filesystem::perms;
  struct Row {
    const char* name;
    perms mode;
    bool replaced;
  };
  // In 0466 the owner's digit is 4, read without write, so the target is refused although group
  // and others may write. In 0200 the owner may write but not read, and the target is replaced:
  // being unreadable is no reason to refuse.
  const Row rows[] = {
      {"read-only for everyone", perms(0444), false},
      {"writable by group and others only", perms(0466), false},
      {"no bits at all", perms(0000), false},
      {"writable by its owner only, not readable", perms(0200), true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // A new folder for each row keeps a write-protected file of one row from getting in the way of
    // the next row's setup.
    ScratchDir dir;
    const auto target = dir.path() / "out.bin";
    WriteBytes(target, {9, 9});
    std::filesystem::permissions(target, row.mode);
    EXPECT_EQ(WriteError(target, {1, 2, 3}),
              row.replaced ? std::string() : std::string(conversion::texts::WriteProtected));
    // Modes 0000 and 0200 would stop an ordinary user from reading the file back, so the read bit
    // is added once the write is over. The mode expected below includes it for that reason: 0200
    // becomes 0600 before AsStored.
    std::filesystem::permissions(target, perms::owner_read, std::filesystem::perm_options::add);
    const Bytes expected = row.replaced ? Bytes{1, 2, 3} : Bytes{9, 9};
    EXPECT_EQ(ReadBytes(target), expected);
    EXPECT_EQ(std::filesystem::status(target).permissions(),
              platform::AsStored(row.mode | perms::owner_read));
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"out.bin"});
  }
}

#ifndef _WIN32
// Nothing here may touch a real device: the device is only ever reached through a link,
// and is refused before anything is created or renamed.
TEST(DigiFile, RefusesAnExistingTargetThatIsNotARegularFile) {
  ScratchDir dir;
  const auto fifo = dir.path() / "pipe.bin";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  const auto socketPath = dir.path() / "sock.bin";
  const BoundSocket socket(socketPath);
  ASSERT_TRUE(socket.Bound());
  const auto deviceLink = dir.path() / "null.bin";
  std::filesystem::create_symlink("/dev/null", deviceLink);
  const auto fifoLink = dir.path() / "pipe-link.bin";
  // A relative link target is resolved against the folder of the link, so this leads to the FIFO
  // made above whatever the working directory is.
  std::filesystem::create_symlink("pipe.bin", fifoLink);
  const std::string refusal =
      "Ez nem közönséges fájl (hanem például cső vagy eszköz), ezért nem írható felül.";
  struct Row {
    const char* name;
    std::filesystem::path target;
    std::filesystem::file_type typeAfter;  // of the target itself, links not followed
  };
  const Row rows[] = {
      {"a FIFO", fifo, std::filesystem::file_type::fifo},
      {"a socket", socketPath, std::filesystem::file_type::socket},
      {"a link to a device", deviceLink, std::filesystem::file_type::symlink},
      {"a link to a FIFO", fifoLink, std::filesystem::file_type::symlink},
  };
  const std::vector<std::string> names = dir.Names();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Opening a FIFO for writing normally waits for a reader, and there is none here, so the
    // refusal has to come before such an open or the test would hang.
    EXPECT_EQ(WriteError(row.target, {1, 2, 3}), refusal);
    // symlink_status looks at the link itself; status would follow it and could not tell a kept
    // link from one replaced by its target.
    EXPECT_EQ(std::filesystem::symlink_status(row.target).type(), row.typeAfter);
    EXPECT_EQ(dir.Names(), names);  // no temporary left, nothing replaced
  }
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
  EXPECT_TRUE(std::filesystem::is_fifo(fifo));
}

// A link is written through: the file it leads to gets the bytes (and keeps its mode),
// the link stays a link.
TEST(DigiFile, WritesThroughASymlinkToTheFileItLeadsTo) {
  using std::filesystem::perms;
  ScratchDir dir;
  std::filesystem::create_directory(dir.path() / "real");
  const auto file = dir.path() / "real" / "out.bin";
  WriteBytes(file, {9, 9});
  std::filesystem::permissions(file, perms(0640));
  const auto link = dir.path() / "link.bin";
  std::filesystem::create_symlink("real/out.bin", link);
  const auto linkToLink = dir.path() / "link2.bin";
  std::filesystem::create_symlink(link, linkToLink);
  const auto dangling = dir.path() / "new.bin";
  // This link leads to a file that does not exist yet; writing through it must create real/new.bin
  // rather than put a regular file in place of the link.
  std::filesystem::create_symlink("real/new.bin", dangling);

  EXPECT_EQ(WriteError(link, {1, 2, 3}), "");
  EXPECT_EQ(ReadBytes(file), (Bytes{1, 2, 3}));
  EXPECT_EQ(WriteError(linkToLink, {4, 5}), "");
  EXPECT_EQ(ReadBytes(file), (Bytes{4, 5}));
  // The mode is checked after two replacements, one through a single link and one through a chain
  // of two.
  EXPECT_EQ(std::filesystem::status(file).permissions(), perms(0640));
  EXPECT_EQ(WriteError(dangling, {6}), "");
  EXPECT_EQ(ReadBytes(dir.path() / "real" / "new.bin"), (Bytes{6}));
  for (const auto& path : {link, linkToLink, dangling}) EXPECT_TRUE(std::filesystem::is_symlink(path)) << path;
  EXPECT_EQ(dir.Names(), (std::vector<std::string>{"link.bin", "link2.bin", "new.bin", "real"}));
  // The folder of the real file is listed as well, since a temporary file could have been left
  // there instead of beside the links.
  EXPECT_EQ(NamesIn(dir.path() / "real"), (std::vector<std::string>{"new.bin", "out.bin"}));
}

#endif

TEST(DigiFile, ReplacedFileKeepsItsPermissionBits) {
  using std::filesystem::perms;
  // The last mode carries the sticky bit, so the bits above the usual nine count too. The others
  // differ in group and other rights, which a file created with a fixed mode would not reproduce.
  for (const perms mode : {perms(0600), perms(0640), perms(0664), perms(0755), perms(01644)}) {
    SCOPED_TRACE(static_cast<int>(mode));
    ScratchDir dir;
    const auto target = dir.path() / "out.bin";
    WriteBytes(target, {9});
    std::filesystem::permissions(target, mode);
    EXPECT_EQ(WriteError(target, {1, 2, 3}), "");
    EXPECT_EQ(ReadBytes(target), (Bytes{1, 2, 3}));
    EXPECT_EQ(std::filesystem::status(target).permissions(), platform::AsStored(mode));
  }
}

// Windows has no per-process file size limit to stand for a full disk.
#ifndef _WIN32
TEST(DigiFile, ShortWriteKeepsTheEarlierFile) {
  ScratchDir dir;
  const auto target = dir.path() / "out.bin";
  const Bytes earlier(100, 0x55);
  WriteBytes(target, earlier);
  // Declared outside the block so that the limit is gone before the checks run: they read files,
  // and gtest may write its own output.
  std::string error;
  {
    const FileSizeLimit limit(4096);  // a disk that fills up after 4 KiB
    // 65535 bytes do not fit under the cap of 4096, so the write fails after part of the data can
    // already have gone out. The 100 earlier bytes survive only if that part went to another file.
    error = WriteError(target, Bytes(65535, 0x2A));
  }
  EXPECT_EQ(error, SystemText(EFBIG));
  EXPECT_EQ(ReadBytes(target), earlier);
  EXPECT_EQ(dir.Names(), std::vector<std::string>{"out.bin"});
}

#endif

TEST(DigiFile, ReportsTheSaveInTheMemo) {
  // 2400 samples with DigiType 0: 1200 data bytes, a file of 1201.
  const conversion::TSampleInput input = conversion::SamplesFromFileBytes(CanonicalWav(Bytes(2400, 0x90)));
  conversion::TConvertSettings settings;
  settings.DigiType = 0;
  settings.ForSave = true;
  const conversion::TDigiImage image = conversion::Convert(input.FSamples, settings);

  ScratchDir dir;
  const auto target = conversion::BinPathBeside(dir.path() / "hello.wav");
  WriteFileAtomically(target, image.FDigiData);
  EXPECT_EQ(std::filesystem::file_size(target), 1201u);
  // The report gives 1200 bytes while the file has 1201, because the terminator of DigiType 0 is
  // not counted as sound data.
  EXPECT_EQ(conversion::SaveReportLines(target.filename().string(), image),
            (std::vector<std::string>{"Mentve: hello.bin", "Mérete: 1200 byte"}));
}

TEST(DigiFile, WarnsWhenTheSoundWasCut) {
  conversion::TConvertSettings settings;
  settings.ForSave = true;
  // DigiType stays at its default here. The 70000 samples exceed the 65535 reported bytes by 4465,
  // which brings the third line, the warning, into the report.
  const conversion::TDigiImage image = conversion::Convert(Bytes(70000, 0x80), settings);
  EXPECT_EQ(conversion::SaveReportLines("long.bin", image),
            (std::vector<std::string>{
                "Mentve: long.bin", "Mérete: 65535 byte",
                "Figyelem: a digi adat legfeljebb 65535 byte lehet, a hang vége lemaradt."}));
}
