// StagedFile on POSIX: O_EXCL creation (so the umask sets the mode, as for any new file),
// a write loop, fsync before close, rename(2) for the atomic replace.
#include "cli/staged_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <string>

#include "conversion/conversion_error.h"

namespace cli {
namespace {

constexpr int kMaxNameAttempts = 100;
// The target's name is shortened in the temporary's name, so that the temporary stays
// within the file system's name limit whenever the target's own name does.
constexpr std::size_t kKeptNameBytes = 64;

std::filesystem::path FolderOf(const std::filesystem::path& target) {
  const std::filesystem::path folder = target.parent_path();
  return folder.empty() ? std::filesystem::path(".") : folder;
}

// Opens a fresh temporary in folder; fills path. Returns the descriptor or throws.
int CreateTemporary(const std::filesystem::path& folder, const std::string& targetName,
                    std::filesystem::path& path) {
  std::random_device entropy;
  for (int attempt = 0; attempt < kMaxNameAttempts; ++attempt) {
    path = folder / ("." + targetName.substr(0, kKeptNameBytes) + "." +
                     std::to_string(::getpid()) + "-" + std::to_string(entropy() % 1000000u) +
                     ".tmp");
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return fd;
    if (errno != EEXIST) conversion::ThrowIoError(errno);
  }
  conversion::ThrowIoError(EEXIST);
}

void WriteAll(int fd, std::span<const std::uint8_t> bytes) {
  std::size_t doneBytes = 0;
  while (doneBytes < bytes.size()) {
    const ssize_t written = ::write(fd, bytes.data() + doneBytes, bytes.size() - doneBytes);
    if (written < 0) {
      if (errno == EINTR) continue;
      conversion::ThrowIoError(errno);
    }
    if (written == 0) conversion::ThrowIoError(ENOSPC);  // stored nothing: the disk is full
    doneBytes += static_cast<std::size_t>(written);
  }
}

}  // namespace

StagedFile::StagedFile(std::filesystem::path target, std::span<const std::uint8_t> bytes)
    : target_(std::move(target)) {
  // rename(2) would refuse a directory only at commit time, after another output may
  // already have been replaced; refuse it while nothing has changed yet.
  struct stat targetStat {};
  if (::stat(target_.c_str(), &targetStat) == 0 && S_ISDIR(targetStat.st_mode))
    conversion::ThrowIoError(EISDIR);

  std::filesystem::path path;
  const int fd = CreateTemporary(FolderOf(target_), target_.filename().string(), path);
  try {
    WriteAll(fd, bytes);
    if (::fsync(fd) != 0) conversion::ThrowIoError(errno);
  } catch (...) {
    ::close(fd);
    ::unlink(path.c_str());
    throw;
  }
  if (::close(fd) != 0) {
    const int closeErrno = errno;
    ::unlink(path.c_str());
    conversion::ThrowIoError(closeErrno);
  }
  temporary_ = std::move(path);
}

StagedFile::~StagedFile() {
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
}

void StagedFile::Commit() {
  if (::rename(temporary_.c_str(), target_.c_str()) != 0) conversion::ThrowIoError(errno);
  temporary_.clear();
}

}  // namespace cli
